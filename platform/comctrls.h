#pragma once
// The track bar and the status bar.
#include <QSlider>
#include <QWidget>
#include <vector>

#include "platform/accessible.h"
#include "platform/component.h"

namespace vcl {

constexpr uint32_t TBS_ENABLESELRANGE = 0x20;

// Position := v clamps v into Min .. Max and fires OnChange, synchronously, only when the
// clamped value differs from the current one. The selection range, from Min to SelEnd, is
// drawn only while the native style has TBS_ENABLESELRANGE. The getters the window never
// reads (Min, Max, SelEnd) are there for the tests to observe the state.
class TTrackBar : public QSlider, public TWinControl {
  public:
    explicit TTrackBar(TComponent* owner);

    int Min() const { return minimum(); }
    int Max() const { return maximum(); }
    void SetMin(int v) { setMinimum(v); }
    void SetMax(int v) { setMaximum(v); }
    int Position() const { return value(); }
    void SetPosition(int v) { setValue(v); }
    int SelEnd() const { return selEnd_; }
    void SetSelEnd(int v);
    void SetPageSize(int v) { setPageStep(v); }
    void SetFrequency(int v) { setTickInterval(v); }
    void SetTickMarks(TTickMark t);
    int ThumbLength() const { return thumbLength_; }
    void SetThumbLength(int v);
    TPositionToolTip PositionToolTip = TPositionToolTip::ptNone;

    TNotifyEvent OnChange;

  protected:
    void paintEvent(QPaintEvent* e) override;
    void FrameChanged() override { update(); }

  private:
    void ShowPositionTip(int position);
    int selEnd_ = 0;
    int thumbLength_ = 20;
};

struct TStatusPanel {
    int Width = 50;
    QString Text;
};

// Panels left to right by width; the last one always reaches the right edge. Assistive
// technology sees a status bar named by its panels' texts.
class TStatusBar : public QWidget, public TWinControl, public TAccessibleControl {
  public:
    explicit TStatusBar(TComponent* owner);

    QAccessible::Role AccessibleRole() const override { return QAccessible::StatusBar; }
    bool AccessibleFocusable() const override { return false; }

    // For the tests to observe the panels.
    int PanelCount() const { return static_cast<int>(panels_.size()); }
    const TStatusPanel& Panel(int i) const { return panels_.at(i); }
    void AddPanel(int width);
    void SetPanelWidth(int i, int width);
    void SetPanelText(int i, const QString& text);
    bool SizeGrip = false;

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    void UpdateAccessibleName();
    std::vector<TStatusPanel> panels_;
};

}  // namespace vcl
