#pragma once
// Class counts per pixel from every cell, row after row by the addition rule. Plain C++.
#include <vector>

#include "model/pixel_edges.h"
#include "model/tile_counts.h"

namespace lodra {

// Adds to counts.Pixel(i, j)[k] the cells of class k >= 1 in pixel (i, j), m = counts.modulus
// = 2 .. 10; exact while a pixel holds at most 2^24 cells.
void AddCellCounts(const PixelEdges& e, TileCounts& counts);

}  // namespace lodra
