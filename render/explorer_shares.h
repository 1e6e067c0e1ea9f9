#pragma once
// A tile of the explorer where cells are smaller than its pixels: each pixel the mean colour
// of the cells whose centres lie in it, from the shares of the residue classes among them;
// the background where no centre lies. Safe on any thread.
#include <QImage>

#include "model/explorer_grid.h"
#include "render/explorer_style.h"

namespace lodra {

// The pixels of `grid` (format RGB32) for rows 0 .. rows - 1, each block x block square of
// them one mean: where cells are a little larger than a pixel, single pixels would hold no
// centre at all in places.
QImage PaintSharesTile(const PixelGrid& grid, uint64_t rows, const ExplorerStyle& style, int block);

// The side of the blocks for cells `diameter` device pixels across.
int ShareBlock(double diameter);

}  // namespace lodra
