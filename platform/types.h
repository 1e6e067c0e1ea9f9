#pragma once
// Basic value types of the platform layer: colours, rectangles and enumerations
// with the meanings the window's code relies on.
#include <QColor>
#include <cstdint>

namespace vcl {

// 0x00BBGGRR; values with the high byte 0xFF name a colour of the system palette.
using TColor = uint32_t;
constexpr TColor clBlack = 0x00000000;
constexpr TColor clWhite = 0x00FFFFFF;
constexpr TColor clBtnFace = 0xFF00000F;
constexpr TColor clWindowText = 0xFF000008;

QColor ToQColor(TColor c);
// The colour word of an opaque pixel value (0xAARRGGBB as QImage stores it).
constexpr TColor FromRgb32(uint32_t argb) {
    return ((argb >> 16) & 0xFF) | (argb & 0xFF00) | ((argb & 0xFF) << 16);
}

struct TRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool operator==(const TRect&) const = default;
};
inline TRect Rect(int l, int t, int r, int b) {
    return TRect{l, t, r, b};
}

struct TPoint {
    int X = 0, Y = 0;
    bool operator==(const TPoint&) const = default;
};

enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
enum class TBrushStyle { bsSolid, bsClear };
enum class TPenStyle { psSolid, psClear };
enum class TShapeType { stRectangle, stCircle, stRoundSquare };
enum class TBevelCut { bvNone, bvLowered, bvRaised };
enum class TMouseButton { mbLeft, mbRight, mbMiddle };
enum class TAlignment { taLeftJustify, taCenter, taRightJustify };
enum class TTickMark { tmBottomRight, tmTopLeft, tmBoth };
enum class TPositionToolTip { ptNone, ptTop, ptBottom };
enum class TPosition { poDesigned, poScreenCenter };

// Font styles and shift states are small bit sets.
enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4 };
enum TShift : unsigned {
    ssShift = 1,
    ssAlt = 2,
    ssCtrl = 4,
    ssLeft = 8,
    ssRight = 16,
    ssMiddle = 32
};
using TFontStyles = unsigned;
using TShiftState = unsigned;

// MulDiv of the platform: a * b / c rounded, halves away from zero.
int MulDiv(int a, int b, int c);

}  // namespace vcl
