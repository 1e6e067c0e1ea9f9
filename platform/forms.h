#pragma once
// The form (a top-level window whose size is its client area) and the application object.
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/component.h"
#include "platform/screen.h"

class QWheelEvent;

namespace vcl {

// Virtual-key codes, the numbers the window's key messages carry.
constexpr uint16_t VK_RETURN = 0x0D, VK_SHIFT = 0x10, VK_CONTROL = 0x11, VK_MENU = 0x12,
                   VK_ESCAPE = 0x1B, VK_SPACE = 0x20;

// The code of a Qt key: letters and digits by their upper-case character, the keys above
// by name; 0 for the rest, which the window does not tell apart.
uint16_t VirtualKeyFromQt(int qtKey);

constexpr uint32_t WM_KEYDOWN = 0x0100, WM_KEYUP = 0x0101;

// A key message as the window receives it.
struct TWMKey {
    uint32_t Msg;
    uint16_t CharCode;  // the virtual-key code
    int32_t KeyData;    // repeat count 1; bit 30: the key was down before; bit 31: released
    intptr_t Result;
};
using TKeyMessageHandler = std::function<void(TWMKey& Message)>;

using TMouseWheelEvent = std::function<void(TObject* Sender, TShiftState Shift, int WheelDelta,
                                            TPoint MousePos, bool& Handled)>;

class TForm : public QWidget, public TWinControl {
  public:
    explicit TForm(TComponent* owner);

    QString Caption() const { return windowTitle(); }
    void SetCaption(const QString& c) { setWindowTitle(c); }

    // Assigning the current value changes nothing; a change realigns the children and
    // runs OnResize at once, inside the assignment.
    int ClientWidth() const override { return Width(); }
    int ClientHeight() const override { return Height(); }
    void SetClientWidth(int w) { SetWidth(w); }
    void SetClientHeight(int h) { SetHeight(h); }
    TRect ClientRect() const { return Rect(0, 0, Width(), Height()); }

    TPosition Position = TPosition::poDesigned;
    bool ShowHint = true;

    TNotifyEvent OnCreate;
    TNotifyEvent OnResize;
    // The vertical wheel over any part of the window, in 120 per notch (positive away from
    // the user), with the pointer in screen coordinates. The window's controls never turn
    // their own values by the wheel.
    TMouseWheelEvent OnMouseWheel;

    // Runs OnCreate; from then on size changes reach OnResize.
    void DoCreate();

    // If `control` holds the keyboard focus, the form keeps it itself.
    void DefocusControl(TWinControl* control, bool removing);

    // Handlers of the key messages WM_KEYDOWN and WM_KEYUP. Like any window's messages,
    // they come only while the form itself has the keyboard focus, not one of its
    // controls, and the form does nothing else with them.
    void SetMessageHandler(uint32_t msg, TKeyMessageHandler handler);

    // Closing before the form was ever shown keeps it from showing.
    void Close();
    bool CloseRequested() const { return closeRequested_; }
    // The monitor that holds the form's rectangle.
    TMonitor Monitor() const;
    // Shows the form, centred on the screen for poScreenCenter.
    void ShowForm();

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void BoundsChanged(bool resized) override;
    void Resized() override;
    void resizeEvent(QResizeEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;

  private:
    bool KeyMessage(uint32_t msg, const QKeyEvent* e);
    TKeyMessageHandler onKeyDown_, onKeyUp_;
    void MouseWheel(const QWheelEvent* e);
    void CentreOnScreen(QSize outer);
    bool created_ = false;
    bool centreFrame_ = false;
    bool closeRequested_ = false;
};

class TApplication : public TComponent {
  public:
    TApplication() : TComponent(nullptr) {}
    QString Title() const { return title_; }
    void SetTitle(const QString& t);

    // Creates the form from its description, then runs its OnCreate; the first form
    // created is the main form.
    template <class F>
    F* CreateForm() {
        auto* f = new F(this);
        if (!mainForm_) mainForm_ = f;
        f->DoCreate();
        return f;
    }
    // Shows the main form and runs the event loop until it is closed.
    int Run();

  private:
    QString title_;
    TForm* mainForm_ = nullptr;
};

TApplication* Application();

}  // namespace vcl
