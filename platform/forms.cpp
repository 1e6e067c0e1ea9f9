/*
 * Keeps the form's own bounds and Qt's widget size equal and turns window events into the form's
 * handlers. A size set by the program goes through BoundsChanged to Qt, one set by the user comes
 * through resizeEvent to SetBounds, and each side compares first, which ends the circle. An
 * application-wide filter takes the wheel; keys become messages while no other widget has the
 * focus. The application object shows the main form and runs the event loop.
 */
#include "platform/forms.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QWheelEvent>
#include <Qt>

#include "platform/dispatch.h"

namespace vcl {

TForm::TForm(TComponent* owner) : QWidget(nullptr), TWinControl(owner, this) {
    SetColor(clBtnFace);
    setAttribute(Qt::WA_DeleteOnClose, false);
    // Qt gives the wheel to the widget under the pointer; the form takes it first.
    if (QCoreApplication::instance()) QCoreApplication::instance()->installEventFilter(this);
}

bool TForm::eventFilter(QObject* watched, QEvent* e) {
    // The filter sees the events of the whole application, so the window test leaves other forms
    // their wheel. Returning true ends the delivery whether or not a handler took it.
    if (e->type() == QEvent::Wheel && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this) {
        MouseWheel(static_cast<QWheelEvent*>(e));
        return true;
    }
    return QWidget::eventFilter(watched, e);
}

void TForm::MouseWheel(const QWheelEvent* e) {
    const int delta = e->angleDelta().y();
    if (delta == 0) return;  // a horizontal scroll
    const QPoint at = e->globalPosition().toPoint();
    bool handled = false;
    Dispatch(OnMouseWheel, this, ShiftFromQt(e->modifiers(), e->buttons()), delta,
             TPoint{at.x(), at.y()}, handled);
}

void TForm::DoCreate() {
    // Set first, so a size change inside OnCreate already reaches OnResize.
    created_ = true;
    Dispatch(OnCreate, this);
}

void TForm::BoundsChanged(bool resized) {
    if (QWidget::width() != Width() || QWidget::height() != Height())
        QWidget::resize(Width(), Height());
    if (resized) {
        // Children are placed before OnResize runs, so its handler sees the new layout.
        AlignControls();
        Resized();
    }
}

void TForm::Resized() {
    if (created_) Dispatch(OnResize, this);
}

void TForm::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // Sizes the program set itself were handled when it set them.
    if (e->size().width() != Width() || e->size().height() != Height())
        SetBounds(Left(), Top(), e->size().width(), e->size().height());
}

void TForm::DefocusControl(TWinControl* control, bool) {
    if (control && control->Widget()->hasFocus()) setFocus(Qt::OtherFocusReason);
}

void TForm::SetMessageHandler(uint32_t msg, TKeyMessageHandler handler) {
    if (msg == WM_KEYDOWN) onKeyDown_ = std::move(handler);
    if (msg == WM_KEYUP) onKeyUp_ = std::move(handler);
}

bool TForm::KeyMessage(uint32_t msg, const QKeyEvent* e) {
    // A key that a control left unused travels up to the form; it was not the form's.
    const QWidget* focus = QApplication::focusWidget();
    if (focus && focus != this) return false;
    const TKeyMessageHandler& handler = msg == WM_KEYDOWN ? onKeyDown_ : onKeyUp_;
    if (!handler) return false;
    // A first press carries 0x00000001, a held key's repeat 0x40000001 and a release 0xC0000001.
    // Keys without a code are still delivered, with 0.
    TWMKey m{msg, VirtualKeyFromQt(e->key()), 1, 0};
    if (e->isAutoRepeat()) m.KeyData |= 1 << 30;
    if (msg == WM_KEYUP) m.KeyData |= static_cast<int32_t>(0xC0000000u);
    Dispatch(handler, m);
    return true;
}

void TForm::keyPressEvent(QKeyEvent* e) {
    if (KeyMessage(WM_KEYDOWN, e))
        e->accept();
    else
        QWidget::keyPressEvent(e);
}

void TForm::keyReleaseEvent(QKeyEvent* e) {
    if (KeyMessage(WM_KEYUP, e))
        e->accept();
    else
        QWidget::keyReleaseEvent(e);
}

TMonitor TForm::Monitor() const {
    return Screen()->MonitorFromRect(BoundsRect());
}

void TForm::Close() {
    // Recorded even while hidden: after a Close inside the main form's OnCreate, Run returns 0
    // without showing it.
    closeRequested_ = true;
    if (isVisible()) QWidget::close();
}

void TForm::ShowForm() {
    centreFrame_ = Position == TPosition::poScreenCenter;
    // The frame is not known yet, so the client size serves first: 800 wide on a 1920 wide screen
    // starts at 560. A frame of 816 then moves it to 552 in moveEvent.
    if (centreFrame_)
        CentreOnScreen(size());
    else
        move(Left(), Top());
    show();
}

// move() places the frame's corner, so the outer size centres the frame.
void TForm::CentreOnScreen(QSize outer) {
    const TMonitor screen = Screen()->PrimaryMonitor();
    move(screen.Left() + (screen.Width() - outer.width()) / 2,
         screen.Top() + (screen.Height() - outer.height()) / 2);
}

void TForm::moveEvent(QMoveEvent* e) {
    QWidget::moveEvent(e);
    // A window manager's frame is known only once it has framed the shown window; then
    // the frame is centred once.
    if (!centreFrame_ || frameGeometry().size() == size()) return;
    // Cleared before the move, which can bring another moveEvent; from then on the user's own
    // moves are left alone.
    centreFrame_ = false;
    CentreOnScreen(frameGeometry().size());
}

void TApplication::SetTitle(const QString& t) {
    title_ = t;
    QApplication::setApplicationDisplayName(QString());
    QApplication::setApplicationName(t);
}

int TApplication::Run() {
    if (!mainForm_ || mainForm_->CloseRequested()) return 0;
    mainForm_->ShowForm();
    return QApplication::exec();
}

TApplication* Application() {
    static TApplication app;
    return &app;
}

uint16_t VirtualKeyFromQt(int qtKey) {
    // Qt numbers these keys by character, Key_A being 0x41, so the value passes unchanged. Keys
    // such as Escape lie above 16 bits in Qt and need the switch.
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return static_cast<uint16_t>(qtKey);
    switch (qtKey) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return VK_RETURN;
        case Qt::Key_Shift:
            return VK_SHIFT;
        case Qt::Key_Control:
            return VK_CONTROL;
        case Qt::Key_Alt:
            return VK_MENU;
        case Qt::Key_Escape:
            return VK_ESCAPE;
        case Qt::Key_Space:
            return VK_SPACE;
        default:
            return 0;
    }
}

}  // namespace vcl
