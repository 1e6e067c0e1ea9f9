#pragma once
// The cells a tile of the explorer draws as circles, worked out away from the drawing:
// where each centre falls in the tile, its residue and, where asked for, its value.
#include <cstdint>
#include <vector>

#include "model/explorer_grid.h"

namespace lodra {

struct TileCell {
    float x, y;     // the centre, in device pixels from the tile's top-left corner
    int residue;
    int64_t value;  // BinomialIfFits, or -1 where it does not fit or was not asked for
};

// The cells of rows 0 .. rows - 1 whose circles of `radius` device pixels reach into the
// grid's pixels, row by row and left to right (the window's drawing order).
std::vector<TileCell> CellsInTile(const PixelGrid& tile, uint64_t rows, int modulus, bool values,
                                  double radius);

}  // namespace lodra
