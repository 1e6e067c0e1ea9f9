/*
 * Paints the bevelled panel, the shape and the image, and drives the event loop's timer. The
 * controls keep their look in fields read at paint time, so a setter stores the value and calls
 * update() instead of drawing. Key presses and pinches go to the program's handlers, whose answers
 * decide whether the Qt event counts as used. The image passes pinches through its zoom tracker
 * first, and puts off its pixel-ratio callback until the paint is over. Every timer setting that
 * changes goes through one routine that stops the timer and starts it again if it may run.
 */
#include "platform/extctrls.h"

#include <QFocusEvent>
#include <QGestureEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <algorithm>

#include "platform/dispatch.h"
#include "platform/system_calls.h"

namespace vcl {

namespace {
constexpr int kFocusWidth = 2;  // the focus frame of a shape, in pixels
}  // namespace

TPanel::TPanel(TComponent* owner) : QWidget(nullptr), TWinControl(owner, this) {}

// Adds up the same widths that paintEvent steps inward, so aligned children start just inside the
// inner bevel. With BorderWidth 2, BevelWidth 1 and only the outer bevel, the inset is 3, and a
// 100 by 50 panel gives (3, 3, 97, 47).
TRect TPanel::AlignRect() const {
    int inset = BorderWidth;
    if (BevelOuter != TBevelCut::bvNone) inset += BevelWidth;
    if (BevelInner != TBevelCut::bvNone) inset += BevelWidth;
    return Rect(inset, inset, Width() - inset, Height() - inset);
}

void TPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), ToQColor(Color()));
    const QColor light = palette().color(QPalette::Light);
    const QColor dark = palette().color(QPalette::Mid);
    QRect r = rect();
    // Draws one ring per pixel of BevelWidth and shrinks the shared r after each, so the calls
    // must run from the outside in. The bottom and right lines come second and therefore own the
    // corners they share with the top and left ones.
    auto bevel = [&](TBevelCut cut) {
        if (cut == TBevelCut::bvNone) return;
        const QColor tl = cut == TBevelCut::bvRaised ? light : dark;
        const QColor br = cut == TBevelCut::bvRaised ? dark : light;
        for (int i = 0; i < BevelWidth; ++i) {
            p.setPen(tl);
            p.drawLine(r.left(), r.top(), r.right(), r.top());
            p.drawLine(r.left(), r.top(), r.left(), r.bottom());
            p.setPen(br);
            p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
            p.drawLine(r.right(), r.top(), r.right(), r.bottom());
            r.adjust(1, 1, -1, -1);
        }
    };
    bevel(BevelOuter);
    r.adjust(BorderWidth, BorderWidth, -BorderWidth, -BorderWidth);
    bevel(BevelInner);
}

TShape::TShape(TComponent* owner) : QWidget(nullptr), TControl(owner, this) {
    InstallAccessibleControls();
}

void TShape::SetBrushColor(TColor c) {
    if (brush_.Color == c) return;
    brush_.Color = c;
    update();
    // Must follow the assignment to brush_, as the name callback reads the shape's current colour.
    UpdateAccessibleName();
}

void TShape::SetTabStop(bool v) {
    setFocusPolicy(v ? Qt::TabFocus : Qt::NoFocus);
}

void TShape::SetMarked(bool v) {
    if (marked_ == v) return;
    marked_ = v;
    update();
}

void TShape::SetAccessibleText(std::function<QString(const TShape&)> text) {
    accessibleText_ = std::move(text);
    UpdateAccessibleName();
}

void TShape::UpdateAccessibleName() {
    // Qt tells assistive technology of the new name itself.
    if (accessibleText_) setAccessibleName(accessibleText_(*this));
}

// A press is delivered as the Space key, so one handler serves both keyboard and assistive
// technology. Without a handler the result is empty: there is nothing to press.
std::function<void()> TShape::AccessiblePress() {
    if (!OnKey) return {};
    return [this] { OnKey(this, Qt::Key_Space, Qt::NoModifier); };
}

void TShape::keyPressEvent(QKeyEvent* e) {
    if (OnKey && OnKey(this, e->key(), e->modifiers()))
        e->accept();
    else
        QWidget::keyPressEvent(e);
}

