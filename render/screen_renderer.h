#pragma once
// The on-screen picture: every cell as an antialiased disc with a ring and its text,
// drawn from the tables of the last build.
#include <QString>
#include <cstdint>

#include "model/triangle.h"
#include "platform/direct2d.h"

namespace lodra {

// What the renderer derives once per picture from the cell radius and the drawing area.
struct ScreenQuantities {
    uint32_t background;
    int penWidth;
    int startTextSize;
    float greyRatio;
    int greyLevel;
    uint32_t mask;
    float fullRadius;
    float borderRadius;
    float innerRadius;
};
ScreenQuantities ComputeScreenQuantities(const LodraState& s);

// The grey that darkens outlines as pens widen and pictures grow: pen width x wx / 4000,
// and from it a level of 63 .. 255.
float GreyRatio(int penWidth, int32_t wx);
int GreyLevel(float greyRatio);

// The text of a cell in a text mode (1 residues, 2 values), and its font size given the
// picture's text size; an empty text or a size of 0 or less means no text.
QString CellText(const LodraState& s, int n, int r);
int CellTextSize(const LodraState& s, int n, int r, int textSize);

// The outline colour of a cell: its fill with the bits 0x55 set in each channel, cut down by
// the grey mask. A cell gets its circles only when its edge colour (this outline, or the
// fill without outlines) differs from the background.
inline uint32_t BorderColor(uint32_t fill, uint32_t mask) {
    return (fill | 0x555555u) & mask;
}

// Draws the whole image of imageWidth x imageHeight on a canvas on which drawing has
// begun. Returns the text size after the fit loop.
int RenderScreen(const LodraState& s, vcl::TDirect2DCanvas& canvas, int imageWidth,
                 int imageHeight);

}  // namespace lodra
