/*
 * Shrinks whichever half-size of the picture the aspect makes too long and keeps the other: 400 x
 * 300 keeps wy = 150 and gets wx = 173.
 */
#include "model/drawing_area.h"

#include <cmath>

#include "model/rounding.h"

namespace lodra {

DrawingArea DrawingAreaOf(int width, int height) {
    DrawingArea a{};
    a.cx = width / 2;
    a.cy = height / 2;
    a.wx = a.cx;
    a.wy = a.cy;
    a.wd = static_cast<float>(2.0 / std::sqrt(3.0));
    if (height >= width / static_cast<double>(a.wd))
        a.wy = RoundInt(a.wx / static_cast<double>(a.wd));
    else
        a.wx = RoundInt(a.wy * static_cast<double>(a.wd));
    return a;
}

}  // namespace lodra
