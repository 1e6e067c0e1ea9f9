#pragma once
// The track bar and the status bar.
#include <QSlider>
#include <QWidget>
#include <vector>

#include "platform/component.h"

namespace vcl {

constexpr uint32_t TBS_ENABLESELRANGE = 0x20;

// Position := v clamps v into Min .. Max and fires OnChange, synchronously, only when the
// clamped value differs from the current one. The selection range is drawn only while
// the native style has TBS_ENABLESELRANGE.
class TTrackBar : public QSlider, public TWinControl {
  public:
    explicit TTrackBar(TComponent* owner);

    int Min() const { return minimum(); }
    int Max() const { return maximum(); }
    void SetMin(int v) { setMinimum(v); }
    void SetMax(int v) { setMaximum(v); }
    int Position() const { return value(); }
    void SetPosition(int v) { setValue(v); }
    int SelStart() const { return selStart_; }
    int SelEnd() const { return selEnd_; }
    void SetSelStart(int v);
    void SetSelEnd(int v);
    int PageSize() const { return pageStep(); }
    void SetPageSize(int v) { setPageStep(v); }
    int Frequency() const { return tickInterval(); }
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
    int selStart_ = 0;
    int selEnd_ = 0;
    int thumbLength_ = 20;
};

struct TStatusPanel {
    int Width = 50;
    QString Text;
};

// Panels left to right by width; the last one always reaches the right edge.
class TStatusBar : public QWidget, public TWinControl {
  public:
    explicit TStatusBar(TComponent* owner);

    int PanelCount() const { return static_cast<int>(panels_.size()); }
    const TStatusPanel& Panel(int i) const { return panels_.at(i); }
    void AddPanel(int width);
    void SetPanelWidth(int i, int width);
    void SetPanelText(int i, const QString& text);
    bool SizeGrip = false;

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    std::vector<TStatusPanel> panels_;
};

}  // namespace vcl
