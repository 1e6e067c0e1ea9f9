/*
 * Answers a small set of Windows-style calls through Qt and the window's own controls. Version,
 * DPI, key-state and message-box calls go through the hooks held by Sys(), so a replaced hook
 * takes effect at the next call. The style and position calls bypass the hooks and act directly on
 * the control they are given.
 */
#include "platform/system_calls.h"

#include <QApplication>
#include <QMessageBox>
#include <cstring>

#include "platform/component.h"
#include "platform/system_drawn.h"

namespace vcl {

namespace {

bool RealGetVersion(OSVERSIONINFOW* info) {
    // The caller must fill in the size first; a null pointer or a smaller size fails with nothing
    // written.
    if (!info || info->dwOSVersionInfoSize < sizeof(OSVERSIONINFOW)) return false;
    // Saved because the memset clears this field too.
    const uint32_t size = info->dwOSVersionInfoSize;
    std::memset(info, 0, sizeof *info);
    info->dwOSVersionInfoSize = size;
    info->dwMajorVersion = 10;
    info->dwMinorVersion = 0;
    info->dwPlatformId = 2;
    return true;
}

void RealMessageBox(const MessageBoxCall& call) {
    QMessageBox box(call.icon == TMsgIcon::Error         ? QMessageBox::Critical
                    : call.icon == TMsgIcon::Warning     ? QMessageBox::Warning
                    : call.icon == TMsgIcon::Information ? QMessageBox::Information
                                                         : QMessageBox::NoIcon,
                    call.caption, call.text, QMessageBox::Ok, QApplication::activeWindow());
    // Left to itself, Qt guesses the format and could render a text containing tags as markup.
    box.setTextFormat(Qt::PlainText);
    DrawAsTheSystem(&box);
    box.exec();
}

// Control characters as their visible pictures (U+2400 ..), C1 controls as U+FFFD.
QString VisibleText(const QString& text) {
    QString out = text;
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        // A line feed, 0x0A, becomes U+240A, so line breaks in a message do not survive.
        if (u < 0x20)
            c = QChar(0x2400 + u);
        else if (u == 0x7F)
            c = QChar(0x2421);
        else if (u >= 0x80 && u < 0xA0)
            c = QChar(0xFFFD);
    }
    return out;
}

}  // namespace

void SystemHooks::Reset() {
    getVersion = RealGetVersion;
    setProcessDpiAware = [] { return true; };
    messageBox = RealMessageBox;
    monitors = SystemMonitors;
    keyboardModifiers = [] { return QGuiApplication::queryKeyboardModifiers(); };
    pixelRatio = [](const QWidget* w) { return w->devicePixelRatioF(); };
    platformName = [] { return QGuiApplication::platformName(); };
    dpiAwareCalls = 0;
}

SystemHooks& Sys() {
    // Built on the first call with the real functions installed, then shared by all callers.
    static SystemHooks hooks = [] {
        SystemHooks h;
        h.Reset();
        return h;
    }();
    return hooks;
}

bool GetVersionExW(OSVERSIONINFOW* info) {
    return Sys().getVersion(info);
}

bool SetProcessDPIAware() {
    ++Sys().dpiAwareCalls;
    return Sys().setProcessDpiAware();
}

int32_t GetWindowLongW(HWND wnd, int index) {
    if (!wnd || index != GWL_STYLE) return 0;
    return static_cast<int32_t>(wnd->Style());
}

int32_t SetWindowLongW(HWND wnd, int index, int32_t value) {
    if (!wnd || index != GWL_STYLE) return 0;
    // Read before the change, as the caller gets the previous style; 0 can also mean a null window
    // or another index.
    const int32_t old = static_cast<int32_t>(wnd->Style());
    wnd->SetStyle(static_cast<uint32_t>(value));
    return old;
}

bool SetWindowPos(HWND wnd, HWND, int x, int y, int cx, int cy, unsigned flags) {
    if (!wnd) return false;
    // With both flags clear SetBounds runs twice, the resize reading the position the move left.
    if (!(flags & SWP_NOMOVE)) wnd->SetBounds(x, y, wnd->Width(), wnd->Height());
    if (!(flags & SWP_NOSIZE)) wnd->SetBounds(wnd->Left(), wnd->Top(), cx, cy);
    if (flags & SWP_FRAMECHANGED) wnd->FrameChanged();
    return true;
}

int16_t GetAsyncKeyState(int vkey) {
    const Qt::KeyboardModifiers held = Sys().keyboardModifiers();
    const Qt::KeyboardModifier key = vkey == VK_SHIFT     ? Qt::ShiftModifier
                                     : vkey == VK_CONTROL ? Qt::ControlModifier
                                     : vkey == VK_MENU    ? Qt::AltModifier
                                                          : Qt::NoModifier;
    // Testing NoModifier would succeed when nothing is held, so unknown keys are excluded first. A
    // held key gives -32768.
    return key != Qt::NoModifier && held.testFlag(key) ? static_cast<int16_t>(0x8000) : 0;
}

void ShowMessageBox(const QString& text, const QString& caption, TMsgIcon icon) {
    Sys().messageBox(MessageBoxCall{VisibleText(text), VisibleText(caption), icon});
}

}  // namespace vcl
