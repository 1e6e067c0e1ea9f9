#pragma once
// Where the explorer looks: the triangle far past the window's rows, exact to row 2^62 - 1.
// A point is (v, u): v down the rows, u = r - n / 2 across, in cell diameters from the
// triangle's axis, so that cell (n, r) has its centre at v = n, u = r - n / 2. Coordinates
// are fixed-point numbers of kFixedBits fractional bits in 128-bit integers: whole rows up to
// 2^62 and fractions of a cell far below a pixel alike. Plain C++.
#include <cstdint>

#include "model/residue.h"  // kLastRow

namespace lodra {

using Fixed = __int128;
constexpr int kFixedBits = 32;
constexpr Fixed kFixedOne = Fixed(1) << kFixedBits;

constexpr Fixed ToFixed(int64_t whole) {
    return Fixed(whole) * kFixedOne;
}
// The whole part towards minus infinity.
constexpr int64_t FloorOf(Fixed f) {
    return static_cast<int64_t>(f >> kFixedBits);
}
// The least whole number not below f.
constexpr int64_t CeilOf(Fixed f) {
    return -FloorOf(-f);
}
inline double ToDouble(Fixed f) {
    return static_cast<double>(f) / static_cast<double>(kFixedOne);
}

// A grid of pixels laid over (v, u): pixel (i, j) covers v in [v0 + j stepV, v0 + (j + 1)
// stepV) and u in [u0 + i stepU, u0 + (i + 1) stepU). The steps are positive; rows lie
// sqrt(3) / 2 cell diameters apart, so a round cell has stepV = stepU x 2 / sqrt(3).
struct PixelGrid {
    Fixed v0, u0;
    Fixed stepV, stepU;
    int width, height;
};

}  // namespace lodra
