#pragma once
// Class counts per pixel for 6 and 10, m = 2q, from those of their prime factors: class x holds
// the cells odd or even as x is and of class x mod q modulo q. Both factors' counts come from
// their own blocks, whose bases never line up, so that no table gives their joint counts;
// each pixel's odd cells are taken to share out among the classes mod q as all its cells do.
// That holds within three levels of 255 inside the triangle from some 2^18 cells a pixel on,
// not near the triangle's edges and its top, nor in shallower views, where the two factors'
// patterns go together. Plain C++.
#include <vector>

#include "model/pixel_edges.h"
#include "model/tile_counts.h"

namespace lodra {

// Adds to counts.Pixel(i, j)[k] the estimated cells of class k >= 1 in pixel (i, j), m =
// counts.modulus = 6 or 10; cells holds each pixel's cells, row by row.
void AddProductCounts(const PixelEdges& e, const std::vector<double>& cells, TileCounts& counts);

}  // namespace lodra