void TShape::focusInEvent(QFocusEvent* e) {
    QWidget::focusInEvent(e);
    update();
}

void TShape::focusOutEvent(QFocusEvent* e) {
    QWidget::focusOutEvent(e);
    update();
}

void TShape::SetPenColor(TColor c) {
    if (pen_.Color == c) return;
    pen_.Color = c;
    update();
}

void TShape::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, Shape != TShapeType::stRectangle);
    QPen pen(ToQColor(pen_.Color));
    pen.setWidth(pen_.Width);
    p.setPen(pen_.Style == TPenStyle::psClear ? QPen(Qt::NoPen) : pen);
    p.setBrush(brush_.Style == TBrushStyle::bsClear ? QBrush(Qt::NoBrush)
                                                    : QBrush(ToQColor(brush_.Color)));
    // A stroke is centred on its path, so the path is inset by half the pen to keep the outline
    // inside the widget. With pen width 2 and width 20, the path runs from 1 to 19 and the stroke
    // covers 0 to 20.
    const qreal half = pen_.Width / 2.0;
    if (Shape == TShapeType::stRectangle) {
        p.drawRect(QRectF(half, half, width() - pen_.Width, height() - pen_.Width));
        PaintFrames(p);
        return;
    }
    // Circles and rounded squares take the largest square that fits, centred.
    const qreal side = std::min(width(), height());
    // For a 40 by 20 shape with pen width 2, side is 20 and the square starts at (11, 1) with
    // sides of 18.
    const QRectF sq((width() - side) / 2.0 + half, (height() - side) / 2.0 + half,
                    side - pen_.Width, side - pen_.Width);
    if (Shape == TShapeType::stCircle)
        p.drawEllipse(sq);
    else
        p.drawRoundedRect(sq, side / 4.0, side / 4.0);
    PaintFrames(p);
}

// The marked frame dashed in black on white, the focus frame in the highlight colour
// inside it, so that either shows on every fill.
void TShape::PaintFrames(QPainter& p) {
    if (!marked_ && !hasFocus()) return;
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBrush(Qt::NoBrush);
    // An outline drawn with a one-pixel pen reaches one pixel past the rectangle's width and
    // height; without the reduction its right and bottom edges would be clipped.
    const QRect edge = rect().adjusted(0, 0, -1, -1);
    if (marked_) {
        p.setPen(QPen(Qt::white, 1));
        p.drawRect(edge);
        p.setPen(QPen(Qt::black, 1, Qt::DashLine));
        p.drawRect(edge);
    }
    if (hasFocus()) {
        p.setPen(QPen(palette().color(QPalette::Highlight), kFocusWidth, Qt::SolidLine,
                      Qt::SquareCap, Qt::MiterJoin));
        // With a frame width of 2 this is 2: the pen reaches one pixel to either side of its path,
        // leaving the outermost pixel to the marked frame.
        const int in = 1 + kFocusWidth / 2;
        p.drawRect(edge.adjusted(in, in, -in, -in));
    }
}

void TShape::mousePressEvent(QMouseEvent* e) {
    MouseDown(e);
}

TImage::TImage(TComponent* owner) : QWidget(nullptr), TControl(owner, this) {
    InstallAccessibleControls();
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    picture_.OnChange = [this] { update(); };
}

// While this image is not null, paintEvent shows it in place of the picture bitmap; a null image
// brings the bitmap back.
void TImage::SetGraphic(const QImage& image) {
    graphic_ = image;
    update();
}

void TImage::SetInteractiveGestures(TInteractiveGestures g) {
    gestures_ = g;
    if (g & igZoom)
        grabGesture(Qt::PinchGesture);
    else
        ungrabGesture(Qt::PinchGesture);
}

bool TImage::Gestures(const std::vector<TGestureEventInfo>& events) {
    bool handled = false;
    for (const TGestureEventInfo& info : events) {
        // Each event starts unhandled and the answers are joined by OR, since the first zoom of a
        // pinch yields two events, a begin and a step, and a refusal of one must not cancel the
        // other.
        bool h = false;
        Dispatch(OnGesture, this, info, h);
        handled = handled || h;
    }
    return handled;
}

