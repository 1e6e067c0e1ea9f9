#include "draw/direct_circle.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "draw/area.h"
#include "draw/kernels.h"
#include "draw/pixel.h"

namespace draw::raster {

namespace {

inline uint32_t Weight(double coverage) {
    return static_cast<uint32_t>(std::clamp(coverage, 0.0, 1.0) * 256.0 + 0.5);
}

// The lines y = cy + k - frac(cy) .. of one disc, from its top pixel row to its bottom
// one: every cell of a row of cells shares them, so they are kept for the last centre
// lines and radii.
struct DiscLines {
    double r = -1, cy = 0;
    int j0 = 0;
    std::vector<Line> lines;
    std::vector<double> Fb;
    unsigned long long used = 0;
};

// A ring holds the lines of both its circles at once: a miss replaces the least recently
// used entry, never the one returned last.
const DiscLines& LinesFor(double r, double cy) {
    static std::array<DiscLines, 4> cache;
    static unsigned long long clock = 0;
    ++clock;
    for (DiscLines& d : cache)
        if (d.r == r && d.cy == cy) {
            d.used = clock;
            return d;
        }
    DiscLines& d =
        *std::min_element(cache.begin(), cache.end(),
                          [](const DiscLines& a, const DiscLines& b) { return a.used < b.used; });
    d.used = clock;
    d.r = r, d.cy = cy;
    d.j0 = static_cast<int>(std::floor(cy - r));
    const int j1 = static_cast<int>(std::ceil(cy + r));
    d.lines.resize(j1 - d.j0 + 1);
    d.Fb.resize(d.lines.size());
    for (size_t k = 0; k < d.lines.size(); ++k) {
        d.lines[k] = LineAt(r, d.j0 + double(k) - cy);
        d.Fb[k] = r * r * HalfArea(d.lines[k].b / r);
    }
    return d;
}

// The area of a disc inside one pixel row and left of x, from the row's two lines;
// a pixel's coverage is the difference at its two sides, and neighbours share a side.
class RowArea {
  public:
    RowArea(double r, const DiscLines& d, int j)
        : r_(r),
          top_(d.lines[j - d.j0]),
          bottom_(d.lines[j - d.j0 + 1]),
          ftop_(d.Fb[j - d.j0]),
          fbottom_(d.Fb[j - d.j0 + 1]) {}
    double LeftOf(double x) const {
        const double xc = std::clamp(x, -r_, r_);
        const double f = r_ * r_ * HalfArea(xc / r_);
        return QuadrantArea(xc, f, bottom_, fbottom_) - QuadrantArea(xc, f, top_, ftop_);
    }
    // Coverage of the pixel [x0, x0 + 1), reusing the last side computed.
    double Pixel(double x0) {
        const double left = x0 == lastX_ ? lastArea_ : LeftOf(x0);
        lastX_ = x0 + 1.0;
        lastArea_ = LeftOf(lastX_);
        return std::clamp(lastArea_ - left, 0.0, 1.0);
    }

