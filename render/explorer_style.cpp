/*
 * Copies the window's settings and colours by value, so later changes there leave a finished style
 * as it was.
 */
#include "render/explorer_style.h"

#include <algorithm>

namespace lodra {

ExplorerStyle StyleOf(const LodraState& s, int32_t wx, double ratio) {
    ExplorerStyle style;
    style.modulus = s.ModeNo;
    std::copy(std::begin(s.ModeColor), std::end(s.ModeColor), style.colours.begin());
    style.textMode = s.ShowvalMode;
    style.outlines = s.bdrStyle;
    style.wx = wx;
    style.ratio = ratio;
    return style;
}

}  // namespace lodra
