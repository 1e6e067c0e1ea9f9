#pragma once
// Class counts per pixel from whole blocks of a prime power's triangle: each block's exact
// counts go to the pixel that holds it; a block that a pixel's edge crosses is split, between
// rows by its counts in groups of rows, between columns by its number of cells on either side.
// Plain C++.
#include <vector>

#include "model/pixel_edges.h"
#include "model/tile_counts.h"

namespace lodra {

// The level of the blocks for a grid: the largest whose blocks are at most a quarter of the
// narrowest pixel column and half the lowest pixel row, so that a pixel column holds a whole
// block and more; 0 where pixels are smaller.
int BlockLevelFor(const PixelEdges& e, int p);

// Adds to counts.Pixel(i, j)[k] the estimated cells of class k >= 1 in pixel (i, j), m =
// counts.modulus = 2, 3, 4, 5, 7, 8 or 9, from blocks of the given level; cells holds each
// pixel's cells, row by row.
void AddBlockCounts(const PixelEdges& e, int level, const std::vector<double>& cells, TileCounts& counts);

}  // namespace lodra
