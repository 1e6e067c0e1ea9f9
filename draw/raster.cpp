// The rasterizer's entry points: which shapes take stamps, where a cell's box lands, and the
// kernels of the set in use that blend them.
#include "draw/raster.h"

#include <algorithm>
#include <cmath>

#include "draw/cell_stamp.h"
#include "draw/direct_circle.h"
#include "draw/kernels.h"
#include "draw/pixel.h"

namespace draw::raster {

namespace {

// A cell as its stamp takes it: a disc of 0 where there is none, and a ring from hole to
// rout, both 0 where it is empty.
struct CellShape {
    double disc, hole, rout;
};
CellShape ShapeOf(double disc, double rin, double rout) {
    const double hole = std::max(rin, 0.0);
    const bool ring = rout > hole;
    return {disc > 0 ? disc : 0.0, ring ? hole : 0.0, ring ? rout : 0.0};
}

bool CellStampFits(const CellShape& c) {
    return (c.disc > 0 || c.rout > 0) && std::max(c.disc, c.rout) <= kCellStampMaxRadius;
}

CellStampEntry& StampOf(const CellShape& c) {
    return CellStampFor(c.disc, c.hole, c.rout, CellSteps(c.disc, c.rout));
}

// Centres an int cannot hold are dropped; the boxes are clipped pixel by pixel.
bool Placeable(double c) {
    return std::fabs(c) < 1e9;
}

// One cell of a stamp about (cx, cy), which an int holds.
void DrawCellAt(const Surface& s, const Rect& clip, CellStampEntry& entry, double cx, double cy,
                uint32_t fill, uint32_t ring) {
    const Snapped at = Snap(entry.stamp.steps, cx, cy);
    const PlacedCell c =
        Place(entry.stamp, CellBox(entry, at.centre), at.ix, at.iy, Opaque(fill), Opaque(ring));
    ActiveKernels().drawCells(s, clip, &c, 1);
}

bool Visible(const Rect& clip, double cx, double cy, double rin, double rout) {
    return rout > 0 && rout > rin && std::isfinite(cx) && std::isfinite(cy) && !clip.Empty() &&
           cx + rout >= clip.left && cx - rout <= clip.right && cy + rout >= clip.top &&
           cy - rout <= clip.bottom;
}

}  // namespace

void FillAnnulus(const Surface& s, const Rect& clip, double cx, double cy, double rin, double rout,
                 uint32_t rgb) {
    if (!Visible(clip, cx, cy, rin, rout)) return;
    if (rout > kStampMaxRadius) return DrawDirect(s, clip, cx, cy, rin, rout, Opaque(rgb));
    // A cell of the ring alone, snapped as single circles are.
    const CellShape shape = ShapeOf(0, rin, rout);
    DrawCellAt(s, clip, CellStampFor(0, shape.hole, shape.rout, StepsFor(rout)), cx, cy, rgb, rgb);
}

void FillDiscAndRing(const Surface& s, const Rect& clip, double cx, double cy, double disc,
                     uint32_t discRgb, double rin, double rout, uint32_t ringRgb) {
    const CellShape shape = ShapeOf(disc, rin, rout);
    if (CellStampFits(shape)) {
        if (!Placeable(cx) || !Placeable(cy) || clip.Empty()) return;
        DrawCellAt(s, clip, StampOf(shape), cx, cy, discRgb, ringRgb);
        return;
    }
    // A pixel on the disc's edge lies within a diagonal of it; where all of them lie wholly
    // inside the ring, the ring stores its own colour over each, and only the disc's
    // inside is drawn.
    const double diagonal = std::sqrt(2.0) + 1e-9;
    if (disc > kStampMaxRadius && disc - diagonal > rin && disc + diagonal < rout &&
        Visible(clip, cx, cy, 0.0, disc))
        DrawDirectInside(s, clip, cx, cy, 0.0, disc, Opaque(discRgb));
    else
        FillAnnulus(s, clip, cx, cy, 0.0, disc, discRgb);
    FillAnnulus(s, clip, cx, cy, rin, rout, ringRgb);
}

void FillCellRow(const Surface& s, const Rect& clip, double cy, const float* x,
                 const uint32_t* fill, const uint32_t* ring, int count, double disc, double rin,
                 double rout) {
    const CellShape shape = ShapeOf(disc, rin, rout);
    if (!CellStampFits(shape) || !Placeable(cy) || clip.Empty()) {
        for (int i = 0; i < count; ++i)
            FillDiscAndRing(s, clip, x[i], cy, disc, fill[i], rin, rout, ring[i]);
        return;
    }
    CellStampEntry& entry = StampOf(shape);
    // The centre line's snapped step is the same for the whole row.
    const Snapped line = Snap(entry.stamp.steps, 0.0, cy);
    const CellStamp& st = entry.stamp;
    const Kernels& kernels = ActiveKernels();
    // The row's cells are placed a batch at a time and drawn in order. Making a box may move
    // the stamp's tables, and with them the boxes placed before: the batch is drawn first.
    constexpr int kBatch = 64;
    PlacedCell cells[kBatch];
    int placed = 0;
    const auto flush = [&] {
        if (placed) kernels.drawCells(s, clip, cells, placed);
        placed = 0;
    };
    for (int i = 0; i < count; ++i) {
        if (!Placeable(x[i])) continue;
        const int Q = st.steps;
        int ix = Floor(x[i]), qx = static_cast<int>((x[i] - ix) * Q + 0.5);
        if (qx == Q) qx = 0, ++ix;
        const size_t centre = line.centre + qx;
        if (!st.made[centre]) {
            flush();
            CellBox(entry, centre);
        }
        cells[placed] = Place(st, st.box[centre], ix, line.iy, Opaque(fill[i]), Opaque(ring[i]));
        if (cells[placed].w > 0 && ++placed == kBatch) flush();
    }
    flush();
}

void BlendMask(const Surface& s, const Rect& clip, int x, int y, int w, int h, const uint8_t* alpha,
               uint32_t rgb) {
    const Rect area = clip & s.Bounds() & Rect{x, y, x + w, y + h};
    if (area.Empty()) return;
    ActiveKernels().blendMask(s, area, x, y, w, alpha, Opaque(rgb));
}

void FillRect(const Surface& s, const Rect& r, uint32_t rgb) {
    const Rect area = r & s.Bounds();
    if (area.Empty()) return;
    ActiveKernels().fillRows(s, area, Opaque(rgb));
}

}  // namespace draw::raster
