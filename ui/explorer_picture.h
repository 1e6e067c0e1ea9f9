#pragma once
// The explorer's picture control: shows a frame of device pixels, and hands the pointer, the
// pinch and the keys to the explorer (the wheel reaches the form, as in the window).
#include <QImage>
#include <QPointF>
#include <QWidget>
#include <functional>

#include "platform/component.h"

class QKeyEvent;
class QMouseEvent;

namespace lodra {

class ExplorerPicture : public QWidget, public vcl::TControl {
  public:
    explicit ExplorerPicture(vcl::TComponent* owner);

    // The pixels shown, at the device resolution, one to a device pixel.
    QImage& Frame() { return frame_; }
    double PixelRatio() const;

    // Positions in the control's coordinates, in the window's pixels.
    std::function<void(Qt::MouseButton button, QPointF at)> OnPress, OnRelease;
    std::function<void(Qt::MouseButtons buttons, QPointF at)> OnMove;
    std::function<void()> OnLeave;
    // A pinch's change of scale since its last event, about a point.
    std::function<void(double factor, QPointF at)> OnPinch;
    // True when the explorer took the key.
    std::function<bool(const QKeyEvent* e)> OnKey;
    // A new size, or another pixel ratio where it is shown now.
    std::function<void()> OnResized;

  protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool event(QEvent* e) override;
    void BoundsChanged(bool resized) override;

  private:
    QImage frame_;
    double pinchScale_ = 1;  // a touch screen's pinch, since it began
    double ratio_ = 0;       // where the picture was last painted
};

}  // namespace lodra
