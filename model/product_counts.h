#pragma once
// Class counts per pixel for 6 and 10, m = 2q: class x holds the cells odd or even as x is and
// of class x mod q modulo q. The counts mod 2 and mod q come from their own blocks; only how
// a pixel's odd cells share out among the classes mod q needs more, since the even ones are
// the rest of each class mod q. Those come from the lit blocks of the base-2 triangle in the
// pixel, a table look-up each (odd_class_tables.h): exact while a pixel holds few odd cells;
// beyond, from look-ups spread over the pixel's lit blocks, whole at the coarse levels and
// one child drawn at the finer ones. Where odd cells are too few a share of a pixel to move
// its colour by a level, they are taken to share out as all its cells do. Plain C++.
#include <vector>

#include "model/pixel_edges.h"
#include "model/tile_counts.h"

namespace lodra {

// Adds to counts.Pixel(i, j)[k] the cells of class k >= 1 in pixel (i, j), m = counts.modulus
// = 6 or 10; cells holds each pixel's cells, row by row.
void AddProductCounts(const PixelEdges& e, const std::vector<double>& cells, TileCounts& counts);

}  // namespace lodra
