#pragma once
// Conversions from floating values to integers, as the whole program uses them.
#include <cmath>
#include <cstdint>

namespace lodra {

// Nearest integer, ties to the even neighbour (the default FP rounding mode).
inline int RoundInt(long double v) {
    return static_cast<int>(std::nearbyintl(v));
}

// Drops the fraction toward zero.
inline int TruncInt(long double v) {
    return static_cast<int>(v);
}

}  // namespace lodra
