#include "render/explorer_binomial.h"

#include <algorithm>
#include <cstdint>

namespace lodra {

int64_t BinomialIfFits(uint64_t n, uint64_t r) {
    const uint64_t k = std::min(r, n - r);
    // C(n, i) grows with i up to n / 2, so the first step past the limit settles it; each
    // step is exact, C(n, i) (n - i) = C(n, i + 1) (i + 1), and below 2^127.
    unsigned __int128 c = 1;
    for (uint64_t i = 0; i < k; ++i) {
        c = c * (n - i) / (i + 1);
        if (c > static_cast<unsigned __int128>(INT64_MAX)) return -1;
    }
    return static_cast<int64_t>(c);
}

}  // namespace lodra
