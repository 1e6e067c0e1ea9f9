#pragma once
// Exact values of cells far past the window's rows, where they fit the tables' integers.
#include <cstdint>

namespace lodra {

// C(n, r) for r <= n where it fits a signed 64-bit integer; -1 (the tables' overflow marker)
// where it does not. At most 34 steps: no value past min(r, n - r) = 33 fits.
int64_t BinomialIfFits(uint64_t n, uint64_t r);

}  // namespace lodra
