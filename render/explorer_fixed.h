#pragma once
// Division of the explorer's fixed-point numbers (model/explorer_grid.h), rounded the ways
// its lattices need.
#include "model/explorer_grid.h"

namespace lodra {

// a / b towards minus infinity, up, and to the nearest integer (halves up), for b > 0.
constexpr Fixed FloorDiv(Fixed a, Fixed b) {
    const Fixed q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}
constexpr Fixed CeilDiv(Fixed a, Fixed b) {
    return -FloorDiv(-a, b);
}
constexpr Fixed RoundDiv(Fixed a, Fixed b) {
    return FloorDiv(a + b / 2, b);
}

// In a long double, whose 64 bits of mantissa hold any step and any offset within a view
// far below a pixel.
inline long double AsReal(Fixed f) {
    return static_cast<long double>(f);
}

}  // namespace lodra
