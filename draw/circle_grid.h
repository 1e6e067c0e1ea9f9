#pragma once
// The coverage of one circle in the pixels of a cell's box, for a centre on a grid of 1/Q
// pixel. A box takes every Q-th column and line of the grid, so those are kept by their step
// (m mod Q), and a step's are made when a box first needs them: a picture reaches a few.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "draw/area.h"
#include "draw/kernels.h"

namespace draw::raster {

class CircleGrid {
  public:
    // A circle of radius 0: the disc of a cell without one, or the ring of a disc alone.
    bool Empty() const { return !(g_.r > 0); }
    void Make(double r, int Q, int size, int origin);
    // Columns m, m + Q, ..: x clamped to [-r, r] and F there.
    struct Columns {
        const double *x, *f;
    };
    Columns From(int m);
    // Lines n, n + Q, .. with F(b) of each, and the half chords of the pixel rows between
    // them: the widest any (-1 for none) and that of the part wholly inside, full.
    struct Lines {
        const Line* line;
        const double *fb, *any, *full;
    };
    Lines LinesFrom(int n);

  private:
    void MakeColumns(int step);
    void MakeLines(int step);
    GridCircle g_{0, 1, 0, 0};
    int per_ = 0;
    std::vector<double> xc_, fx_;
    std::vector<Line> line_;
    std::vector<double> fb_, any_, full_;
    std::vector<uint8_t> columns_, lines_;  // per step: whether its entries are there
};

// One circle's coverages in the pixel rows of a box whose pixel d has its left side at column
// m0 + d Q and whose row e has its top at line n0 + e Q, a row at a time from the top. Only
// the pixels on the circle's edge are measured, and each line's areas only at the columns
// that its two rows need.
class CircleRows {
  public:
    void Start(CircleGrid& g, int n0, int m0, double c, int side);
    // The areas at the lines of the next row.
    void Next();
    const CoverageSpan& Row() const { return span_[row_ - 1]; }
    RowCoverage Coverage() const { return {span_[row_ - 1], top_, bottom_}; }

  private:
    // The columns a row needs, as one or two ranges [lo, hi].
    struct Cols {
        int lo[2] = {0, 0}, hi[2] = {-1, -1};
    };
    static Cols Columns(const CoverageSpan& s);
    static Cols Join(const Cols& a, const Cols& b);
    void Roll(int e);
    void Areas(int k, const Cols& c, double* area) const;

    const Kernels* kernels_ = nullptr;
    CircleGrid::Columns columns_{};
    CircleGrid::Lines lines_{};
    static constexpr int kDenseSide = 32;
    std::vector<double> rows_;  // the areas of the current two lines, or of all of them
    double *top_ = nullptr, *bottom_ = nullptr;
    int stride_ = 0;
    bool dense_ = false, empty_ = false;
    std::vector<CoverageSpan> span_;
    int row_ = 0;
};

}  // namespace draw::raster
