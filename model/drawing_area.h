#pragma once
// The drawing area of a picture: its centre and the half-sizes of the largest box of
// aspect 2 : sqrt(3) about that centre, which the triangle is laid out in. Plain C++.
#include <cstdint>

namespace lodra {

struct DrawingArea {
    int32_t cx, cy;  // the picture's centre, halves rounded down
    int32_t wx, wy;  // half the box's width and height
    float wd;        // the box's width over its height, 2 / sqrt(3) as a float
};

// For a picture of width x height pixels; a box as tall as the picture when the picture is
// wider than the aspect, as wide as it otherwise.
DrawingArea DrawingAreaOf(int width, int height);

}  // namespace lodra
