#pragma once
// What the program takes from the desktop it starts on, settled around the creation of
// the application object: the window system to use, and a font DPI it does not follow.
#include <QByteArray>

namespace vcl {

// The platform plugins for Qt to try in order, from QT_QPA_PLATFORM, WAYLAND_DISPLAY and
// DISPLAY: a choice of the user's holds; a Wayland session is served natively, with X11
// (XWayland) behind it; a session with only X11 gets X11. Empty where there is no display
// at all.
QByteArray PlatformPlugins(const QByteArray& chosen, const QByteArray& waylandDisplay,
                           const QByteArray& x11Display);

// Before the application object exists: empty where the session names a display (or the
// user chose Qt's platform), else the line that says what is missing. Qt itself would end
// the program with an abort there.
QByteArray MissingDisplay();

// Before the application object exists: the window system, and points converted at 96
// pixels per inch by the styles, in images and in fonts, whatever Xft.dpi or QT_FONT_DPI
// tell Qt about the desktop.
void PrepareDesktop();

// Once it exists: the default font (message boxes, tool tips) in pixels, as the desktop
// gives it at 96 pixels per inch; a font in points would follow the screen's DPI.
void UseDefaultFontInPixels();

}  // namespace vcl
