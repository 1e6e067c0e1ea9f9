#include "draw/circle_grid.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace draw::raster {

void CircleGrid::Make(double r, int Q, int size, int origin) {
    g_ = {r, Q, size, origin};
    per_ = (size + Q - 1) / Q + 4;  // with room for reads past a box's last column
    const size_t n = size_t(Q) * per_;
    xc_.resize(n), fx_.resize(n), line_.resize(n), fb_.resize(n), any_.resize(n), full_.resize(n);
    columns_.assign(Q, 0), lines_.assign(Q, 0);
}

CircleGrid::Columns CircleGrid::From(int m) {
    const int step = m % g_.Q;
    if (!columns_[step]) MakeColumns(step);
    const size_t at = size_t(step) * per_ + m / g_.Q;
    return {&xc_[at], &fx_[at]};
}

CircleGrid::Lines CircleGrid::LinesFrom(int n) {
    const int step = n % g_.Q;
    if (!lines_[step]) MakeLines(step);
    const size_t at = size_t(step) * per_ + n / g_.Q;
    return {&line_[at], &fb_[at], &any_[at], &full_[at]};
}

void CircleGrid::MakeColumns(int step) {
    const auto [r, Q, size, origin] = g_;
    double* x = &xc_[size_t(step) * per_];
    double* f = &fx_[size_t(step) * per_];
    int m = step;
    if (const auto columns = ActiveKernels().gridColumns) m = columns(g_, m, x, f);
    for (x += (m - step) / Q, f += (m - step) / Q; m < size; m += Q, ++x, ++f) {
        *x = std::clamp((m - origin) / double(Q), -r, r);
        *f = r * r * HalfArea(*x / r);
    }
    columns_[step] = 1;
}

// A pixel row's widest chord is at its line nearest the centre and its narrowest at the
// farthest, where the lines' half chords are those chords.
void CircleGrid::MakeLines(int step) {
    const auto [r, Q, size, origin] = g_;
    const size_t at = size_t(step) * per_;
    Line* line = &line_[at];
    int count = 0;
    if (const auto lines = ActiveKernels().gridLines) count = lines(g_, step, line, &fb_[at]);
    for (int n = step + count * Q; n < size; n += Q, ++count) {
        line[count] = LineAt(r, (n - origin) / double(Q));
        fb_[at + count] = r * r * HalfArea(line[count].b / r);
    }
    const double mid = std::sqrt(r * r);
    for (int t = 0; t + 1 < count; ++t) {
        const double y0 = line[t].Y, y1 = line[t + 1].Y;
        const bool nearTop = std::fabs(y0) <= std::fabs(y1);
        const double nearY = (y0 <= 0 && y1 >= 0) ? 0.0 : nearTop ? std::fabs(y0) : std::fabs(y1);
        const double farY = std::max(std::fabs(y0), std::fabs(y1));
        any_[at + t] = nearY >= r ? -1.0 : nearY == 0.0 ? mid : line[nearTop ? t : t + 1].b;
        full_[at + t] = farY >= r ? -1.0 : line[nearTop ? t + 1 : t].b;
    }
    lines_[step] = 1;
}

void CircleRows::Start(CircleGrid& g, int n0, int m0, double c, int side) {
    kernels_ = &ActiveKernels();
    span_.resize(side);
    row_ = 0;
    // An empty circle touches no pixel: its areas are all 0.
    empty_ = g.Empty();
    if (empty_) {
        std::fill(span_.begin(), span_.end(), CoverageSpan{});
        stride_ = side + 4, dense_ = false;
        rows_.assign(size_t(2) * stride_, 0.0);
        top_ = rows_.data(), bottom_ = top_ + stride_;
        return;
    }
    columns_ = g.From(m0);
    lines_ = g.LinesFrom(n0);
    int e = 0;
    if (kernels_->rowSpans) e = kernels_->rowSpans(lines_.any, lines_.full, c, side, span_.data());
    for (; e < side; ++e) {
        CoverageSpan& s = span_[e];
        s = {};
        const double any = lines_.any[e], full = lines_.full[e];
        if (any < 0) continue;
        s.any0 = std::max(0, Floor(c - any - 1.0) + 1);
        s.any1 = std::min(side, Ceil(c + any));
        if (full >= 0) s.full0 = Ceil(c - full), s.full1 = Floor(c + full);
    }
    // A small box takes every line's areas at every column at once: that costs less than
    // finding the columns its rows need.
    stride_ = side + 4;
    dense_ = side <= kDenseSide;
    if (!dense_) {
        rows_.resize(size_t(2) * stride_);
        top_ = rows_.data(), bottom_ = top_ + stride_;
        return;
    }
    rows_.resize(size_t(side + 1) * stride_);
    const Cols all{{0, 1}, {side, 0}};
    for (int k = 0; k <= side; ++k) Areas(k, all, &rows_[size_t(k) * stride_]);
}

void CircleRows::Next() {
    const int e = row_++;
    if (empty_) return;
    if (dense_)
        top_ = &rows_[size_t(e) * stride_], bottom_ = top_ + stride_;
    else
        Roll(e);
}

// The next row of a large box: its top line's areas were its upper row's bottom ones.
void CircleRows::Roll(int e) {
    if (e == 0)
        Areas(0, Join(Columns(span_[0]), {}), top_);
    else
        std::swap(top_, bottom_);
    const Cols below = e + 1 < static_cast<int>(span_.size()) ? Columns(span_[e + 1]) : Cols{};
    Areas(e + 1, Join(Columns(span_[e]), below), bottom_);
}

CircleRows::Cols CircleRows::Columns(const CoverageSpan& s) {
    if (s.any0 >= s.any1) return {};
    if (s.full0 < s.full1) return {{s.any0, s.full1}, {s.full0, s.any1}};
    return {{s.any0, s.any0}, {s.any1, s.any1}};
}

// Both rows' columns, the ranges on either side joined when they (almost) meet: the
// columns between cost less than a range of their own.
CircleRows::Cols CircleRows::Join(const Cols& a, const Cols& b) {
    Cols j = b;
    if (a.lo[0] <= a.hi[0] && b.lo[0] <= b.hi[0])
        for (int k = 0; k < 2; ++k)
            j.lo[k] = std::min(a.lo[k], b.lo[k]), j.hi[k] = std::max(a.hi[k], b.hi[k]);
    else if (a.lo[0] <= a.hi[0])
        j = a;
    if (j.lo[0] <= j.hi[0] && j.hi[0] + 8 >= j.lo[1])
        j.hi[0] = std::max(j.hi[0], j.hi[1]), j.lo[1] = 1, j.hi[1] = 0;
    return j;
}

// QuadrantArea at each column of line k.
void CircleRows::Areas(int k, const Cols& c, double* area) const {
    const Line& l = lines_.line[k];
    const LineAreas line{l.b, l.Fminusb, std::fabs(l.Y), lines_.fb[k], l.Y >= 0};
    for (int i = 0; i < 2; ++i)
        if (c.lo[i] <= c.hi[i])
            kernels_->lineAreas(line, columns_.x, columns_.f, c.lo[i], c.hi[i], area);
}

}  // namespace draw::raster
