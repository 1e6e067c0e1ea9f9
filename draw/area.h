#pragma once
// The exact area of a disc in any axis-aligned region, from the area under its upper half
// circle: every shape the rasterizer draws is measured through these.
#include <cstddef>

namespace draw::raster {

// Half the area of the unit disc left of x = t, for t in [-1, 1]:
//     H(t) = integral from -1 to t of sqrt(1 - u^2) du = (t sqrt(1 - t^2) + asin t) / 2 + pi / 4,
// tabulated at kHalfSteps intervals per unit of t and interpolated linearly; the error stays
// below 1e-7 of a unit disc. 0 left of -1, pi / 2 from 1 on.
constexpr int kHalfSteps = 8192;
double HalfArea(double t);
// The table's 2 kHalfSteps + 1 values, for kernels that interpolate it themselves.
const double* HalfAreaValues();

// What an area needs of a horizontal line y = Y of a disc of radius r: the half chord b
// there and F(-b), where F(t) = r^2 H(t / r) is the area under the upper half circle left
// of t.
struct Line {
    double Y, b, Fminusb;
};
Line LineAt(double r, double Y);

// The area of the disc in {x < X, y < Y} from F(Xc), Xc = X clamped to [-r, r], the line
// y = Y and F(b) there.
double QuadrantArea(double Xc, double FXc, const Line& l, double Fb);

// The pixel a coordinate lies in, and the first pixel edge at or after it.
inline int Floor(double v) {
    const int i = static_cast<int>(v);
    return i > v ? i - 1 : i;
}
inline int Ceil(double v) {
    const int i = static_cast<int>(v);
    return i < v ? i + 1 : i;
}

}  // namespace draw::raster
