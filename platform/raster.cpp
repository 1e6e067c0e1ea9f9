#include "platform/raster.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <type_traits>
#include <vector>

namespace vcl::raster {

namespace {

// Half the area of the unit disc left of x = t, for t in [-1, 1]:
//     H(t) = integral from -1 to t of sqrt(1 - u^2) du = (t sqrt(1 - t^2) + asin t) / 2 + pi / 4,
// tabulated and interpolated linearly; the error stays below 1e-7 of a unit disc.
constexpr int kHalfSteps = 8192;  // intervals per unit of t
class HalfAreaTable {
  public:
    HalfAreaTable() {
        for (int i = 0; i <= 2 * kHalfSteps; ++i) {
            const double t = std::clamp(i / double(kHalfSteps) - 1.0, -1.0, 1.0);
            h_[i] = (t * std::sqrt(1.0 - t * t) + std::asin(t)) / 2.0 + M_PI / 4.0;
        }
    }
    double operator()(double t) const {
        if (!(t > -1.0)) return 0.0;
        if (t >= 1.0) return M_PI / 2.0;
        const double pos = (t + 1.0) * kHalfSteps;
        const int i = std::min(static_cast<int>(pos), 2 * kHalfSteps - 1);
        const double f = pos - i;
        return h_[i] + (h_[i + 1] - h_[i]) * f;
    }

  private:
    std::array<double, 2 * kHalfSteps + 1> h_;
};

const HalfAreaTable& Half() {
    static const HalfAreaTable table;
    return table;
}

// What DiscQuadrantArea needs of a horizontal line y = Y: the half chord b there and
// F(-b), where F(t) = r^2 H(t / r) is the area under the upper half circle left of t.
struct Line {
    double Y, b, Fminusb;
};
Line LineAt(double r, double Y) {
    const double b = std::sqrt(std::max(0.0, r * r - Y * Y));
    return {Y, b, r * r * Half()(-b / r)};
}

// The quadrant area from F(Xc), Xc = X clamped to [-r, r], and the line's data:
// below the line the disc's vertical chord at u contributes min(Y, s) + s where s > -Y.
double QuadrantArea(double Xc, double FXc, const Line& l, double Fb) {
    double cap = 0.0;
    if (Xc > -l.b) {
        const bool beyond = Xc >= l.b;
        const double m = beyond ? l.b : Xc;
        cap = (beyond ? Fb : FXc) - l.Fminusb - std::fabs(l.Y) * (m + l.b);
    }
    return l.Y >= 0 ? 2.0 * FXc - cap : cap;
}

inline uint32_t Blend(uint32_t d, uint32_t c, uint32_t a) {
    const uint32_t na = 256 - a;
    const uint32_t rb = (((d & 0xFF00FFu) * na + (c & 0xFF00FFu) * a + 0x800080u) >> 8) & 0xFF00FFu;
    const uint32_t g = (((d & 0x00FF00u) * na + (c & 0x00FF00u) * a + 0x008000u) >> 8) & 0x00FF00u;
    return 0xFF000000u | rb | g;
}

inline uint32_t Weight(double coverage) {
    return static_cast<uint32_t>(std::clamp(coverage, 0.0, 1.0) * 256.0 + 0.5);
}

// Coverages of a small ring for every centre snapped to 1/steps of a pixel. For the centre
// (ix + qx / steps, iy + qy / steps), box[qy * steps + qx] is the smallest rectangle of
// pixels it covers at all, from (ix - reach + d0, iy - reach + e0), and its w x h blend
// weights (0 .. 256) lie row after row at weight[offset].
struct Stamp {
    struct Box {
        uint32_t offset;
        uint8_t d0, e0, w, h;
    };
    double rin = -1, rout = -1;
    int steps = 0, reach = 0, side = 0;
    std::vector<Box> box;
    std::vector<uint16_t> weight;
};

// Finer steps for smaller rings, where a snapped centre moves a larger share of the
// coverage; the tables stay below two million entries.
int StepsFor(double rout) {
    return rout <= 1.5 ? 256 : rout <= 3.0 ? 128 : 32;
}

// Quadrant areas of a disc at the corners of the pixels of a stamp, one centre row qy at a
// time: row k holds the corners at y = k - reach - qy / Q, entry m those at
// x = (m - origin) / Q, so that pixel d of centre qx has its left corners at
// m = (d - reach) Q - qx + origin. A whole picture's corners would take tens of megabytes.
class Corners {
  public:
    Corners(double r, int Q, int size, int origin, int side)
        : r_(r),
          Q_(Q),
          size_(size),
          side_(side),
          xc_(size),
          fx_(size),
          rows_(size_t(side + 1) * size) {
        for (int m = 0; m < size; ++m) {
            xc_[m] = std::clamp((m - origin) / double(Q), -r, r);
            fx_[m] = r * r * Half()(xc_[m] / r);
            if (xc_[m] > -r && first_ == size) first_ = m;
            if (xc_[m] < r) last_ = m + 1;
        }
    }
    // Left of the disc every area is 0 and right of it each row keeps its value, so only
    // the columns across the disc are computed.
    void ForCentreRow(int qy, int reach) {
        for (int k = 0; k <= side_; ++k) {
            const Line l = LineAt(r_, k - reach - qy / double(Q_));
            const double Fb = r_ * r_ * Half()(l.b / r_);
            double* row = &rows_[size_t(k) * size_];
            std::fill(row, row + first_, 0.0);
            for (int m = first_; m < last_; ++m) row[m] = QuadrantArea(xc_[m], fx_[m], l, Fb);
            const double right = last_ < size_ ? QuadrantArea(r_, fx_[size_ - 1], l, Fb) : 0.0;
            std::fill(row + last_, row + size_, right);
        }
    }
    // Area of the disc in the pixel whose top-left corner is (m, k).
    double Pixel(int m, int k) const {
        const double* top = &rows_[size_t(k) * size_];
        const double* bottom = top + size_;
        return bottom[m + Q_] - bottom[m] - top[m + Q_] + top[m];
    }

