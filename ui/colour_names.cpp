#include "ui/colour_names.h"

#include <QCoreApplication>
#include <array>

namespace lodra {

namespace {

struct NamedColour {
    vcl::TColor colour;  // 0x00BBGGRR
    const char* name;
};

// Texts of the window's own language, translated under the window's context.
constexpr std::array<NamedColour, 24> kPalette = {{
    {0x000000FF, QT_TRANSLATE_NOOP("Tform1", "赤")},            // red
    {0x007F7F7F, QT_TRANSLATE_NOOP("Tform1", "灰色")},          // grey
    {0x009E94D8, QT_TRANSLATE_NOOP("Tform1", "ローズ")},        // rose
    {0x00000000, QT_TRANSLATE_NOOP("Tform1", "黒")},            // black
    {0x0000C4FF, QT_TRANSLATE_NOOP("Tform1", "琥珀色")},        // amber
    {0x00DFDFFF, QT_TRANSLATE_NOOP("Tform1", "薄いピンク")},    // pale pink
    {0x00FFFF00, QT_TRANSLATE_NOOP("Tform1", "シアン")},        // cyan
    {0x00FF0000, QT_TRANSLATE_NOOP("Tform1", "青")},            // blue
    {0x00DFFFDF, QT_TRANSLATE_NOOP("Tform1", "薄い緑")},        // pale green
    {0x00FFFFFF, QT_TRANSLATE_NOOP("Tform1", "白")},            // white
    {0x0000FF00, QT_TRANSLATE_NOOP("Tform1", "緑")},            // green
    {0x00FB00FB, QT_TRANSLATE_NOOP("Tform1", "マゼンタ")},      // magenta
    {0x0080C183, QT_TRANSLATE_NOOP("Tform1", "くすんだ緑")},    // sage green
    {0x00FFFFDF, QT_TRANSLATE_NOOP("Tform1", "薄いシアン")},    // pale cyan
    {0x00DFFFFF, QT_TRANSLATE_NOOP("Tform1", "薄い黄色")},      // pale yellow
    {0x0000FFFF, QT_TRANSLATE_NOOP("Tform1", "黄色")},          // yellow
    {0x00AFAFFF, QT_TRANSLATE_NOOP("Tform1", "ピンク")},        // pink
    {0x00FFD4FF, QT_TRANSLATE_NOOP("Tform1", "薄いマゼンタ")},  // pale magenta
    {0x00FFDFDF, QT_TRANSLATE_NOOP("Tform1", "薄い青")},        // pale blue
    {0x00FFAFAF, QT_TRANSLATE_NOOP("Tform1", "明るい青")},      // light blue
    {0x00AFFFAF, QT_TRANSLATE_NOOP("Tform1", "明るい緑")},      // light green
    {0x00EFEFEF, QT_TRANSLATE_NOOP("Tform1", "明るい灰色")},    // light grey
    {0x00FF0080, QT_TRANSLATE_NOOP("Tform1", "紫")},            // violet
    {0x00FF8000, QT_TRANSLATE_NOOP("Tform1", "アジュール")},    // azure
}};

}  // namespace

QString ColourName(vcl::TColor colour) {
    for (const NamedColour& c : kPalette)
        if (c.colour == colour) return QCoreApplication::translate("Tform1", c.name);
    const int r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
    return QStringLiteral("#%1%2%3")
        .arg(r, 2, 16, QLatin1Char('0'))
        .arg(g, 2, 16, QLatin1Char('0'))
        .arg(b, 2, 16, QLatin1Char('0'))
        .toUpper();
}

}  // namespace lodra
