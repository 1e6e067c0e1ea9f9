#pragma once
// The picture for the clipboard: the drawing area at twice its on-screen scale, in whole
// pixels, every cell one ellipse with its text, drawn from the tables of the last build.
#include <cstdint>

#include "draw/metafile.h"
#include "model/triangle.h"

namespace lodra {

// What the renderer derives once per picture from the doubled cell radius.
struct VectorQuantities {
    float doubledRadius;
    int R;  // the ellipse radius
    uint32_t background;
    int penWidth;
    int startTextSize;
    float greyRatio;
    int greyLevel;
    uint32_t mask;
};
VectorQuantities ComputeVectorQuantities(const LodraState& s);

// The centre of a cell in the picture of 4 wx x 4 wy: its position rounded, then doubled.
struct VectorPoint {
    int X;
    int Y;
};
VectorPoint VectorCentre(const LodraState& s, int n, int r);

// The outline colour: the fill under the grey mask with borders, the fill without.
uint32_t VectorOutline(uint32_t fill, uint32_t mask, bool borders);

// The rows the picture shows: those of LineNo that the tables hold, which while a pinch
// has changed LineNo are at most the rows of the last full redraw.
int VectorRows(const LodraState& s);

// Draws the whole picture; returns the text size after the fit loop.
int RenderVector(const LodraState& s, draw::TMetafileCanvas& canvas);

}  // namespace lodra
