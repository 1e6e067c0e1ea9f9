// The kernels in plain C++, a pixel or a column at a time: every processor has them, and
// every other set gives their results.
#include <algorithm>

#include "draw/kernels.h"
#include "draw/pixel.h"

namespace draw::raster {

// Blends cells, masks, solid fills and coverage weights in scalar code, with PortableKernels
// gathering the routines into one table. CellWeights writes two bytes a pixel, fill then ring, the
// layout this function reads back. It is also the fallback of the vector kernels when their pixel
// groups would cross the clip.
void DrawCellClipped(const Surface& s, const Rect& clip, const PlacedCell& c) {
    if (c.x0 >= clip.right || c.x0 + c.w <= clip.left) return;
    const uint8_t* row = c.row;
    for (int e = 0; e < c.h; ++e, row += RowBytes(c.w)) {
        const int y = c.y0 + e;
        // A skipped row still advances the weight pointer in the loop header, so weights stay
        // aligned with y.
        if (y < clip.top || y >= clip.bottom) continue;
        uint32_t* p = s.bits + size_t(y) * s.stride;
        const int i0 = std::max(c.x0, clip.left), i1 = std::min(c.x0 + c.w, clip.right);
        for (int x = i0; x < i1; ++x) {
            const uint8_t* wt = row + 2 * (x - c.x0);
            p[x] = BlendCell(p[x], c.fill, c.ring, DecodeWeight(wt[0]), DecodeWeight(wt[1]));
        }
    }
}

namespace {

void DrawCells(const Surface& s, const Rect& clip, const PlacedCell* cells, int count) {
    for (int i = 0; i < count; ++i) DrawCellClipped(s, clip, cells[i]);
}

// No clipping here: area must lie within both the surface and the mask placed at x, y.
void BlendMaskRows(const Surface& s, const Rect& area, int x, int y, int w, const uint8_t* alpha,
                   uint32_t colour) {
    for (int j = area.top; j < area.bottom; ++j) {
        uint32_t* row = s.bits + size_t(j) * s.stride;
        const uint8_t* a = alpha + size_t(j - y) * w;
        for (int i = area.left; i < area.right; ++i)
            if (a[i - x]) row[i] = Blend(row[i], colour, MaskWeight(a[i - x]));
    }
}

void FillRows(const Surface& s, const Rect& area, uint32_t colour) {
    for (int y = area.top; y < area.bottom; ++y) {
        uint32_t* row = s.bits + size_t(y) * s.stride;
        std::fill(row + area.left, row + area.right, colour);
    }
}

void LineAreasAt(const LineAreas& l, const double* x, const double* f, int lo, int hi,
                 double* area) {
    for (int j = lo; j <= hi; ++j) {
        double cap = 0.0;
        // Left of -b nothing is cut off; from b onwards x is held at b, so with b = 2 an x of 5
        // gives width 4.
        if (x[j] > -l.b)
            cap =
                (x[j] >= l.b ? l.Fb : f[j]) - l.Fminusb - l.y * ((x[j] >= l.b ? l.b : x[j]) + l.b);
        area[j] = l.up ? 2.0 * f[j] - cap : cap;
    }
}

void CellWeights(const CellCoverage& c, const int (*seg)[2], int segs, uint8_t* row, int& first,
                 int& last) {
    for (int k = 0; k < segs; ++k)
        for (int d = seg[k][0]; d < seg[k][1]; ++d) {
            double cr = CoverageAt(c.outer, d);
            if (c.hole) cr = std::clamp(cr - CoverageAt(c.inner, d), 0.0, 1.0);
            const int b = static_cast<int>(cr * 256.0 + 0.5);
            // Rounding both weights up could pass 256: cr = 100.5/256 under full fill gives b =
            // 101 and f = 156, cut to 155.
            const int f =
                b == 256
                    ? 0
                    : std::min(256 - b,
                               static_cast<int>(CoverageAt(c.fill, d) * (1.0 - cr) * 256.0 + 0.5));
            row[2 * d] = EncodeWeight(f), row[2 * d + 1] = EncodeWeight(b);
            if (!f && !b) continue;
            // The range is half-open and only widens, so the caller must initialise it.
            first = std::min(first, d), last = std::max(last, d + 1);
        }
}

}  // namespace

// The vector sets shown replace only drawCells and blendMask, so the other entries survive when
// they are added to this table.
Kernels PortableKernels() {
    Kernels k{};
    k.drawCells = DrawCells;
    k.blendMask = BlendMaskRows;
    k.fillRows = FillRows;
    k.lineAreas = LineAreasAt;
    k.cellWeights = CellWeights;
    return k;
}

}  // namespace draw::raster
