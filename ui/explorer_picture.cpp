/*
 * Turns Qt's events on the picture into calls of the explorer's callbacks, each skipped where none
 * is set, and paints the frame the explorer filled. Positions go out in the window's pixels while
 * the frame is measured in device pixels. The ratio between the two is read anew at each paint,
 * and a change of it asks for a new frame through the same callback as a new size.
 */
#include "ui/explorer_picture.h"

#include <QGestureEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QTimer>

#include "platform/system_calls.h"

namespace lodra {

ExplorerPicture::ExplorerPicture(vcl::TComponent* owner)
    : QWidget(nullptr), vcl::TControl(owner, this) {
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    grabGesture(Qt::PinchGesture);
}

double ExplorerPicture::PixelRatio() const {
    return vcl::Sys().pixelRatio(this);
}

void ExplorerPicture::paintEvent(QPaintEvent*) {
    const double ratio = PixelRatio();
    // Moved to an output of another scale: the picture anew at its resolution.
    if (ratio != ratio_ && ratio_ != 0 && OnResized) QTimer::singleShot(0, this, OnResized);
    // Kept from paint to paint; 0 means not painted yet, so the first paint reports no change. The
    // report above waits for the event loop, so that the callback runs after this paint and not
    // inside it.
    ratio_ = ratio;
    QPainter p(this);
    if (frame_.isNull()) return;
    // One image pixel to a device pixel.
    p.drawImage(QRectF(0, 0, frame_.width() / ratio, frame_.height() / ratio), frame_,
                QRectF(frame_.rect()));
}

void ExplorerPicture::mousePressEvent(QMouseEvent* e) {
    if (OnPress) OnPress(e->button(), e->position());
}

void ExplorerPicture::mouseMoveEvent(QMouseEvent* e) {
    if (OnMove) OnMove(e->buttons(), e->position());
}

void ExplorerPicture::mouseReleaseEvent(QMouseEvent* e) {
    if (OnRelease) OnRelease(e->button(), e->position());
}

void ExplorerPicture::leaveEvent(QEvent* e) {
    if (OnLeave) OnLeave();
    QWidget::leaveEvent(e);
}

void ExplorerPicture::keyPressEvent(QKeyEvent* e) {
    if (OnKey && OnKey(e))
        e->accept();
    else
        QWidget::keyPressEvent(e);
}

bool ExplorerPicture::event(QEvent* e) {
    if (e->type() == QEvent::NativeGesture) {
        const auto* g = static_cast<QNativeGestureEvent*>(e);
        if (g->gestureType() != Qt::ZoomNativeGesture) return QWidget::event(e);
        // A touchpad's zoom: the new scale is the old one plus the value.
        if (OnPinch) OnPinch(1 + g->value(), mapFromGlobal(g->globalPosition()));
        return true;
    }
    if (e->type() == QEvent::Gesture) {
        auto* ge = static_cast<QGestureEvent*>(e);
        auto* pinch = static_cast<QPinchGesture*>(ge->gesture(Qt::PinchGesture));
        if (!pinch) return QWidget::event(e);
        if (pinch->state() == Qt::GestureStarted) pinchScale_ = 1;
        // Qt's total counts from the start of the pinch, but OnPinch takes the change since the
        // last event, so each total is divided by the one before: totals of 1.2 and then 1.5 give
        // 1.2 and 1.25.
        const double total = pinch->totalScaleFactor();
        if (OnPinch && total > 0 && pinchScale_ > 0)
            OnPinch(total / pinchScale_, mapFromGlobal(pinch->centerPoint()));
        pinchScale_ = total;
        ge->accept(pinch);
        return true;
    }
    return QWidget::event(e);
}

void ExplorerPicture::BoundsChanged(bool resized) {
    vcl::TControl::BoundsChanged(resized);
    if (resized && OnResized) OnResized();
}

}  // namespace lodra
