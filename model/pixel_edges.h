#pragma once
// A pixel grid as whole rows and whole columns of the triangle, and the number of cells in
// parts of it. Columns are counted in t = 2r - n, twice the distance from the axis, so that
// a pixel column takes the same t on every row: cell (n, r) lies in pixel (i, j) exactly when
// rows[j] <= n < rows[j + 1] and cols[i] <= t < cols[i + 1]. Plain C++.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/explorer_grid.h"

namespace lodra {

using Int128 = __int128;

// n as a double without a library call: rounded once below 2^63 in size, within a few units
// in the last place beyond.
inline double AsDouble(Int128 n) {
    const int64_t low = static_cast<int64_t>(n);
    if (low == n) return static_cast<double>(low);
    return static_cast<double>(static_cast<int64_t>(n >> 64)) * 0x1p64 + static_cast<double>(static_cast<uint64_t>(n));
}

struct PixelEdges {
    std::vector<int64_t> rows;  // height + 1 edges, within 0 .. kLastRow + 1
    std::vector<int64_t> cols;  // width + 1 edges, within -(kLastRow + 1) .. kLastRow + 1
    int Width() const { return static_cast<int>(cols.size()) - 1; }
    int Height() const { return static_cast<int>(rows.size()) - 1; }
};

PixelEdges EdgesOf(const PixelGrid& g);

// Each pixel split into parts x parts, the parts as even as whole rows and columns allow.
PixelEdges Subdivided(const PixelEdges& e, int parts);

// The cells (a, b) at t = 2b - a < c in rows a0 .. a1 - 1 (0 <= a0) of a triangle, 0 <= b <= a
// (byRow), or of a parallelogram, 0 <= b < width: the sum of clamp(ceil((c + a) / 2), 0, cap).
Int128 CellsLeftOf(int64_t a0, int64_t a1, Int128 c, bool byRow, int64_t width);

// The cells of the triangle in rows [n0, n1) and columns [t0, t1).
Int128 CellsIn(int64_t n0, int64_t n1, int64_t t0, int64_t t1);

// The cells of every pixel, row by row.
std::vector<double> CellsPerPixel(const PixelEdges& e);
void CellsPerPixel(const PixelEdges& e, std::vector<double>& cells);


}  // namespace lodra
