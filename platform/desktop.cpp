/*
 * Turns three environment variables into one plugin list, shared by the display check and the
 * setup before the application object, then converts the default font once that object exists.
 */
#include "platform/desktop.h"

#include <QApplication>
#include <QFont>
#include <algorithm>
#include <cmath>

#include "platform/graphics.h"

namespace vcl {

QByteArray PlatformPlugins(const QByteArray& chosen, const QByteArray& waylandDisplay,
                           const QByteArray& x11Display) {
    if (!chosen.isEmpty()) return chosen;
    if (!waylandDisplay.isEmpty()) return "wayland;xcb";
    if (!x11Display.isEmpty()) return "xcb";
    return {};
}

namespace {

QByteArray SessionPlugins() {
    return PlatformPlugins(qgetenv("QT_QPA_PLATFORM"), qgetenv("WAYLAND_DISPLAY"),
                           qgetenv("DISPLAY"));
}

}  // namespace

QByteArray MissingDisplay() {
    if (!SessionPlugins().isEmpty()) return {};
    return "no display to open the window on: neither DISPLAY nor WAYLAND_DISPLAY is set";
}

void PrepareDesktop() {
    const QByteArray plugins = SessionPlugins();
    // Qt reads this variable while the application object is constructed, so a later write would
    // have no effect.
    if (!plugins.isEmpty()) qputenv("QT_QPA_PLATFORM", plugins);
    QCoreApplication::setAttribute(Qt::AA_Use96Dpi);
}

void UseDefaultFontInPixels() {
    QFont font = QApplication::font();
    // A font set in points reports -1 here and goes on to be converted: 10 points at 96 DPI give
    // 13.33, rounded to 13 pixels.
    if (font.pixelSize() > 0) return;
    font.setPixelSize(
        std::max(1, static_cast<int>(std::lround(font.pointSizeF() * kDesignDpi / 72))));
    QApplication::setFont(font);
}

}  // namespace vcl