  private:
    double r_;
    const Line &top_, &bottom_;
    double ftop_, fbottom_;
    double lastX_ = std::nan(""), lastArea_ = 0;
};

// Pixel columns [first, last) wholly within the half width w of the centre line at cx,
// or touching it (reach).
struct Columns {
    int first, last;
};
Columns Within(double cx, double w) {
    if (!(w > 0)) return {0, 0};
    return {static_cast<int>(std::ceil(cx - w)), static_cast<int>(std::floor(cx + w))};
}
Columns Touching(double cx, double w) {
    if (!(w > 0)) return {0, 0};
    return {static_cast<int>(std::floor(cx - w)), static_cast<int>(std::ceil(cx + w))};
}

// What one ring draws in one clip, worked out once: each pixel row's pieces left to right,
// runs wholly inside and pixels on an edge with their weights. A picture of a few large
// cells draws the same rings at every redraw, and measuring their edges cost more than
// blending them.
struct DirectPlan {
    double cx = 0, cy = 0, rin = 0, rout = -1;
    Rect area;  // the clip
    struct Piece {
        int x0, x1;
        int weights;  // the first pixel's in `weight`, or -1 for a run in the colour
    };
    int j0 = 0;
    std::vector<int> rowPieces;  // row j0 + k's first piece, and past the last row its end
    std::vector<Piece> pieces;
    std::vector<uint16_t> weight;
    unsigned long long used = 0;
    bool Is(double x, double y, double in, double out, const Rect& a) const {
        return cx == x && cy == y && rin == in && rout == out && area.left == a.left &&
               area.top == a.top && area.right == a.right && area.bottom == a.bottom;
    }
};

void MakePlan(DirectPlan& p, const Rect& clip, double cx, double cy, double rin, double rout) {
    p.cx = cx, p.cy = cy, p.rin = rin, p.rout = rout, p.area = clip;
    p.pieces.clear();
    p.weight.clear();
    p.rowPieces.clear();
    const int j0 = std::max(clip.top, static_cast<int>(std::floor(cy - rout)));
    const int j1 = std::max(j0, std::min(clip.bottom, static_cast<int>(std::ceil(cy + rout))));
    p.j0 = j0;
    const double ro2 = rout * rout, ri2 = rin > 0 ? rin * rin : 0.0;
    const DiscLines& outerLines = LinesFor(rout, cy);
    const DiscLines* innerLines = rin > 0 ? &LinesFor(rin, cy) : nullptr;
    // Pixels on an edge join the piece of weights before them when they touch it.
    size_t rowStart = 0;
    const auto edge = [&](int x, uint32_t a) {
        if (!a) return;
        if (p.pieces.size() == rowStart || p.pieces.back().weights < 0 || p.pieces.back().x1 != x)
            p.pieces.push_back({x, x, static_cast<int>(p.weight.size())});
        p.weight.push_back(static_cast<uint16_t>(a));
        ++p.pieces.back().x1;
    };
    for (int j = j0; j < j1; ++j) {
        rowStart = p.pieces.size();
        p.rowPieces.push_back(static_cast<int>(rowStart));
        const double y0 = j - cy, y1 = y0 + 1.0;
        const double nearY = (y0 <= 0 && y1 >= 0) ? 0.0 : std::min(std::fabs(y0), std::fabs(y1));
        const double farY = std::max(std::fabs(y0), std::fabs(y1));
        if (nearY >= rout) continue;
        // Along the row: pixels touching the outer circle, those wholly inside it, those
        // touching the hole and those wholly in the hole.
        const Columns any = Touching(cx, std::sqrt(ro2 - nearY * nearY));
        const Columns full = Within(cx, farY < rout ? std::sqrt(ro2 - farY * farY) : 0.0);
        const Columns holeAny = Touching(cx, nearY < rin ? std::sqrt(ri2 - nearY * nearY) : 0.0);
        const Columns hole = Within(cx, farY < rin ? std::sqrt(ri2 - farY * farY) : 0.0);
        RowArea outer(rout, outerLines, j);
        std::optional<RowArea> inner;
        if (nearY < rin) inner.emplace(rin, *innerLines, j);
        const int i1 = std::min(clip.right, any.last);
        for (int i = std::max(clip.left, any.first); i < i1;) {
            if (i >= hole.first && i < hole.last) {
                i = hole.last;
                continue;
            }
            const bool inFull = i >= full.first && i < full.last;
            const bool nearHole = i >= holeAny.first && i < holeAny.last;
            if (inFull && !nearHole) {
                int end = std::min(full.last, i1);
                if (holeAny.first > i) end = std::min(end, holeAny.first);
                p.pieces.push_back({i, end, -1});
                i = end;
                continue;
            }
            const double x0 = i - cx;
            double c = inFull ? 1.0 : outer.Pixel(x0);
            if (nearHole) c -= inner->Pixel(x0);
            edge(i, Weight(c));
            ++i;
        }
    }
    p.rowPieces.push_back(static_cast<int>(p.pieces.size()));
}

// The plans of the last rings drawn; a miss replaces the least recently used.
const DirectPlan& PlanFor(const Rect& clip, double cx, double cy, double rin, double rout) {
    static std::array<DirectPlan, 16> cache;
    static unsigned long long clock = 0;
    ++clock;
    for (DirectPlan& p : cache)
        if (p.Is(cx, cy, rin, rout, clip)) {
            p.used = clock;
            return p;
        }
    DirectPlan& p =
        *std::min_element(cache.begin(), cache.end(),
                          [](const DirectPlan& a, const DirectPlan& b) { return a.used < b.used; });
    p.used = clock;
    MakePlan(p, clip, cx, cy, rin, rout);
    return p;
}

void DrawPlan(const Surface& s, const Rect& clip, double cx, double cy, double rin, double rout,
              uint32_t colour, bool edges) {
    const DirectPlan& p = PlanFor(clip, cx, cy, rin, rout);
    // Long runs, the inside of a large disc, go to the set's fill, whose vectors are wider.
    constexpr int kLongRun = 32;
    const Kernels& kernels = ActiveKernels();
    const int rows = static_cast<int>(p.rowPieces.size()) - 1;
    for (int k = 0; k < rows; ++k) {
        const int y = p.j0 + k;
        uint32_t* row = s.bits + size_t(y) * s.stride;
        for (int i = p.rowPieces[k]; i < p.rowPieces[k + 1]; ++i) {
            const DirectPlan::Piece& piece = p.pieces[i];
            if (piece.weights < 0) {
                if (piece.x1 - piece.x0 >= kLongRun)
                    kernels.fillRows(s, {piece.x0, y, piece.x1, y + 1}, colour);
                else
                    std::fill(row + piece.x0, row + piece.x1, colour);
                continue;
            }
            if (!edges) continue;
            const uint16_t* w = p.weight.data() + piece.weights;
            for (int x = piece.x0; x < piece.x1; ++x, ++w)
                row[x] = *w == 256 ? colour : Blend(row[x], colour, *w);
        }
    }
}

}  // namespace

void DrawDirect(const Surface& s, const Rect& clip, double cx, double cy, double rin, double rout,
                uint32_t colour) {
    DrawPlan(s, clip, cx, cy, rin, rout, colour, true);
}

void DrawDirectInside(const Surface& s, const Rect& clip, double cx, double cy, double rin,
                      double rout, uint32_t colour) {
    DrawPlan(s, clip, cx, cy, rin, rout, colour, false);
}

}  // namespace draw::raster
