/*
 * Measures a disc centred on the origin by one tabulated integral, the area under its upper half
 * circle. Quadrant areas are built from that integral and a horizontal line's chord, and a pixel's
 * coverage from four quadrants.
 */
#include "draw/area.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "draw/raster.h"

namespace draw::raster {

namespace {

class HalfAreaTable {
  public:
    HalfAreaTable() {
        for (int i = 0; i <= 2 * kHalfSteps; ++i) {
            const double t = std::clamp(i / double(kHalfSteps) - 1.0, -1.0, 1.0);
            h_[i] = (t * std::sqrt(1.0 - t * t) + std::asin(t)) / 2.0 + M_PI / 4.0;
        }
    }
    double operator()(double t) const {
        // Negated so that NaN gives 0 too.
        if (!(t > -1.0)) return 0.0;
        if (t >= 1.0) return M_PI / 2.0;
        const double pos = (t + 1.0) * kHalfSteps;
        // Just below 1, t + 1 can round to 2, making pos 16384; the cap keeps i + 1 inside the
        // table.
        const int i = std::min(static_cast<int>(pos), 2 * kHalfSteps - 1);
        const double f = pos - i;
        return h_[i] + (h_[i + 1] - h_[i]) * f;
    }
    const double* Values() const { return h_.data(); }

  private:
    std::array<double, 2 * kHalfSteps + 1> h_;
};

const HalfAreaTable& Half() {
    static const HalfAreaTable table;
    return table;
}

}  // namespace

double HalfArea(double t) {
    return Half()(t);
}

const double* HalfAreaValues() {
    return Half().Values();
}

// Needs r > 0. A line missing the disc gets b = 0, which makes the cap zero.
Line LineAt(double r, double Y) {
    const double b = std::sqrt(std::max(0.0, r * r - Y * Y));
    return {Y, b, r * r * HalfArea(-b / r)};
}

// Below the line the disc's vertical chord at u contributes min(Y, s) + s where s > -Y.
double QuadrantArea(double Xc, double FXc, const Line& l, double Fb) {
    double cap = 0.0;
    if (Xc > -l.b) {
        const bool beyond = Xc >= l.b;
        const double m = beyond ? l.b : Xc;
        cap = (beyond ? Fb : FXc) - l.Fminusb - std::fabs(l.Y) * (m + l.b);
    }
    // With r = 1 and Xc = Y = 0, cap is pi / 4 and the result pi / 2 - pi / 4, a quarter disc.
    return l.Y >= 0 ? 2.0 * FXc - cap : cap;
}

double DiscQuadrantArea(double r, double X, double Y) {
    if (!(r > 0)) return 0.0;
    const Line l = LineAt(r, Y);
    const double Xc = std::clamp(X, -r, r);
    return QuadrantArea(Xc, r * r * HalfArea(Xc / r), l, r * r * HalfArea(l.b / r));
}

double PixelCoverage(double r, double x, double y) {
    // The corner quadrant is subtracted twice, so it is added back.
    const double a = DiscQuadrantArea(r, x + 1, y + 1) - DiscQuadrantArea(r, x, y + 1) -
                     DiscQuadrantArea(r, x + 1, y) + DiscQuadrantArea(r, x, y);
    return std::clamp(a, 0.0, 1.0);
}

}  // namespace draw::raster
