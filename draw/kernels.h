#pragma once
// The rasterizer's inner loops as one table of functions, a set of them per instruction set
// (kernels_portable.cpp, kernels_sse2.cpp, kernels_avx2.cpp, kernels_avx512.cpp,
// kernels_neon.cpp), the set chosen once from the processor by kernel_choice.cpp. Every set
// gives the same pixels and the same coverages to the bit. Entries marked optional are null
// in sets without a faster form: they do what they can and return where they stopped, and
// the caller's own loop does the rest.
#include <algorithm>
#include <cstdint>

#include "draw/area.h"
#include "draw/kernel_set.h"
#include "draw/placed_cell.h"
#include "draw/raster.h"

namespace draw::raster {

// One circle of radius r on a stamp's grid of 1/Q pixel: column m is x = (m - origin) / Q,
// for m < size; lines alike.
struct GridCircle {
    double r;
    int Q, size, origin;
};

// Where a circle lies in one pixel row of a box: pixels [any0, any1) touch it and
// [full0, full1) lie wholly inside.
struct CoverageSpan {
    int any0 = 0, any1 = 0, full0 = 0, full1 = 0;
};
// A row's span with the areas of the circle left of each column at the row's top and
// bottom lines: pixel d covers (bottom[d + 1] - top[d + 1]) - (bottom[d] - top[d]). The
// area rows have room for three entries past the row.
struct RowCoverage {
    CoverageSpan span;
    const double *top, *bottom;
};
inline double CoverageAt(const RowCoverage& r, int d) {
    const CoverageSpan& s = r.span;
    if (d < s.any0 || d >= s.any1) return 0.0;
    if (d >= s.full0 && d < s.full1) return 1.0;
    return std::clamp((r.bottom[d + 1] - r.top[d + 1]) - (r.bottom[d] - r.top[d]), 0.0, 1.0);
}
// A cell's three circles in one row of its box; `inner` only where it has a hole.
struct CellCoverage {
    RowCoverage fill, outer, inner;
    bool hole;
};

// What QuadrantArea needs of one line, for the columns along it.
struct LineAreas {
    double b, Fminusb, y, Fb;  // y = |Y|
    bool up;                   // Y >= 0
};

struct Kernels {
    // The cells in turn, each under its own colours; the clip lies within the surface.
    void (*drawCells)(const Surface& s, const Rect& clip, const PlacedCell* cells, int count);
    // A w-wide mask of 8-bit coverages whose pixel (x, y) is alpha[0], over the pixels of
    // `area`, which lies within the surface and the mask; `colour` is opaque.
    void (*blendMask)(const Surface& s, const Rect& area, int x, int y, int w, const uint8_t* alpha,
                      uint32_t colour);
    // The pixels of `area`, within the surface, set to `colour`.
    void (*fillRows)(const Surface& s, const Rect& area, uint32_t colour);
    // QuadrantArea at columns lo .. hi (x clamped, f = F(x)) of one line into area[lo ..
    // hi]; it may write three entries past hi.
    void (*lineAreas)(const LineAreas& l, const double* x, const double* f, int lo, int hi,
                      double* area);
    // A cell's weights in the pixel ranges seg[0 .. segs) of a box row, as encoded (f, b)
    // pairs; first and last widen to the pixels that have any. It may write three pixels
    // past a range: the weights the row has there.
    void (*cellWeights)(const CellCoverage& c, const int (*seg)[2], int segs, uint8_t* row,
                        int& first, int& last);
    // Optional: x clamped to [-r, r] and F there of columns m, m + Q, .. into x[], f[];
    // returns the column it stopped at.
    int (*gridColumns)(const GridCircle& g, int m, double* x, double* f);
    // Optional: LineAt and F(b) of lines step, step + Q, ..; returns how many it made.
    int (*gridLines)(const GridCircle& g, int step, Line* line, double* Fb);
    // Optional: the spans of box rows 0, 1, .. of a circle about column c, from each row's
    // widest half chord any[e] (< 0 for none) and that of its part wholly inside, full[e];
    // returns the row it stopped at.
    int (*rowSpans)(const double* any, const double* full, double c, int side, CoverageSpan* out);
    // Optional: `count` blocks of eight pixels out[8 b + i] = in[base[b] + offset[8 b + i]],
    // where 0 <= offset < reach (8 or 16) and in[base[b] .. base[b] + reach) are pixels.
    void (*stretchBlocks)(uint32_t* out, const uint32_t* in, const int* base, const int* offset,
                          int count, int reach);
};

// The set in use.
const Kernels& ActiveKernels();

// Each set's table is the one it builds on with its own entries over it: SSE2 and NEON on
// the portable one, AVX2 on SSE2's, AVX-512 on AVX2's.
Kernels PortableKernels();
void AddSse2Kernels(Kernels& k);
void AddAvx2Kernels(Kernels& k);
void AddAvx512Kernels(Kernels& k);
void AddNeonKernels(Kernels& k);

// A cell pixel by pixel within the clip: what every set does with a box its groups would
// take out of the clip.
void DrawCellClipped(const Surface& s, const Rect& clip, const PlacedCell& c);

}  // namespace draw::raster
