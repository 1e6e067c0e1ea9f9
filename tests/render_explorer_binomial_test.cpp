// Exact values of cells far past the window's rows, where they fit 64 bits: every cell of
// the largest triangle against Pascal's rule, and the edges past which C(n, 1), C(n, 2) and
// C(n, 3) no longer fit, against their closed forms in 128 bits.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "binomials.h"
#include "render/explorer_binomial.h"

namespace {

using u128 = unsigned __int128;
constexpr u128 kMost = static_cast<u128>(std::numeric_limits<int64_t>::max());

TEST(ExplorerBinomial, EveryCellOfTheTables) {
    const Binomials& b = Binomials::Get();
    for (int n = 0; n < Binomials::kRows; ++n) {
        for (int r = 0; r <= n; ++r) {
            const int64_t expected = b.Fits64(n, r) ? static_cast<int64_t>(b.Value(n, r)) : -1;
            ASSERT_EQ(lodra::BinomialIfFits(n, r), expected) << n << " " << r;
        }
    }
}

// C(n, k) in 128 bits for k <= 3 and n below 2^42, where the products fit.
u128 Closed(uint64_t n, int k) {
    const u128 m = n;
    if (k == 1) return m;
    if (k == 2) return m * (m - 1) / 2;
    return m * (m - 1) / 2 * (m - 2) / 3;
}

TEST(ExplorerBinomial, EdgesOfWhatFits) {
    // The last n for which C(n, k) fits, found by bisection on the closed forms.
    for (int k = 2; k <= 3; ++k) {
        uint64_t lo = 0, hi = uint64_t(1) << 42;
        while (hi - lo > 1) {
            const uint64_t mid = lo + (hi - lo) / 2;
            (Closed(mid, k) <= kMost ? lo : hi) = mid;
        }
        SCOPED_TRACE(testing::Message() << "k " << k << ", last n " << lo);
        for (const uint64_t n : {lo - 1, lo, lo + 1, lo + 2}) {
            const int64_t expected = Closed(n, k) <= kMost ? int64_t(Closed(n, k)) : -1;
            EXPECT_EQ(lodra::BinomialIfFits(n, k), expected) << n;
            EXPECT_EQ(lodra::BinomialIfFits(n, n - k), expected) << n;
        }
    }
    // C(n, 1) = n and the ends of every row fit all the way down.
    for (const uint64_t n : {uint64_t(1) << 62, (uint64_t(1) << 62) - 1, uint64_t(1000000000000000000)}) {
        EXPECT_EQ(lodra::BinomialIfFits(n, 0), 1);
        EXPECT_EQ(lodra::BinomialIfFits(n, n), 1);
        EXPECT_EQ(lodra::BinomialIfFits(n, 1), int64_t(n));
        EXPECT_EQ(lodra::BinomialIfFits(n, n - 1), int64_t(n));
        EXPECT_EQ(lodra::BinomialIfFits(n, 2), -1);
        EXPECT_EQ(lodra::BinomialIfFits(n, n / 2), -1);
    }
}

}  // namespace
