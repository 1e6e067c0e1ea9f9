#pragma once
// Residues of binomial coefficients for any cell of the first 2^62 rows, far beyond the
// tables, from the base-p digits of r and n - r. Plain C++, no allocation.
#include <cstdint>
#include <span>

namespace lodra {

// The last row the residues reach, and the explorer with them.
constexpr uint64_t kLastRow = (uint64_t{1} << 62) - 1;

// C(n, r) mod m, for 2 <= m <= 10 and n <= kLastRow; 0 when r > n.
int ResidueOf(uint64_t n, uint64_t r, int m);

// ResidueOf(n, r0 + i, m) into out[i] for every element of out: a run of one row. Where m has
// an odd prime factor a cell costs two table reads, a tenth of a separate call or less.
// Cells past the row's end get 0.
void ResiduesOfRun(uint64_t n, uint64_t r0, int m, std::span<uint8_t> out);

}  // namespace lodra
