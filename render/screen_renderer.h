#pragma once
// The on-screen picture: every cell as an antialiased disc with a ring and its text,
// drawn from the tables of the last build.
#include <cstdint>

#include "model/rounding.h"
#include "model/triangle.h"
#include "platform/direct2d.h"
#include "render/cell_core.h"

namespace lodra {

// What the renderer derives once per picture from the cell radius and the drawing area.
struct ScreenQuantities : CellQuantities {
    float fullRadius;
    float borderRadius;
    float innerRadius;
};
ScreenQuantities ComputeScreenQuantities(const LodraState& s);
// The same for any picture of cells of `radius`, its background and half-width wx.
ScreenQuantities ComputeScreenQuantities(uint32_t background, int32_t wx, float radius);

// The screen picture's cells: sub-pixel centres, a disc and a ring a pen wide within the
// radius, the text on the centre rounded to whole pixels.
struct ScreenLook {
    ScreenQuantities q;
    vcl::TRect area;
    int rows;
    float textLimit;
    static constexpr uint32_t outlineLift = 0x555555u;

    struct Point {
        float x, y;
    };
    static Point Centre(const LodraState& s, int n, int r) {
        return {static_cast<float>(s.cx + static_cast<double>(s.lodrapos[n][r].x)),
                s.lodrapos[n][0].y};
    }
    static CellAnchor TextAnchor(Point c) { return {RoundInt(c.x), RoundInt(c.y)}; }

    template <class Canvas>
    void Circle(Canvas& canvas, Point c, uint32_t outline, bool borders) const {
        if (borders) {
            canvas.FillEllipse(vcl::Ellipse(c.x, c.y, q.innerRadius, q.innerRadius));
            canvas.Pen.Color = outline;
            canvas.DrawEllipse(vcl::Ellipse(c.x, c.y, q.borderRadius, q.borderRadius));
        } else {
            canvas.FillEllipse(vcl::Ellipse(c.x, c.y, q.fullRadius, q.fullRadius));
        }
    }
};
ScreenLook MakeScreenLook(const LodraState& s, int imageWidth, int imageHeight);

// The outline colour of a cell: its fill with the bits 0x55 set in each channel, cut down by
// the grey mask. A cell gets its circles only when its edge colour (this outline, or the
// fill without outlines) differs from the background.
inline uint32_t BorderColor(uint32_t fill, uint32_t mask) {
    return OutlineColor(fill, ScreenLook::outlineLift, mask, true);
}

// Draws the whole image of imageWidth x imageHeight on a canvas on which drawing has
// begun. Returns the text size after the fit loop.
int RenderScreen(const LodraState& s, vcl::TDirect2DCanvas& canvas, int imageWidth,
                 int imageHeight);

// The same on any canvas that speaks the screen canvas's calls, such as a recording one.
template <class Canvas>
int DrawScreen(const LodraState& s, Canvas& canvas, int imageWidth, int imageHeight) {
    return DrawCells(s, canvas, MakeScreenLook(s, imageWidth, imageHeight));
}

}  // namespace lodra
