/*
 * Turns a cell radius into pen width, starting text size and outline grey, and a cell's residue or
 * value into text and font size; overloads taking the state look their inputs up there.
 */
#include "render/cell_core.h"

#include "model/rounding.h"

namespace lodra {

CellQuantities ComputeCellQuantities(const LodraState& s, double radius) {
    return ComputeCellQuantities(s.ModeColor[10], s.wx, radius);
}

CellQuantities ComputeCellQuantities(uint32_t background, int32_t wx, double radius) {
    CellQuantities q{};
    q.background = background;
    q.penWidth = RoundInt(radius / 20.0) + 1;
    q.startTextSize = RoundInt(radius * 2.0 / 3.0);
    const OutlineGrey grey = GreyMask(q.penWidth, wx);
    q.greyRatio = grey.ratio;
    q.greyLevel = grey.level;
    q.mask = grey.mask;
    return q;
}

OutlineGrey GreyMask(int penWidth, int32_t wx) {
    const int32_t product = penWidth * wx;
    const float ratio = static_cast<float>(product / 4000.0);
    // Falls evenly from 255 and meets the floor of 63 at ratio 1: pen 2 with wx 500 gives 0.25,
    // level 207 and mask 0xCFCFCF.
    const int level = ratio >= 1.0f ? 63 : TruncInt(255.0 - 192.0 * static_cast<double>(ratio));
    return {ratio, level, static_cast<uint32_t>(level) * 0x010101u};
}

QString CellText(const LodraState& s, int n, int r) {
    return CellText(s.ShowvalMode, s.lodranum[n][r], s.lodraval[n][r]);
}

int CellTextSize(const LodraState& s, int n, int r, int textSize) {
    return CellTextSize(s.ShowvalMode, s.lodralog[n][r], textSize);
}

QString CellText(int textMode, int residue, int64_t value) {
    if (textMode == 1) return QString::number(residue);
    if (textMode == 2 && value > 0) return QString::number(value);
    return QString();
}

int CellTextSize(int textMode, int64_t digits, int textSize) {
    if (textMode == 1) return RoundInt(3.0 * textSize / 2.0);
    // Longer numbers shrink in proportion: at text size 10, six digits get 5, and two get 15 as a
    // residue does. digits must not be 0.
    if (textMode == 2) return RoundInt(3.0 * textSize / static_cast<double>(digits));
    return 0;
}

}  // namespace lodra