  private:
    double r_;
    int Q_, size_, side_;
    int first_ = size_, last_ = 0;  // the columns with -r < x < r
    std::vector<double> xc_, fx_, rows_;
};

void BuildStamp(Stamp& st, double rin, double rout) {
    const int Q = StepsFor(rout);
    st.rin = rin, st.rout = rout, st.steps = Q;
    st.reach = static_cast<int>(std::ceil(rout));
    st.side = 2 * st.reach + 1;
    const int side = st.side, reach = st.reach;
    const int origin = (reach + 1) * Q, size = (2 * reach + 2) * Q + 1;
    Corners outer(rout, Q, size, origin, side);
    std::optional<Corners> inner;
    if (rin > 0) inner.emplace(rin, Q, size, origin, side);
    // Pixels farther from the centre's pixel than this cannot touch the hole.
    const int innerReach = static_cast<int>(std::ceil(rin)) + 1;
    const size_t centres = size_t(Q) * Q;
    st.box.assign(centres, Stamp::Box{});
    st.weight.clear();
    st.weight.reserve(centres * side * side);
    std::vector<uint16_t> full(size_t(side) * side);
    for (int qy = 0; qy < Q; ++qy) {
        outer.ForCentreRow(qy, reach);
        if (inner) inner->ForCentreRow(qy, reach);
        for (int qx = 0; qx < Q; ++qx) {
            int d0 = side, d1 = 0, e0 = side, e1 = 0;
            for (int e = 0; e < side; ++e)
                for (int d = 0; d < side; ++d) {
                    const int m = (d - reach) * Q - qx + origin;
                    double c = outer.Pixel(m, e);
                    if (inner && std::abs(d - reach) <= innerReach &&
                        std::abs(e - reach) <= innerReach)
                        c -= inner->Pixel(m, e);
                    const auto a = static_cast<uint16_t>(std::clamp(c, 0.0, 1.0) * 256.0 + 0.5);
                    full[size_t(e) * side + d] = a;
                    if (a) {
                        d0 = std::min(d0, d), d1 = std::max(d1, d + 1);
                        e0 = std::min(e0, e), e1 = std::max(e1, e + 1);
                    }
                }
            Stamp::Box& b = st.box[size_t(qy) * Q + qx];
            if (d0 >= d1) continue;
            b = {static_cast<uint32_t>(st.weight.size()), static_cast<uint8_t>(d0),
                 static_cast<uint8_t>(e0), static_cast<uint8_t>(d1 - d0),
                 static_cast<uint8_t>(e1 - e0)};
            for (int e = e0; e < e1; ++e)
                st.weight.insert(st.weight.end(), &full[size_t(e) * side + d0],
                                 &full[size_t(e) * side + d1]);
        }
    }
    st.weight.shrink_to_fit();
}

// The stamps of the current pictures: a fill and a ring per picture, one picture at a
// time in practice. The last one found is tried first; a miss rebuilds the oldest other
// than the last one found, so that the two of one cell stay valid together.
// Counts the stamps built, so that a pointer kept to a stamp can be checked.
unsigned stampsBuilt = 0;

const Stamp& StampFor(double rin, double rout) {
    static std::array<Stamp, 4> cache;
    static size_t next = 0, last = 0;
    if (cache[last].rin == rin && cache[last].rout == rout) return cache[last];
    for (size_t i = 0; i < cache.size(); ++i)
        if (cache[i].rin == rin && cache[i].rout == rout) return cache[last = i];
    if (next == last) next = (next + 1) % cache.size();
    last = next;
    next = (next + 1) % cache.size();
    BuildStamp(cache[last], rin, rout);
    ++stampsBuilt;
    return cache[last];
}

inline int Floor(double v) {
    const int i = static_cast<int>(v);
    return i > v ? i - 1 : i;
}

// A centre snapped to the stamp's steps: the pixel it lies in and its step there.
struct Snapped {
    int ix, iy;
    size_t centre;
};
Snapped Snap(int Q, double cx, double cy) {
    int ix = Floor(cx), iy = Floor(cy);
    int qx = static_cast<int>((cx - ix) * Q + 0.5), qy = static_cast<int>((cy - iy) * Q + 0.5);
    if (qx == Q) qx = 0, ++ix;
    if (qy == Q) qy = 0, ++iy;
    return {ix, iy, size_t(qy) * Q + qx};
}

void DrawStamp(const Surface& s, const QRect& clip, const Stamp& st, const Snapped& at,
               uint32_t colour) {
    // Locals, so that the pixel stores (which may alias bytes and ints) force no reloads.
    const Stamp::Box b = st.box[at.centre];
    const int w = b.w, h = b.h, stride = s.stride;
    const int x0 = at.ix - st.reach + b.d0, y0 = at.iy - st.reach + b.e0;
    const uint16_t* weight = st.weight.data() + b.offset;
    if (x0 >= clip.left() && y0 >= clip.top() && x0 + w <= clip.right() + 1 &&
        y0 + h <= clip.bottom() + 1) {
        uint32_t* p = s.bits + size_t(y0) * stride + x0;
        // Small boxes, the common case, with their rows unrolled.
        auto rows = [&](auto width) {
            for (int e = 0; e < h; ++e, p += stride, weight += width)
                for (int d = 0; d < width; ++d) p[d] = Blend(p[d], colour, weight[d]);
        };
        switch (w) {
            case 1:
                rows(std::integral_constant<int, 1>());
                break;
            case 2:
                rows(std::integral_constant<int, 2>());
                break;
            case 3:
                rows(std::integral_constant<int, 3>());
                break;
            case 4:
                rows(std::integral_constant<int, 4>());
                break;
            default:
                rows(w);
        }
        return;
    }
    for (int e = 0; e < h; ++e, weight += w) {
        const int y = y0 + e;
        if (y < clip.top() || y > clip.bottom()) continue;
        uint32_t* p = s.bits + size_t(y) * stride;
        for (int d = 0; d < w; ++d) {
            const int x = x0 + d;
            if (x >= clip.left() && x <= clip.right()) p[x] = Blend(p[x], colour, weight[d]);
        }
    }
}

void DrawStamp(const Surface& s, const QRect& clip, double cx, double cy, double rin, double rout,
               uint32_t colour) {
    const Stamp& st = StampFor(rin, rout);
    DrawStamp(s, clip, st, Snap(st.steps, cx, cy), colour);
}

// The lines y = cy + k - frac(cy) .. of one disc, from its top pixel row to its bottom
// one: every cell of a row of cells shares them, so they are kept for the last centre
// line of each radius.
struct DiscLines {
    double r = -1, cy = 0;
    int j0 = 0;
    std::vector<Line> lines;
    std::vector<double> Fb;
};

const DiscLines& LinesFor(double r, double cy) {
    static std::array<DiscLines, 4> cache;
    static size_t next = 0;
    for (const DiscLines& d : cache)
        if (d.r == r && d.cy == cy) return d;
    DiscLines& d = cache[next];
    next = (next + 1) % cache.size();
    d.r = r, d.cy = cy;
    d.j0 = static_cast<int>(std::floor(cy - r));
    const int j1 = static_cast<int>(std::ceil(cy + r));
    d.lines.resize(j1 - d.j0 + 1);
    d.Fb.resize(d.lines.size());
    for (size_t k = 0; k < d.lines.size(); ++k) {
        d.lines[k] = LineAt(r, d.j0 + double(k) - cy);
        d.Fb[k] = r * r * Half()(d.lines[k].b / r);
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
        const double f = r_ * r_ * Half()(xc / r_);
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

void DrawDirect(const Surface& s, const QRect& clip, double cx, double cy, double rin, double rout,
                uint32_t colour) {
    const int j0 = std::max(clip.top(), static_cast<int>(std::floor(cy - rout)));
    const int j1 = std::min(clip.bottom() + 1, static_cast<int>(std::ceil(cy + rout)));
    const double ro2 = rout * rout, ri2 = rin > 0 ? rin * rin : 0.0;
    const DiscLines& outerLines = LinesFor(rout, cy);
    const DiscLines* innerLines = rin > 0 ? &LinesFor(rin, cy) : nullptr;
    for (int j = j0; j < j1; ++j) {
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
        uint32_t* row = s.bits + size_t(j) * s.stride;
        const int i1 = std::min(clip.right() + 1, any.last);
        for (int i = std::max(clip.left(), any.first); i < i1;) {
            if (i >= hole.first && i < hole.last) {
                i = hole.last;
                continue;
            }
            const bool inFull = i >= full.first && i < full.last;
            const bool nearHole = i >= holeAny.first && i < holeAny.last;
            if (inFull && !nearHole) {
                int end = std::min(full.last, i1);
                if (holeAny.first > i) end = std::min(end, holeAny.first);
                std::fill(row + i, row + end, colour);
                i = end;
                continue;
            }
            const double x0 = i - cx;
            double c = inFull ? 1.0 : outer.Pixel(x0);
            if (nearHole) c -= inner->Pixel(x0);
            const uint32_t a = Weight(c);
            if (a == 256)
                row[i] = colour;
            else if (a)
                row[i] = Blend(row[i], colour, a);
            ++i;
        }
    }
}

}  // namespace

double DiscQuadrantArea(double r, double X, double Y) {
    if (!(r > 0)) return 0.0;
    const Line l = LineAt(r, Y);
    const double Xc = std::clamp(X, -r, r);
    return QuadrantArea(Xc, r * r * Half()(Xc / r), l, r * r * Half()(l.b / r));
}

double PixelCoverage(double r, double x, double y) {
    const double a = DiscQuadrantArea(r, x + 1, y + 1) - DiscQuadrantArea(r, x, y + 1) -
                     DiscQuadrantArea(r, x + 1, y) + DiscQuadrantArea(r, x, y);
    return std::clamp(a, 0.0, 1.0);
}

namespace {

bool Visible(const QRect& clip, double cx, double cy, double rin, double rout) {
    return rout > 0 && rout > rin && std::isfinite(cx) && std::isfinite(cy) && !clip.isEmpty() &&
           cx + rout >= clip.left() && cx - rout <= clip.right() + 1 && cy + rout >= clip.top() &&
           cy - rout <= clip.bottom() + 1;
}

uint32_t Opaque(uint32_t rgb) {
    return 0xFF000000u | (rgb & 0xFFFFFFu);
}

}  // namespace

void FillAnnulus(const Surface& s, const QRect& clip, double cx, double cy, double rin, double rout,
                 uint32_t rgb) {
    if (!Visible(clip, cx, cy, rin, rout)) return;
    if (rout <= kStampMaxRadius)
        DrawStamp(s, clip, cx, cy, std::max(rin, 0.0), rout, Opaque(rgb));
    else
        DrawDirect(s, clip, cx, cy, rin, rout, Opaque(rgb));
}

void FillDiscAndRing(const Surface& s, const QRect& clip, double cx, double cy, double disc,
                     uint32_t discRgb, double rin, double rout, uint32_t ringRgb) {
    // A disc and ring of one centre and one stamp size share the snapped centre; the cells
    // of a picture all have the same pair, so it is looked up once.
    struct Pair {
        double disc = -1, rin = -1, rout = -1;
        unsigned built = ~0u;
        const Stamp *inner = nullptr, *ring = nullptr;
    };
    static Pair pair;
    const double hole = std::max(rin, 0.0);
    bool paired =
        pair.disc == disc && pair.rin == hole && pair.rout == rout && pair.built == stampsBuilt;
    if (!paired && disc > 0 && rout > rin && std::max(disc, rout) <= kStampMaxRadius &&
        StepsFor(disc) == StepsFor(rout)) {
        const Stamp* inner = &StampFor(0.0, disc);
        const Stamp* ring = &StampFor(hole, rout);
        pair = {disc, hole, rout, stampsBuilt, inner, ring};
        paired = true;
    }
    if (paired) {
        // The boxes are clipped pixel by pixel; only centres an int cannot hold are dropped.
        if (!(std::fabs(cx) < 1e9 && std::fabs(cy) < 1e9)) return;
        const Snapped at = Snap(pair.ring->steps, cx, cy);
        DrawStamp(s, clip, *pair.inner, at, Opaque(discRgb));
        DrawStamp(s, clip, *pair.ring, at, Opaque(ringRgb));
        return;
    }
    FillAnnulus(s, clip, cx, cy, 0.0, disc, discRgb);
    FillAnnulus(s, clip, cx, cy, rin, rout, ringRgb);
}

void BlendMask(const Surface& s, const QRect& clip, int x, int y, int w, int h,
               const uint8_t* alpha, uint32_t rgb) {
    const QRect area = clip & QRect(0, 0, s.width, s.height) & QRect(x, y, w, h);
    if (area.isEmpty()) return;
    const uint32_t colour = 0xFF000000u | (rgb & 0xFFFFFFu);
    for (int j = area.top(); j <= area.bottom(); ++j) {
        const uint8_t* a = alpha + size_t(j - y) * w;
        uint32_t* row = s.bits + size_t(j) * s.stride;
        for (int i = area.left(); i <= area.right(); ++i) {
            const uint32_t v = a[i - x];
            if (v) row[i] = Blend(row[i], colour, v + (v >> 7));
        }
    }
}

void FillRect(const Surface& s, const QRect& r, uint32_t rgb) {
    const QRect area = r & QRect(0, 0, s.width, s.height);
    if (area.isEmpty()) return;
    const uint32_t colour = 0xFF000000u | (rgb & 0xFFFFFFu);
    for (int y = area.top(); y <= area.bottom(); ++y) {
        uint32_t* row = s.bits + size_t(y) * s.stride;
        std::fill(row + area.left(), row + area.right() + 1, colour);
    }
}

}  // namespace vcl::raster
