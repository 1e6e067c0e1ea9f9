#pragma once
// Circles too large for stamps, measured pixel by pixel the first time one is drawn in a
// clip; what the last few drew is kept for the next picture.
#include <cstdint>

#include "draw/raster.h"

namespace draw::raster {

// The ring rin .. rout about (cx, cy) (a disc where rin <= 0) blended in `colour` (opaque)
// within the clip; pixels wholly inside take the colour, those in the hole are left alone.
void DrawDirect(const Surface& s, const Rect& clip, double cx, double cy, double rin, double rout,
                uint32_t colour);
// The same but for the pixels on its edges, which it leaves as they are: for a disc whose
// edge lies under a ring drawn after it.
void DrawDirectInside(const Surface& s, const Rect& clip, double cx, double cy, double rin,
                      double rout, uint32_t colour);

}  // namespace draw::raster
