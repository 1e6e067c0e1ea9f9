/*
 * Derives the ring and disc radii and the look of the screen picture from the current state, then
 * passes them to the shared cell drawing.
 */
#include "render/screen_renderer.h"

namespace lodra {

ScreenQuantities ComputeScreenQuantities(const LodraState& s) {
    const double r = s.lodrar;
    const CellQuantities c = ComputeCellQuantities(s, r);
    // The ring's stroke spans r - penWidth to r; the disc reaches 0.1 penWidth under it, leaving
    // no gap.
    return {c, s.lodrar, static_cast<float>(r - c.penWidth / 2.0),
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
