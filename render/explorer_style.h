#pragma once
// What the explorer's picture takes from the window besides the place it shows.
#include <array>
#include <cstdint>

#include "model/triangle.h"

namespace lodra {

struct ExplorerStyle {
    int modulus = 4;
    std::array<uint32_t, 11> colours{};  // the window's colour slots, 10 the background
    int textMode = 2;                    // as the window's ShowvalMode
    bool outlines = true;
    // The half-width of the drawing area of the explorer's picture, in the window's pixels,
    // which the grey rule of the outlines reads as the window reads its own.
    int32_t wx = 0;
    double ratio = 1;  // device pixels to one of the window's
    bool operator==(const ExplorerStyle&) const = default;
};

// The window's settings and colours, for a picture of half-width wx at a ratio.
ExplorerStyle StyleOf(const LodraState& s, int32_t wx, double ratio);

}  // namespace lodra
