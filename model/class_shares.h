#pragma once
// How the residue classes share the cells of each pixel of an explorer view: the explorer
// paints a pixel with the mean colour of the cells whose centres lie in it, and the
// background where none does. Exact while a tile of the view holds few enough cells to visit
// (every view within the first 4,096 rows among them); beyond, counted by whole self-similar
// blocks for prime powers, and for 6 and 10 by the blocks of 2 and of q = 3 or 5, with the
// odd cells' classes mod q from tables of the base-2 blocks: counted where pixels hold few odd
// cells, looked up over a spread of their blocks beyond. Safe to call from several threads at
// once. Plain C++.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/explorer_grid.h"

namespace lodra {

struct PixelCounts {
    int width = 0, height = 0, modulus = 0;
    std::vector<double> cells;   // per pixel, row by row: the cells whose centres lie in it
    std::vector<double> counts;  // (j * width + i) * modulus + k: those of class k
    bool exact = false;          // every count from every cell; else estimated
};

// Pixel (i, j) of g, class k of C(n, r) mod m (2 <= m <= 10), cells (n, r) with 0 <= r <= n <=
// kLastRow at v = n, u = r - n / 2.
void ClassCounts(const PixelGrid& g, int m, PixelCounts& out);

struct PixelShares {
    int width = 0, height = 0, modulus = 0;
    std::vector<float> shares;      // (j * width + i) * modulus + k, summing to 1 where cells are
    std::vector<uint8_t> hasCells;  // per pixel: 1 where the pixel holds a cell, 0 where none
    bool exact = false;

    float Share(int i, int j, int k) const { return shares[(static_cast<size_t>(j) * width + i) * modulus + k]; }
    bool HasCells(int i, int j) const { return hasCells[static_cast<size_t>(j) * width + i] != 0; }
};

void ClassShares(const PixelGrid& g, int m, PixelShares& out);

}  // namespace lodra