bool TImage::event(QEvent* e) {
    if (!(gestures_ & igZoom)) return QWidget::event(e);
    if (e->type() == QEvent::NativeGesture) {
        const auto* g = static_cast<QNativeGestureEvent*>(e);
        // The window forwards the event as it came, its position in the window's terms.
        const QPoint at = mapFromGlobal(g->globalPosition()).toPoint();
        // A first zoom of 0.1 gives a begin at distance 200 and a step at 220. Types the tracker
        // does not turn into events give an empty list, hence false, and go on to the base class.
        const bool handled = Gestures(zoom_.Native(g->gestureType(), g->value(), {at.x(), at.y()}));
        e->setAccepted(handled);
        return handled || QWidget::event(e);
    }
    if (e->type() == QEvent::Gesture) {
        auto* ge = static_cast<QGestureEvent*>(e);
        if (auto* pinch = static_cast<QPinchGesture*>(ge->gesture(Qt::PinchGesture))) {
            const QPoint at = mapFromGlobal(pinch->centerPoint()).toPoint();
            const bool handled =
                Gestures(zoom_.Pinch(pinch->state(), pinch->totalScaleFactor(), {at.x(), at.y()}));
            ge->setAccepted(pinch, handled);
            return true;
        }
    }
    return QWidget::event(e);
}

double TImage::PixelRatio() const {
    return Sys().pixelRatio(this);
}

void TImage::paintEvent(QPaintEvent*) {
    if (graphic_.isNull() && OnPixelRatioChange && !picture_.Empty() &&
        PixelRatio() != picture_.PixelRatio() && !ratioChangePending_) {
        // Repeated paints before the callback runs queue it only once. The call is deferred
        // because redrawing the picture does not belong inside a paint event, and having this as
        // context drops it if the image is destroyed first.
        ratioChangePending_ = true;
        QTimer::singleShot(0, this, [this] {
            // Cleared before the handler runs, so a later paint that still finds a different ratio
            // can queue another call. The handler is tested again because it may have been removed
            // meanwhile.
            ratioChangePending_ = false;
            if (OnPixelRatioChange) OnPixelRatioChange();
        });
    }
    QPainter p(this);
    const QImage& img = graphic_.isNull() ? picture_.Image() : graphic_;
    if (img.isNull()) return;
    p.setRenderHint(QPainter::SmoothPixmapTransform, Stretch);
    if (Stretch)
        p.drawImage(rect(), img);
    else
        p.drawImage(0, 0, img);
}

void TImage::mousePressEvent(QMouseEvent* e) {
    MouseDown(e);
}

void TImage::mouseMoveEvent(QMouseEvent* e) {
    MouseMove(e);
}

TTimer::TTimer(TComponent* owner, QObject* parent) : QObject(parent), TComponent(owner) {
    timer_.setSingleShot(false);
    // A coarse timer may tick 5 % early or late: the deferred redraw waits for exactly
    // its pause after the last wheel event.
    timer_.setTimerType(Qt::PreciseTimer);
    // Connected once for good: onTimer_ is read at each tick, so a new handler needs no new
    // connection.
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { Dispatch(onTimer_, this); });
}

void TTimer::SetOnTimer(TNotifyEvent handler) {
    onTimer_ = std::move(handler);
    Update();
}

// Unlike SetInterval, this restarts the countdown even when the value is unchanged. With 600 of
// 1000 ms gone, SetEnabled(true) puts the next tick 1000 ms away, while SetInterval(1000) leaves
// it 400 ms away.
void TTimer::SetEnabled(bool v) {
    enabled_ = v;
    Update();
}

void TTimer::SetInterval(int ms) {
    if (ms == interval_) return;
    interval_ = ms;
    Update();
}

void TTimer::Update() {
    timer_.stop();
    // The interval must be above 0 because a QTimer started with 0 fires on every pass of the
    // event loop.
    if (enabled_ && interval_ > 0 && onTimer_) timer_.start(interval_);
}

}  // namespace vcl
