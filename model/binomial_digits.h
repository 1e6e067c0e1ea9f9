#pragma once
// The number of decimal digits of C(n, r), for values too long to be shown. Plain C++.
#include <cstdint>

namespace lodra {

// The last row whose digit counts are exact; beyond it they are estimates.
constexpr uint64_t kExactDigitsRow = 1'000'000;

struct DecimalDigitCount {
    uint64_t digits;
    bool exact;
};

// The digits of C(n, r) (1 for the value 0 of r > n). Exact while n <= kExactDigitsRow, and
// where C(n, r) = 1; beyond, an estimate from a logarithm whose error is a few parts in 10^19
// of it (0.2 at n near 2^62), so the count is one off at most, and only where that logarithm
// lies so near an integer. Builds a table of the primes up to kExactDigitsRow (about 1 MB)
// the first time; then the middle of row 10^6 takes about a third of a millisecond.
DecimalDigitCount DecimalDigits(uint64_t n, uint64_t r);

// Whether C(n, r) < 10^k, decided with big integers, for r <= n <= kExactDigitsRow; what
// DecimalDigits falls back on where its sum of logarithms lies too near an integer. Slow:
// about a tenth of a second for the middle of row 10^6.
bool BinomialBelowPowerOfTen(uint64_t n, uint64_t r, uint64_t k);

}  // namespace lodra
