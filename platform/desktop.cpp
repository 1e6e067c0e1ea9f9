#include "platform/desktop.h"

#include <QApplication>
#include <QFont>
#include <algorithm>
#include <cmath>

namespace vcl {

void PrepareDesktop() {
    QCoreApplication::setAttribute(Qt::AA_Use96Dpi);
}

void UseDefaultFontInPixels() {
    QFont font = QApplication::font();
    if (font.pixelSize() > 0) return;
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(font.pointSizeF() * 96 / 72))));
    QApplication::setFont(font);
}

}  // namespace vcl
