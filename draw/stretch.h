#pragma once
// Nearest-neighbour stretch of 32-bit pixels, the copy behind a zoom's instant preview.
#include "draw/raster.h"

namespace draw::raster {

// Pixels that are only read.
struct SourcePixels {
    const uint32_t* bits;
    int width;
    int height;
    int stride;  // pixels from one row to the next
};

// The rectangle of w x h pixels at (x, y); it may reach past its surface.
struct Span {
    int x, y, w, h;
};

// Destination pixel (to.x + i, to.y + j) takes the source pixel under its centre,
// (from.x + floor((2i + 1) from.w / (2 to.w)), from.y + floor((2j + 1) from.h / (2 to.h))).
// Pixels outside either surface are neither read nor written; the two must not share
// pixels. Sizes must be positive. Returns whether any pixel was written.
bool StretchCopy(const Surface& dest, Span to, const SourcePixels& source, Span from);

}  // namespace draw::raster
