/*
 * Derives the radii and the look of the screen picture from the state, and passes the drawing on
 * to DrawScreen.
 */
#include "render/screen_renderer.h"

namespace lodra {

ScreenQuantities ComputeScreenQuantities(const LodraState& s) {
    return ComputeScreenQuantities(s.ModeColor[10], s.wx, s.lodrar);
}

ScreenQuantities ComputeScreenQuantities(uint32_t background, int32_t wx, float radius) {
    const double r = radius;
    const CellQuantities c = ComputeCellQuantities(background, wx, r);
    // A stroke straddles its path: radius 10 and pen 2 put the ring at 9, covering 8 to 10, and
    // the disc's 8.2 reaches under it, leaving no gap.
    return {c, radius, static_cast<float>(r - c.penWidth / 2.0),
            static_cast<float>(r - c.penWidth * 0.9)};
}

ScreenLook MakeScreenLook(const LodraState& s, int imageWidth, int imageHeight) {
    return {ComputeScreenQuantities(s), vcl::Rect(0, 0, imageWidth, imageHeight), s.LineNo,
            s.lodrar};
}

int RenderScreen(const LodraState& s, vcl::TDirect2DCanvas& canvas, int imageWidth,
                 int imageHeight) {
    return DrawScreen(s, canvas, imageWidth, imageHeight);
}

}  // namespace lodra
