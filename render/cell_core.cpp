/*
 * Works out pen width, text sizes, outline grey and cell texts from the state, for DrawCells to
 * use.
 */
#include "render/cell_core.h"

#include "model/rounding.h"

namespace lodra {

CellQuantities ComputeCellQuantities(const LodraState& s, double radius) {
    CellQuantities q{};
    q.background = s.ModeColor[10];
    // The added 1 keeps a pen for tiny cells; radius 40 gives width 3 and text size 27.
    q.penWidth = RoundInt(radius / 20.0) + 1;
    q.startTextSize = RoundInt(radius * 2.0 / 3.0);
    const OutlineGrey grey = GreyMask(q.penWidth, s.wx);
    q.greyRatio = grey.ratio;
    q.greyLevel = grey.level;
    q.mask = grey.mask;
    return q;
}

OutlineGrey GreyMask(int penWidth, int32_t wx) {
    const int32_t product = penWidth * wx;
    const float ratio = static_cast<float>(product / 4000.0);
    // Pen width 2 and wx 1000 give ratio 0.5, level 159 and mask 0x9F9F9F; from ratio 1 the level
    // stays at 63.
    const int level = ratio >= 1.0f ? 63 : TruncInt(255.0 - 192.0 * static_cast<double>(ratio));
    return {ratio, level, static_cast<uint32_t>(level) * 0x010101u};
}

QString CellText(const LodraState& s, int n, int r) {
    if (s.ShowvalMode == 1) return QString::number(s.lodranum[n][r]);
    if (s.ShowvalMode == 2 && s.lodraval[n][r] > 0) return QString::number(s.lodraval[n][r]);
    return QString();
}

int CellTextSize(const LodraState& s, int n, int r, int textSize) {
    if (s.ShowvalMode == 1) return RoundInt(3.0 * textSize / 2.0);
    if (s.ShowvalMode == 2) return RoundInt(3.0 * textSize / static_cast<double>(s.lodralog[n][r]));
    return 0;
}

}  // namespace lodra
