#pragma once
// Panels with bevels, shapes, images with a picture bitmap, and the timer.
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include "platform/accessible.h"
#include "platform/component.h"
#include "platform/gestures.h"
#include "platform/graphics.h"

namespace vcl {

class TPanel : public QWidget, public TWinControl {
  public:
    explicit TPanel(TComponent* owner);

    TBevelCut BevelInner = TBevelCut::bvNone;
    TBevelCut BevelOuter = TBevelCut::bvRaised;
    int BevelWidth = 1;
    int BorderWidth = 0;

    // Each bevel that is not none insets the aligned children by its width.
    TRect AlignRect() const override;

  protected:
    void paintEvent(QPaintEvent*) override;
};

// A shape. It takes no focus from a click; a program may make it a stop of Tab, and then
// the focused shape shows a focus frame and hands its keys to OnKey. A marked shape shows
// a dashed frame. Its accessible name, when a program gives it one, follows its colour.
class TShape : public QWidget, public TControl, public TAccessibleControl {
  public:
    explicit TShape(TComponent* owner);

    TShapeType Shape = TShapeType::stRectangle;
    const TBrush& Brush() const { return brush_; }
    const TPen& Pen() const { return pen_; }
    void SetBrushColor(TColor c);
    void SetPenColor(TColor c);

    bool TabStop() const { return focusPolicy() == Qt::TabFocus; }
    void SetTabStop(bool v);
    bool Marked() const { return marked_; }
    void SetMarked(bool v);
    // A key pressed while the shape has the focus; true when it was used.
    std::function<bool(TShape* Sender, int Key, Qt::KeyboardModifiers Mods)> OnKey;
    // The accessible name, made anew whenever the fill colour changes.
    void SetAccessibleText(std::function<QString(const TShape&)> text);

    QAccessible::Role AccessibleRole() const override { return QAccessible::Button; }
    std::function<void()> AccessiblePress() override;
    // The arrows reach every shape of a group, whichever one Tab stops at.
    bool AccessibleFocusable() const override { return OnKey != nullptr; }

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

  private:
    void UpdateAccessibleName();
    void PaintFrames(QPainter& p);
    TBrush brush_;
    TPen pen_;
    bool marked_ = false;
    std::function<QString(const TShape&)> accessibleText_;
};

// A picture control. Its canvas is the canvas of its picture bitmap; the control repaints
// whenever the bitmap changes. With igZoom among its interactive gestures, touchpad and
// touch-screen pinches over it reach OnGesture. Assistive technology sees a graphic.
class TImage : public QWidget, public TControl, public TAccessibleControl {
  public:
    explicit TImage(TComponent* owner);

    QAccessible::Role AccessibleRole() const override { return QAccessible::Graphic; }
    bool AccessibleFocusable() const override { return focusPolicy() != Qt::NoFocus; }

    bool Stretch = false;
    bool Transparent = false;

    void SetInteractiveGestures(TInteractiveGestures g);
    TGestureEvent OnGesture;

    TBitmap* Picture() { return &picture_; }
    // The device pixel ratio the picture should have where the image is shown now.
    double PixelRatio() const;
    // Runs, from the event loop, when the image is painted at a ratio its picture was not
    // drawn for (the window went to an output of another scale).
    std::function<void()> OnPixelRatioChange;
    TCanvas* Canvas() { return picture_.Canvas(); }
    // Pictures with an alpha channel (the artwork) are kept as they are.
    void SetGraphic(const QImage& image);

  protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

  private:
    // Runs OnGesture for each event; true when the handler took one of them.
    bool Gestures(const std::vector<TGestureEventInfo>& events);
    TBitmap picture_;
    QImage graphic_;
    TInteractiveGestures gestures_ = 0;
    TZoomGestureTracker zoom_;
    bool ratioChangePending_ = false;
};

// A timer of the event loop: it ticks every Interval ms while enabled, Interval > 0 and a
// handler is attached; assigning a new Interval restarts the countdown, 0 stops it.
class TTimer : public QObject, public TComponent {
  public:
    explicit TTimer(TComponent* owner, QObject* parent);

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool v);
    int Interval() const { return interval_; }
    void SetInterval(int ms);
    // Whether a tick is due, for the tests.
    bool Pending() const { return timer_.isActive(); }
    void SetOnTimer(TNotifyEvent handler);

  private:
    TNotifyEvent onTimer_;
    void Update();
    QTimer timer_;
    bool enabled_ = true;
    int interval_ = 1000;
};

}  // namespace vcl
