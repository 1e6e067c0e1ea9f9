/*
 * Keeps the view as a zoom level and a whole-pixel offset on that level's lattice. In (v, u), v
 * counts rows and u counts diameters from the triangle's axis, so cell (n, r) lies at v = n, u = r
 * - n / 2. Moves that change the level follow one order: read the point to hold with At, change
 * the steps with SetLevel, then put the point back with Place. Clamp comes last in most of them,
 * once the row count is settled, since its bounds depend on it.
 */
#include "ui/explorer_view.h"

#include <algorithm>
#include <cmath>

#include "model/drawing_area.h"
#include "render/explorer_fixed.h"

namespace lodra {

namespace {

using Real = long double;

// A cell's radius in rows: half a diameter, and rows lie sqrt(3) / 2 diameters apart.
const Real kRadiusRows = 1.0L / std::sqrt(3.0L);
const Real kRowsPerDiameter = 2.0L / std::sqrt(3.0L);
// The window's cell radius is wx / N x 0.97 for N rows.
constexpr Real kWindowFill = 0.97L;
constexpr uint64_t kAllRows = kLastRow + 1;

Fixed ToFixedReal(Real v) {
    return static_cast<Fixed>(std::nearbyintl(v));
}

}  // namespace

int ViewPort::DeviceWidth() const {
    return std::max(1, static_cast<int>(std::lround(width * ratio)));
}

int ViewPort::DeviceHeight() const {
    return std::max(1, static_cast<int>(std::lround(height * ratio)));
}

// The step is the fixed-point length of one device pixel, so it shrinks as cells grow. With wx =
// 400, 97 rows and ratio 1, a cell is 2 x 0.97 x 400 / 97 = 8 pixels across and the step is 1/8 of
// a diameter.
Fixed HomeStep(const ViewPort& port, uint64_t rows) {
    const DrawingArea area = DrawingAreaOf(port.width, port.height);
    const Real diameter = 2 * kWindowFill * std::max(area.wx, 1) / Real(rows) * port.ratio;
    return ToFixedReal(AsReal(kFixedOne) / diameter);
}

ExplorerView::ExplorerView(ViewPort port, uint64_t rows)
    : port_(port), rows_(std::clamp<uint64_t>(rows, 1, kAllRows)) {
    Home();
}

double ExplorerView::CellPixels() const {
    return static_cast<double>(AsReal(kFixedOne) / AsReal(stepU_));
}

PixelGrid ExplorerView::Grid() const {
    return {top_ * stepV_, left_ * stepU_,      stepV_,
            stepU_,        port_.DeviceWidth(), port_.DeviceHeight()};
}

// The large part, offset times step, is an integer product; only the small distance within the
// view goes through floating point, so far rows lose no precision.
ExplorerView::Point ExplorerView::At(double x, double y) const {
    return {top_ * stepV_ + ToFixedReal(Real(y) * AsReal(stepV_)),
            left_ * stepU_ + ToFixedReal(Real(x) * AsReal(stepU_))};
}

// Sixteen levels up halve the step and sixteen down double it. The floor of 1 keeps the step from
// rounding to zero, as Place divides by it.
Fixed ExplorerView::StepOf(int level) const {
    return std::max<Fixed>(
        1, ToFixedReal(AsReal(base_) * std::exp2l(-Real(level) / kLevelsPerOctave)));
}

// The first level at which one cell spans the picture's shorter side: a base step of 1/8 and a
// side of 512 give 16 x log2(64) = 96.
int ExplorerView::MostIn() const {
    const int fill = std::min(port_.DeviceWidth(), port_.DeviceHeight());
    return static_cast<int>(
        std::ceil(kLevelsPerOctave * std::log2l(AsReal(base_) * fill / AsReal(kFixedOne))));
}

int ExplorerView::MostOut() const {
    const Real all = AsReal(HomeStep(port_, kAllRows));
    return static_cast<int>(std::floor(kLevelsPerOctave * std::log2l(AsReal(base_) / all)));
}

void ExplorerView::SetLevel(int level) {
    // Level 0, where the last Home put the view, stays within reach.
    level_ = std::clamp(level, std::min(MostOut(), 0), std::max(MostIn(), 0));
    // Only the steps change here. left_ and top_ still count pixels of the old level, so the
    // caller has to Place the view afterwards.
    stepU_ = StepOf(level_);
    stepV_ = ToFixedReal(AsReal(stepU_) * kRowsPerDiameter);
}

void ExplorerView::Place(Fixed v, Fixed u, double x, double y) {
    left_ = RoundDiv(u - ToFixedReal(Real(x) * AsReal(stepU_)), stepU_);
    top_ = RoundDiv(v - ToFixedReal(Real(y) * AsReal(stepV_)), stepV_);
}

void ExplorerView::Clamp() {
    const double cx = port_.DeviceWidth() / 2.0, cy = port_.DeviceHeight() / 2.0;
    const Point c = At(cx, cy);
    const Fixed last = ToFixed(static_cast<int64_t>(rows_ - 1));
    const Fixed halfWidth = last / 2 + kFixedOne / 2;
    const Fixed v = std::clamp<Fixed>(c.v, 0, last);
    const Fixed u = std::clamp<Fixed>(c.u, -halfWidth, halfWidth);
    if (v != c.v || u != c.u) Place(v, u, cx, cy);
}

void ExplorerView::GrowToBottom() {
    const Fixed bottom = std::min<Fixed>(At(0, port_.DeviceHeight()).v, ToFixed(kAllRows));
    // A row counts once its circles end above the edge. With the bottom at v = 7.2, reach is about
    // 6.62, so row 6 is the last and 7 rows fit. Rows are added here, never taken away.
    const Fixed reach = bottom - ToFixedReal(kRadiusRows * AsReal(kFixedOne));
    if (reach < 0) return;
    const uint64_t fit = static_cast<uint64_t>(FloorOf(reach)) + 1;
    rows_ = std::clamp<uint64_t>(fit, rows_, kAllRows);
}

void ExplorerView::Resize(ViewPort port) {
    // Read before port_ changes, as At works with the present steps. Going from ratio 1 to 2
    // halves base_, so a cell takes twice the device pixels.
    const Point c = At(port_.DeviceWidth() / 2.0, port_.DeviceHeight() / 2.0);
    // Cells keep their size in the window's pixels at another ratio.
    if (port.ratio != port_.ratio) base_ = ToFixedReal(AsReal(base_) * port_.ratio / port.ratio);
    port_ = port;
    SetLevel(level_);
    Place(c.v, c.u, port_.DeviceWidth() / 2.0, port_.DeviceHeight() / 2.0);
    Clamp();
}

void ExplorerView::Home() {
    base_ = HomeStep(port_, rows_);
    SetLevel(0);
    PlaceRows();
}

void ExplorerView::PlaceRows() {
    // The middle row halfway down the drawing area, the axis at the picture's centre.
    const DrawingArea area = DrawingAreaOf(port_.width, port_.height);
    const Fixed middle = ToFixed(static_cast<int64_t>(rows_ - 1)) / 2;
    Place(middle, 0, area.cx * port_.ratio, area.wy * port_.ratio);
}

void ExplorerView::Pan(int64_t dx, int64_t dy) {
    left_ -= dx;
    top_ -= dy;
    Clamp();
}

bool ExplorerView::Zoom(int levels, double x, double y) {
    const int before = level_;
    const Point p = At(x, y);
    SetLevel(level_ + levels);
    if (level_ == before) return false;
    if (levels < 0 && level_ == std::min(MostOut(), 0)) {
        // The farthest out shows every row, wherever the pointer is.
        rows_ = kAllRows;
        PlaceRows();
        return true;
    }
    Place(p.v, p.u, x, y);
    if (levels < 0) GrowToBottom();
    Clamp();
    return true;
}

bool ExplorerView::ZoomBy(double factor, double x, double y) {
    // Written so that NaN is turned away too. A factor of 1.1 gives 16 x 0.1375 = 2.2, so 2
    // levels; 1.02 rounds to none and returns false.
    if (!(factor > 0) || !std::isfinite(factor)) return false;
    const int levels = static_cast<int>(std::lround(kLevelsPerOctave * std::log2(factor)));
    return levels != 0 && Zoom(levels, x, y);
}

void ExplorerView::GoTo(ExplorerCell cell) {
    const Real diameter = kGoToCellPixels * port_.ratio;
    SetLevel(static_cast<int>(
        std::lround(kLevelsPerOctave * std::log2l(AsReal(base_) * diameter / AsReal(kFixedOne)))));
    rows_ = std::clamp<uint64_t>(cell.n + 1, rows_, kAllRows);
    const Fixed n = ToFixed(static_cast<int64_t>(cell.n));
    const Fixed u = ToFixed(static_cast<int64_t>(cell.r)) - n / 2;
    Place(n, u, port_.DeviceWidth() / 2.0, port_.DeviceHeight() / 2.0);
    GrowToBottom();
    Clamp();
}

std::optional<ExplorerCell> ExplorerView::CellAt(double x, double y) const {
    constexpr double kLeastRadius = 2;  // in the window's pixels
    if (CellPixels() / 2 / port_.ratio < kLeastRadius) return std::nullopt;
    const Point p = At(x, y);
    // Circles of neighbouring rows overlap in height, so the point may belong to the row above or
    // below it. In each, the nearest r is tried, and dv is turned from rows into diameters so that
    // the test against a radius of 1/2, squared, is round.
    const int64_t above = FloorOf(p.v);
    for (int64_t n = above; n <= above + 1; ++n) {
        if (n < 0 || static_cast<uint64_t>(n) >= rows_) continue;
        const Fixed half = ToFixed(n) / 2;
        const Fixed r = RoundDiv(p.u + half, kFixedOne);
        if (r < 0 || r > n) continue;
        const Real du = AsReal(p.u - (r * kFixedOne - half)) / AsReal(kFixedOne);
        const Real dv = AsReal(p.v - ToFixed(n)) / AsReal(kFixedOne) / kRowsPerDiameter;
        if (du * du + dv * dv < 0.25L)
            return ExplorerCell{static_cast<uint64_t>(n), static_cast<uint64_t>(r)};
    }
    return std::nullopt;
}

}  // namespace lodra
