#pragma once
// The few system calls the window makes, with their results replaceable in tests: the
// system version, process DPI awareness, the monitors, native window styles and message
// boxes, the state of a key, the window system and its pixel ratio.
#include <QString>
#include <QWidget>
#include <Qt>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/forms.h"
#include "platform/screen.h"

namespace vcl {

class TWinControl;

struct OSVERSIONINFOW {
    uint32_t dwOSVersionInfoSize;
    uint32_t dwMajorVersion;
    uint32_t dwMinorVersion;
    uint32_t dwBuildNumber;
    uint32_t dwPlatformId;
    char16_t szCSDVersion[128];
};
static_assert(sizeof(OSVERSIONINFOW) == 276);

// Fills the version of the system the program runs on. This layer implements the
// window system at the level of major version 10, so the real query reports 10.0.
bool GetVersionExW(OSVERSIONINFOW* info);

// Device pixels are already ensured at start-up (Qt's own scaling is off); the call only
// records that the process asked for them.
bool SetProcessDPIAware();

using HWND = TWinControl*;
constexpr int GWL_STYLE = -16;
constexpr unsigned SWP_NOSIZE = 0x1, SWP_NOMOVE = 0x2, SWP_NOZORDER = 0x4, SWP_FRAMECHANGED = 0x20;
int32_t GetWindowLongW(HWND wnd, int index);
int32_t SetWindowLongW(HWND wnd, int index, int32_t value);
bool SetWindowPos(HWND wnd, HWND insertAfter, int x, int y, int cx, int cy, unsigned flags);

// The state of a key at the moment of the call: the most significant bit is set while it
// is down. Only the modifier keys are known; any other key reads as up.
int16_t GetAsyncKeyState(int vkey);

enum class TMsgIcon { None, Information, Warning, Error };
struct MessageBoxCall {
    QString text;
    QString caption;
    TMsgIcon icon;
};

// What tests may replace. Reset() restores the real system.
struct SystemHooks {
    std::function<bool(OSVERSIONINFOW*)> getVersion;
    std::function<bool()> setProcessDpiAware;
    // Shows a modal box with an OK button and returns when it is dismissed.
    std::function<void(const MessageBoxCall&)> messageBox;
    // The primary monitor first.
    std::function<std::vector<TMonitor>()> monitors;
    // The modifier keys held down now, asked of the window system, not taken from events.
    std::function<Qt::KeyboardModifiers()> keyboardModifiers;
    // Device pixels to one of the window's own pixels where a widget is shown now: above 1
    // on an output the compositor scales.
    std::function<double(const QWidget*)> pixelRatio;
    // The name of Qt's platform plugin in use ("xcb", "wayland", ...).
    std::function<QString()> platformName;
    int dpiAwareCalls = 0;
    void Reset();
};
SystemHooks& Sys();

// A modal box with one OK button. Texts are shown as plain text, never as markup, and
// control characters in them are shown, not obeyed.
void ShowMessageBox(const QString& text, const QString& caption, TMsgIcon icon);

}  // namespace vcl
