/*
 * Turns colour words into Qt colours, through the application palette for system colours, and
 * scales integers with rounding.
 */
#include "platform/types.h"

#include <QApplication>
#include <QPalette>
#include <cstdlib>

namespace vcl {

QColor ToQColor(TColor c) {
    if ((c >> 24) == 0xFF) {
        const QPalette pal = QApplication::palette();
        switch (c & 0xFF) {
            case 0x0F:
                return pal.color(QPalette::Window);
            case 0x08:
                return pal.color(QPalette::WindowText);
            case 0x05:
                return pal.color(QPalette::Base);
            default:
                return pal.color(QPalette::Window);
        }
    }
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

int MulDiv(int a, int b, int c) {
    if (c == 0) return -1;
    const long long p = static_cast<long long>(a) * b;
    // Adding half the divisor before dividing rounds halves away from zero: for -5 * 1 / 2, q is
    // 12 and r is 3, giving -3. 64 bits hold the doubled product.
    const long long q = std::llabs(p) * 2 + std::llabs(c);
    const long long r = q / (2 * std::llabs(static_cast<long long>(c)));
    return static_cast<int>(((p < 0) != (c < 0)) ? -r : r);
}

}  // namespace vcl
