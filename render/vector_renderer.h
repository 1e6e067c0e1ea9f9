#pragma once
// The picture for the clipboard: the drawing area at twice its on-screen scale, in whole
// pixels, every cell one ellipse with its text, drawn from the tables of the last build.
#include <cstdint>

#include "model/triangle.h"
#include "platform/metafile.h"
#include "render/cell_core.h"

namespace lodra {

// What the renderer derives once per picture from the doubled cell radius.
struct VectorQuantities : CellQuantities {
    float doubledRadius;
    int R;  // the ellipse radius
};
VectorQuantities ComputeVectorQuantities(const LodraState& s);

// The centre of a cell in the picture of 4 wx x 4 wy: its position rounded, then doubled.
struct VectorPoint {
    int X;
    int Y;
};
VectorPoint VectorCentre(const LodraState& s, int n, int r);

// The copy's cells: whole-pixel centres, one ellipse of radius R outlined with the pen,
// the text on the centre. Its outline is the fill under the grey mask, not lifted.
struct VectorLook {
    VectorQuantities q;
    vcl::TRect area;
    int rows;
    int textLimit;
    static constexpr uint32_t outlineLift = 0;

    static VectorPoint Centre(const LodraState& s, int n, int r) { return VectorCentre(s, n, r); }
    static CellAnchor TextAnchor(VectorPoint c) { return {c.X, c.Y}; }
    void Circle(vcl::TMetafileCanvas& canvas, VectorPoint c, uint32_t outline, bool) const {
        canvas.Pen.Color = outline;
        canvas.Ellipse(c.X - q.R, c.Y - q.R, c.X + q.R, c.Y + q.R);
    }
};
// The rows are those of LineNo that the tables hold, which while a pinch has changed
// LineNo are at most the rows of the last full redraw.
VectorLook MakeVectorLook(const LodraState& s);

// Draws the whole picture; returns the text size after the fit loop.
int RenderVector(const LodraState& s, vcl::TMetafileCanvas& canvas);

}  // namespace lodra
