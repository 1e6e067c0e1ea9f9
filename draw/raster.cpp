#include "draw/raster.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#ifdef __x86_64__
#include <immintrin.h>
#endif

namespace draw::raster {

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
#ifdef __x86_64__
    // The same of four t at once.
    __attribute__((target("avx2"))) __m256d Four(__m256d t) const {
        const __m256d below = _mm256_cmp_pd(t, _mm256_set1_pd(-1.0), _CMP_NGT_UQ);
        const __m256d above = _mm256_cmp_pd(t, _mm256_set1_pd(1.0), _CMP_GE_OQ);
        // Those outside [-1, 1) look up t = 0 and are replaced after.
        t = _mm256_andnot_pd(_mm256_or_pd(below, above), t);
        const __m256d pos =
            _mm256_mul_pd(_mm256_add_pd(t, _mm256_set1_pd(1.0)), _mm256_set1_pd(kHalfSteps));
        const __m128i i =
            _mm_min_epi32(_mm256_cvttpd_epi32(pos), _mm_set1_epi32(2 * kHalfSteps - 1));
        const __m256d f = _mm256_sub_pd(pos, _mm256_cvtepi32_pd(i));
        const __m256d all = _mm256_castsi256_pd(_mm256_set1_epi64x(-1)), none = _mm256_setzero_pd();
        const __m256d lo = _mm256_mask_i32gather_pd(none, h_.data(), i, all, 8);
        const __m256d hi = _mm256_mask_i32gather_pd(none, h_.data() + 1, i, all, 8);
        const __m256d v = _mm256_add_pd(lo, _mm256_mul_pd(_mm256_sub_pd(hi, lo), f));
        return _mm256_blendv_pd(_mm256_andnot_pd(below, v), _mm256_set1_pd(M_PI / 2.0), above);
    }
#endif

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

inline uint32_t Opaque(uint32_t rgb) {
    return 0xFF000000u | (rgb & 0xFFFFFFu);
}

inline uint32_t Weight(double coverage) {
    return static_cast<uint32_t>(std::clamp(coverage, 0.0, 1.0) * 256.0 + 0.5);
}

// Centre steps a pixel for single circles: finer for smaller ones, where a snapped centre
// moves a larger share of the coverage.
int StepsFor(double rout) {
    return rout <= 1.5 ? 256 : rout <= 3.0 ? 128 : 32;
}

// The smallest box holding the nonzero entries of a side x side square, as [d0, d1) x [e0, e1).
struct Bounds {
    int d0, d1, e0, e1;
    bool Empty() const { return d0 >= d1; }
};

inline int Floor(double v) {
    const int i = static_cast<int>(v);
    return i > v ? i - 1 : i;
}
inline int Ceil(double v) {
    const int i = static_cast<int>(v);
    return i < v ? i + 1 : i;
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

// A table that grows without setting what it grows by: every byte a box takes is written
// when the box is made.
template <class T>
struct Unset : std::allocator<T> {
    template <class U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

// A cell's disc and then its ring, both about one centre, as one stamp. Blending the
// disc by coverage cd and then the ring by cr leaves
//     pixel := pixel x (1 - cd)(1 - cr) + disc colour x cd (1 - cr) + ring colour x cr,
// so each pixel keeps the weights f = cd (1 - cr) and b = cr, and the old pixel the rest,
// k = 256 - f - b (weights of 256). A weight w is stored as the byte w - (w > 128), read
// back as byte + (byte >> 7); 128 is stored as 127, so that f + b never exceeds 256.
// A box's rows hold (f, b) per pixel and lie kRowGap empty pixels apart, with as many before
// the first and after the last, so that the pixels of a row can be taken four at a time
// from a column that is a multiple of four.
// Boxes at least kSolidRun wide keep in `runs`, per row and as columns from the box's left,
// where its pixels with weight start, its run of pixels wholly in the disc's colour (first,
// end; both at the row's end where there is none) and where its pixels with weight end, so
// that large cells store the run's pixels instead of blending them and skip the corners.
// A snapped centre's box is made the first time a cell is drawn there: a picture uses a
// few hundred of the steps x steps centres, and making all of them stalled every redraw
// at a new size.
struct CellStamp {
    struct Box {
        uint32_t offset;  // of the first row's first pixel
        uint16_t d0, e0, w, h;
        uint32_t runs;  // of the rows' runs of a wide box
    };
    double disc = -1, rin = -1, rout = -1;
    int steps = 0, reach = 0;
    std::vector<Box> box;
    std::vector<uint8_t> made;  // per centre: whether its box is there
    std::vector<uint8_t, Unset<uint8_t>> weight;
    std::vector<uint16_t> runs;
};

constexpr int kSolidRun = 16;
constexpr int kRowGap = 3;
// From one row of a box of width w to the next.
constexpr int RowBytes(int w) {
    return 2 * (w + kRowGap);
}

inline uint8_t EncodeWeight(int w) {
    return static_cast<uint8_t>(w <= 127 ? w : w == 128 ? 127 : w - 1);
}
inline uint32_t DecodeWeight(uint32_t byte) {
    return byte + (byte >> 7);
}

// Cells are the smallest circles of a picture and the most numerous, and a picture at a
// new size makes a box for each step its cells sit at: with more steps than cells share,
// nearly every cell of a large picture makes its own, and a redraw at a new size costs
// several at a known one. So cells snap coarser than single circles: up to 2 pixels to
// 1/32 (at most 1/64 of a pixel off, where nearly every pixel lies on an edge), larger
// ones to 1/16; their ring's colour covers most of that error anyway.
int CellStepsFor(double r) {
    return r <= 2.0 ? 32 : 16;
}

// One circle on a stamp's grid of 1/Q pixel, relative to the centre: column m is
// x = (m - origin) / Q and line n is y = (n - origin) / Q. A box takes every Q-th of each, so
// they are kept by their step (m mod Q), the columns of a step side by side, and a step's
// are made when a box first needs them: a picture reaches a few of the steps.
class CircleGrid {
  public:
    // A circle of radius 0: the disc of a cell without one, or the ring of a disc alone.
    bool Empty() const { return !(r_ > 0); }
    void Make(double r, int Q, int size, int origin) {
        r_ = r, Q_ = Q, size_ = size, origin_ = origin;
        per_ = (size + Q - 1) / Q + 4;  // with room for reads past a box's last column
        const size_t n = size_t(Q) * per_;
        xc_.resize(n), fx_.resize(n), line_.resize(n), fb_.resize(n), any_.resize(n),
            full_.resize(n);
        columns_.assign(Q, 0), lines_.assign(Q, 0);
    }
    // Columns m, m + Q, ..: x clamped to [-r, r] and F there.
    struct Columns {
        const double *x, *f;
    };
    Columns From(int m) {
        const int step = m % Q_;
        if (!columns_[step]) MakeColumns(step);
        const size_t at = size_t(step) * per_ + m / Q_;
        return {&xc_[at], &fx_[at]};
    }
    // Lines n, n + Q, .. with F(b) of each, and the half chords of the pixel rows between
    // them: the widest any (-1 for none) and that of the part wholly inside, full.
    struct Lines {
        const Line* line;
        const double *fb, *any, *full;
    };
    Lines LinesFrom(int n) {
        const int step = n % Q_;
        if (!lines_[step]) MakeLines(step);
        const size_t at = size_t(step) * per_ + n / Q_;
        return {&line_[at], &fb_[at], &any_[at], &full_[at]};
    }

  private:
    void MakeColumns(int step) {
        double* x = &xc_[size_t(step) * per_];
        double* f = &fx_[size_t(step) * per_];
        int m = step;
#ifdef __x86_64__
        if (WideVectorsOn()) m = MakeColumnsWide(m, x, f);
#endif
        for (x += (m - step) / Q_, f += (m - step) / Q_; m < size_; m += Q_, ++x, ++f) {
            *x = std::clamp((m - origin_) / double(Q_), -r_, r_);
            *f = r_ * r_ * Half()(*x / r_);
        }
        columns_[step] = 1;
    }
    // A pixel row's widest chord is at its line nearest the centre and its narrowest at the
    // farthest, where the lines' half chords are those chords.
    void MakeLines(int step) {
        const size_t at = size_t(step) * per_;
        Line* line = &line_[at];
        int count = 0;
#ifdef __x86_64__
        if (WideVectorsOn()) count = MakeLinesWide(step, line, &fb_[at]);
#endif
        for (int n = step + count * Q_; n < size_; n += Q_, ++count) {
            line[count] = LineAt(r_, (n - origin_) / double(Q_));
            fb_[at + count] = r_ * r_ * Half()(line[count].b / r_);
        }
        const double mid = std::sqrt(r_ * r_);
        for (int t = 0; t + 1 < count; ++t) {
            const double y0 = line[t].Y, y1 = line[t + 1].Y;
            const bool nearTop = std::fabs(y0) <= std::fabs(y1);
            const double nearY = (y0 <= 0 && y1 >= 0) ? 0.0
                                 : nearTop            ? std::fabs(y0)
                                                      : std::fabs(y1);
            const double farY = std::max(std::fabs(y0), std::fabs(y1));
            any_[at + t] = nearY >= r_ ? -1.0 : nearY == 0.0 ? mid : line[nearTop ? t : t + 1].b;
            full_[at + t] = farY >= r_ ? -1.0 : line[nearTop ? t + 1 : t].b;
        }
        lines_[step] = 1;
    }
#ifdef __x86_64__
    // Four columns at a time while four remain; returns the column it stopped at.
    __attribute__((target("avx2"))) int MakeColumnsWide(int m, double* x, double* f) const {
        const __m256d r = _mm256_set1_pd(r_), nr = _mm256_set1_pd(-r_),
                      r2 = _mm256_set1_pd(r_ * r_), q = _mm256_set1_pd(Q_);
        for (; m + 3 * Q_ < size_; m += 4 * Q_, x += 4, f += 4) {
            const __m256d v =
                _mm256_div_pd(_mm256_setr_pd(m - origin_, m + Q_ - origin_, m + 2 * Q_ - origin_,
                                             m + 3 * Q_ - origin_),
                              q);
            const __m256d c = _mm256_max_pd(nr, _mm256_min_pd(r, v));
            _mm256_storeu_pd(x, c);
            _mm256_storeu_pd(f, _mm256_mul_pd(r2, Half().Four(_mm256_div_pd(c, r))));
        }
        return m;
    }
    // LineAt and F(b) of four lines at a time while four remain; returns how many it made.
    __attribute__((target("avx2"))) int MakeLinesWide(int step, Line* line, double* fb) const {
        const __m256d r = _mm256_set1_pd(r_), r2 = _mm256_set1_pd(r_ * r_), q = _mm256_set1_pd(Q_);
        int count = 0;
        for (int n = step; n + 3 * Q_ < size_; n += 4 * Q_, count += 4) {
            const __m256d Y =
                _mm256_div_pd(_mm256_setr_pd(n - origin_, n + Q_ - origin_, n + 2 * Q_ - origin_,
                                             n + 3 * Q_ - origin_),
                              q);
            const __m256d b = _mm256_sqrt_pd(
                _mm256_max_pd(_mm256_sub_pd(r2, _mm256_mul_pd(Y, Y)), _mm256_setzero_pd()));
            const __m256d nb = _mm256_xor_pd(b, _mm256_set1_pd(-0.0));
            alignas(32) double y[4], hb[4], fm[4], fp[4];
            _mm256_store_pd(y, Y), _mm256_store_pd(hb, b);
            _mm256_store_pd(fm, _mm256_mul_pd(r2, Half().Four(_mm256_div_pd(nb, r))));
            _mm256_store_pd(fp, _mm256_mul_pd(r2, Half().Four(_mm256_div_pd(b, r))));
            for (int k = 0; k < 4; ++k)
                line[count + k] = {y[k], hb[k], fm[k]}, fb[count + k] = fp[k];
        }
        return count;
    }
#endif
    double r_ = 0;
    int Q_ = 1, size_ = 0, origin_ = 0, per_ = 0;
    std::vector<double> xc_, fx_;
    std::vector<Line> line_;
    std::vector<double> fb_, any_, full_;
    std::vector<uint8_t> columns_, lines_;  // per step: whether its entries are there
};

// One circle's coverages in the pixel rows of a box whose pixel d has its left side at column
// m0 + d Q and whose row e has its top at line n0 + e Q, a row at a time from the top. Pixels
// [any0, any1) of a row touch the circle and [full0, full1) lie wholly inside it: only the
// others are measured, and each line's areas only at the columns that its two rows need.
class CircleRows {
  public:
    struct Span {
        int any0 = 0, any1 = 0, full0 = 0, full1 = 0;
    };
    void Start(CircleGrid& g, int n0, int m0, double c, int side) {
        span_.resize(side);
#ifdef __x86_64__
        wide_ = WideVectorsOn();
#endif
        row_ = 0;
        // An empty circle touches no pixel: its areas are all 0.
        empty_ = g.Empty();
        if (empty_) {
            std::fill(span_.begin(), span_.end(), Span{});
            stride_ = side + 4, dense_ = false;
            rows_.assign(size_t(2) * stride_, 0.0);
            top_ = rows_.data(), bottom_ = top_ + stride_;
            return;
        }
        columns_ = g.From(m0);
        lines_ = g.LinesFrom(n0);
        int e = 0;
#ifdef __x86_64__
        if (wide_) e = SpansWide(c, side);
#endif
        for (; e < side; ++e) {
            Span& s = span_[e];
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
#ifdef __x86_64__
        if (wide_) return AllAreasWide(side);
#endif
        const Cols all{{0, 1}, {side, 0}};
        for (int k = 0; k <= side; ++k) Areas(k, all, &rows_[size_t(k) * stride_]);
    }
    // The areas at the lines of the next row.
    void Next() {
        const int e = row_++;
        if (empty_) return;
        if (dense_)
            top_ = &rows_[size_t(e) * stride_], bottom_ = top_ + stride_;
        else
            Roll(e);
    }
    const Span& Row() const {
        return span_[row_ - 1];
    }
    double At(int d) const {
        const Span& s = span_[row_ - 1];
        if (d < s.any0 || d >= s.any1) return 0.0;
        if (d >= s.full0 && d < s.full1) return 1.0;
        return std::clamp((bottom_[d + 1] - top_[d + 1]) - (bottom_[d] - top_[d]), 0.0, 1.0);
    }
#ifdef __x86_64__
    bool Wide() const {
        return wide_;
    }
    // At of pixels d .. d + 3 (D), which may lie up to three past the row: the area rows have
    // room for them. std::clamp's choices: max and min return their second operand on ties.
    struct Row4 {
        __m256d any0, any1, full0, full1;
        const double *top, *bottom;
    };
    __attribute__((target("avx2"))) Row4 Wide4() const {
        const Span& s = span_[row_ - 1];
        return {_mm256_set1_pd(s.any0),
                _mm256_set1_pd(s.any1),
                _mm256_set1_pd(s.full0),
                _mm256_set1_pd(s.full1),
                top_,
                bottom_};
    }
    __attribute__((target("avx2"), always_inline)) static __m256d At4(const Row4& r, int d,
                                                                      __m256d D) {
        const __m256d right =
            _mm256_sub_pd(_mm256_loadu_pd(r.bottom + d + 1), _mm256_loadu_pd(r.top + d + 1));
        const __m256d left =
            _mm256_sub_pd(_mm256_loadu_pd(r.bottom + d), _mm256_loadu_pd(r.top + d));
        const __m256d v = _mm256_min_pd(
            _mm256_set1_pd(1.0), _mm256_max_pd(_mm256_setzero_pd(), _mm256_sub_pd(right, left)));
        const __m256d full = _mm256_and_pd(_mm256_cmp_pd(D, r.full0, _CMP_GE_OQ),
                                           _mm256_cmp_pd(D, r.full1, _CMP_LT_OQ));
        const __m256d any = _mm256_and_pd(_mm256_cmp_pd(D, r.any0, _CMP_GE_OQ),
                                          _mm256_cmp_pd(D, r.any1, _CMP_LT_OQ));
        return _mm256_and_pd(_mm256_blendv_pd(v, _mm256_set1_pd(1.0), full), any);
    }
#endif

  private:
#ifdef __x86_64__
    // A comparison's four 64-bit masks as 32-bit ones.
    __attribute__((target("avx2"), always_inline)) static __m128i Low(__m256d mask) {
        return _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(
            _mm256_castpd_si256(mask), _mm256_setr_epi32(0, 2, 4, 6, 0, 2, 4, 6)));
    }
    // Start's spans four rows at a time while four remain; returns the row it stopped at.
    __attribute__((target("avx2"))) int SpansWide(double c, int side) {
        static_assert(sizeof(Span) == 4 * sizeof(int));
        const __m256d C = _mm256_set1_pd(c), one = _mm256_set1_pd(1.0);
        int e = 0;
        for (; e + 4 <= side; e += 4) {
            const __m256d any = _mm256_loadu_pd(lines_.any + e),
                          full = _mm256_loadu_pd(lines_.full + e);
            const __m128i touch = Low(_mm256_cmp_pd(any, _mm256_setzero_pd(), _CMP_NLT_UQ));
            const __m128i inside =
                _mm_and_si128(touch, Low(_mm256_cmp_pd(full, _mm256_setzero_pd(), _CMP_GE_OQ)));
            const __m128i any0 = _mm_max_epi32(
                _mm_setzero_si128(),
                _mm_add_epi32(
                    _mm256_cvttpd_epi32(_mm256_floor_pd(_mm256_sub_pd(_mm256_sub_pd(C, any), one))),
                    _mm_set1_epi32(1)));
            const __m128i any1 = _mm_min_epi32(
                _mm_set1_epi32(side), _mm256_cvttpd_epi32(_mm256_ceil_pd(_mm256_add_pd(C, any))));
            const __m128i full0 = _mm256_cvttpd_epi32(_mm256_ceil_pd(_mm256_sub_pd(C, full)));
            const __m128i full1 = _mm256_cvttpd_epi32(_mm256_floor_pd(_mm256_add_pd(C, full)));
            const __m128i a0 = _mm_and_si128(touch, any0), a1 = _mm_and_si128(touch, any1);
            const __m128i f0 = _mm_and_si128(inside, full0), f1 = _mm_and_si128(inside, full1);
            const __m128i t0 = _mm_unpacklo_epi32(a0, a1), t1 = _mm_unpackhi_epi32(a0, a1);
            const __m128i t2 = _mm_unpacklo_epi32(f0, f1), t3 = _mm_unpackhi_epi32(f0, f1);
            __m128i* to = reinterpret_cast<__m128i*>(&span_[e]);
            _mm_storeu_si128(to, _mm_unpacklo_epi64(t0, t2));
            _mm_storeu_si128(to + 1, _mm_unpackhi_epi64(t0, t2));
            _mm_storeu_si128(to + 2, _mm_unpacklo_epi64(t1, t3));
            _mm_storeu_si128(to + 3, _mm_unpackhi_epi64(t1, t3));
        }
        return e;
    }
#endif
    // The next row of a large box: its top line's areas were its upper row's bottom ones.
    void Roll(int e) {
        if (e == 0)
            Areas(0, Join(Columns(span_[0]), {}), top_);
        else
            std::swap(top_, bottom_);
        const Cols below = e + 1 < static_cast<int>(span_.size()) ? Columns(span_[e + 1]) : Cols{};
        Areas(e + 1, Join(Columns(span_[e]), below), bottom_);
    }
    // The columns a row needs, as one or two ranges [lo, hi].
    struct Cols {
        int lo[2] = {0, 0}, hi[2] = {-1, -1};
    };
    static Cols Columns(const Span& s) {
        if (s.any0 >= s.any1) return {};
        if (s.full0 < s.full1) return {{s.any0, s.full1}, {s.full0, s.any1}};
        return {{s.any0, s.any0}, {s.any1, s.any1}};
    }
    // Both rows' columns, the ranges on either side joined when they (almost) meet: the
    // columns between cost less than a range of their own.
    static Cols Join(const Cols& a, const Cols& b) {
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
    void Areas(int k, const Cols& c, double* area) const {
        const Line& l = lines_.line[k];
        const double b = l.b, fm = l.Fminusb, y = std::fabs(l.Y), fb = lines_.fb[k];
        const bool up = l.Y >= 0;
#ifdef __x86_64__
        if (wide_) {
            for (int i = 0; i < 2; ++i)
                if (c.lo[i] <= c.hi[i]) AreasWide(k, c.lo[i], c.hi[i], area);
            return;
        }
#endif
        for (int i = 0; i < 2; ++i)
            for (int j = c.lo[i]; j <= c.hi[i]; ++j) {
                const double x = columns_.x[j], f = columns_.f[j];
                double cap = 0.0;
                if (x > -b) cap = (x >= b ? fb : f) - fm - y * ((x >= b ? b : x) + b);
                area[j] = up ? 2.0 * f - cap : cap;
            }
    }
#ifdef __x86_64__
    // The same arithmetic four columns at a time, which may run up to three entries past the
    // range: the arrays have room for them.
    __attribute__((target("avx2"))) void AreasWide(int k, int lo, int hi, double* area) const {
        const Line& l = lines_.line[k];
        const double b = l.b, fm = l.Fminusb, y = std::fabs(l.Y), fb = lines_.fb[k];
        const bool up = l.Y >= 0;
        const double *x = columns_.x, *f = columns_.f;
        const __m256d vb = _mm256_set1_pd(b), nb = _mm256_set1_pd(-b), vfm = _mm256_set1_pd(fm),
                      vy = _mm256_set1_pd(y), vfb = _mm256_set1_pd(fb), two = _mm256_set1_pd(2.0);
        for (int j = lo; j <= hi; j += 4) {
            const __m256d X = _mm256_loadu_pd(x + j), F = _mm256_loadu_pd(f + j);
            const __m256d beyond = _mm256_cmp_pd(X, vb, _CMP_GE_OQ);
            const __m256d m = _mm256_blendv_pd(X, vb, beyond), g = _mm256_blendv_pd(F, vfb, beyond);
            __m256d cap =
                _mm256_sub_pd(_mm256_sub_pd(g, vfm), _mm256_mul_pd(vy, _mm256_add_pd(m, vb)));
            cap = _mm256_and_pd(cap, _mm256_cmp_pd(X, nb, _CMP_GT_OQ));
            _mm256_storeu_pd(area + j, up ? _mm256_sub_pd(_mm256_mul_pd(two, F), cap) : cap);
        }
    }
    __attribute__((target("avx2"))) void AllAreasWide(int side) {
        for (int k = 0; k <= side; ++k) AreasWide(k, 0, side, &rows_[size_t(k) * stride_]);
    }
#endif
    CircleGrid::Columns columns_{};
    CircleGrid::Lines lines_{};
    static constexpr int kDenseSide = 32;
    std::vector<double> rows_;  // the areas of the current two lines, or of all of them
    double *top_ = nullptr, *bottom_ = nullptr;
    int stride_ = 0;
    bool dense_ = false, empty_ = false;
    std::vector<Span> span_;
    int row_ = 0;
#ifdef __x86_64__
    bool wide_ = false;
#endif
};

// A cell's weights in pixels [a, z) of a box row from its circles' coverages, as the
// encoded (f, b) of each pixel; first and last widen to the pixels that have any.
void CellWeights(const CircleRows& fill, const CircleRows& outer, const CircleRows* inner, int a,
                 int z, uint8_t* row, int& first, int& last) {
    for (int d = a; d < z; ++d) {
        double cr = outer.At(d);
        if (inner) cr = std::clamp(cr - inner->At(d), 0.0, 1.0);
        const int b = static_cast<int>(cr * 256.0 + 0.5);
        const int f =
            b == 256 ? 0
                     : std::min(256 - b, static_cast<int>(fill.At(d) * (1.0 - cr) * 256.0 + 0.5));
        row[2 * d] = EncodeWeight(f), row[2 * d + 1] = EncodeWeight(b);
        if (!f && !b) continue;
        first = std::min(first, d), last = std::max(last, d + 1);
    }
}

#ifdef __x86_64__
// The same four pixels at a time. It may write up to three pixels past z: those are the
// weights the row has there (none past the circles, the runs' own in a run) and the row has
// room for them.
template <bool Hole>
__attribute__((target("avx2"))) void CellWeightsWide(const CircleRows& fill,
                                                     const CircleRows& outer,
                                                     const CircleRows* inner, const int (*seg)[2],
                                                     int segs, uint8_t* row, int& first,
                                                     int& last) {
    const CircleRows::Row4 fr = fill.Wide4(), orow = outer.Wide4();
    const CircleRows::Row4 ir = Hole ? inner->Wide4() : orow;
    const __m256d step = _mm256_setr_pd(0, 1, 2, 3), zero = _mm256_setzero_pd(),
                  one = _mm256_set1_pd(1.0), scale = _mm256_set1_pd(256.0),
                  half = _mm256_set1_pd(0.5);
    const __m128i full = _mm_set1_epi32(256), top = _mm_set1_epi32(127);
    for (int k = 0; k < segs; ++k)
        for (int d = seg[k][0]; d < seg[k][1]; d += 4) {
            const __m256d D = _mm256_add_pd(_mm256_set1_pd(d), step);
            __m256d cr = CircleRows::At4(orow, d, D);
            if (Hole)
                cr = _mm256_min_pd(
                    one, _mm256_max_pd(zero, _mm256_sub_pd(cr, CircleRows::At4(ir, d, D))));
            const __m128i b = _mm256_cvttpd_epi32(_mm256_add_pd(_mm256_mul_pd(cr, scale), half));
            const __m256d cf = _mm256_mul_pd(CircleRows::At4(fr, d, D), _mm256_sub_pd(one, cr));
            // b = 256 leaves no room: 256 - b is 0 then.
            const __m128i f =
                _mm_min_epi32(_mm_sub_epi32(full, b),
                              _mm256_cvttpd_epi32(_mm256_add_pd(_mm256_mul_pd(cf, scale), half)));
            // EncodeWeight: w - 1 above 127.
            const __m128i fe = _mm_add_epi32(f, _mm_cmpgt_epi32(f, top));
            const __m128i be = _mm_add_epi32(b, _mm_cmpgt_epi32(b, top));
            const __m128i w =
                _mm_packs_epi32(_mm_unpacklo_epi32(fe, be), _mm_unpackhi_epi32(fe, be));
            _mm_storel_epi64(reinterpret_cast<__m128i*>(row + 2 * d), _mm_packus_epi16(w, w));
            const int any = _mm_movemask_ps(
                _mm_castsi128_ps(_mm_cmpgt_epi32(_mm_or_si128(f, b), _mm_setzero_si128())));
            if (any) {
                first = std::min(first, d + __builtin_ctz(unsigned(any)));
                last = std::max(last, d + 32 - __builtin_clz(unsigned(any)));
            }
        }
}
#endif

// The cell stamps of the current pictures with the grids their boxes are made from.
struct CellStampEntry {
    CellStamp stamp;
    CircleGrid disc, outer, inner;
    CircleRows discRows, outerRows, innerRows;
    std::vector<uint8_t> scratch;
    std::vector<int> solid;         // per row of the box being made: first, run d0, d1, end
    std::vector<uint8_t> solidRow;  // a row's worth of (256, 0) weights
    std::vector<uint8_t> ringRow;   // and of (0, 256)
};

// The steps a cell's centre snaps to. A disc without a ring is a single circle and snaps
// as one: a picture without outlines has nothing to hide the snapping's error under.
int CellSteps(double disc, double rout) {
    return rout <= 0 ? StepsFor(disc) : CellStepsFor(std::max(disc, rout));
}

// A table emptied for the next size. A large picture's boxes take megabytes: they are given
// back, and smaller ones keep their memory, unless the next size is like the last (`scale`,
// its expected share of what the last one held, is set): a picture at a new size is mostly
// the last one slightly larger or smaller, so the memory is kept unless it is over twice the
// expected, and made room for at once, which saves growing it a step at a time over fresh
// pages.
template <class Table>
void Recycle(Table& table, std::optional<double> scale) {
    using T = typename Table::value_type;
    const size_t need = scale ? static_cast<size_t>(static_cast<double>(table.size()) * *scale) : 0;
    table.clear();
    if (table.capacity() * sizeof(T) > (size_t(2) << 20) && table.capacity() > 2 * need)
        table.shrink_to_fit();
    table.reserve(need);
}

void StartCellStamp(CellStampEntry& c, double disc, double rin, double rout, int Q) {
    CellStamp& st = c.stamp;
    const double oldSide = 2 * st.reach + 1;
    const int oldSteps = st.steps;
    st.disc = disc, st.rin = rin, st.rout = rout, st.steps = Q;
    st.reach = static_cast<int>(std::ceil(std::max(disc, rout)));
    st.box.assign(size_t(Q) * Q, CellStamp::Box{});
    st.made.assign(size_t(Q) * Q, 0);
    const double grow = (2 * st.reach + 1) / oldSide;
    const bool alike = Q == oldSteps && grow >= 0.5 && grow <= 2.0;
    Recycle(st.weight, alike ? std::optional(grow * grow) : std::nullopt);
    Recycle(st.runs, alike ? std::optional(grow) : std::nullopt);
    const int size = (2 * st.reach + 2) * Q + 1, origin = (st.reach + 1) * Q;
    c.disc.Make(disc, Q, size, origin);
    c.outer.Make(rout, Q, size, origin);
    if (rin > 0) c.inner.Make(rin, Q, size, origin);
    const int side = 2 * st.reach + 1;
    // with room for the last row's pixels written past its end
    c.scratch.assign(size_t(side) * side * 2 + 8, 0);
    c.solid.assign(size_t(side) * 4, 0);
    c.solidRow.resize(size_t(side) * 2);
    c.ringRow.resize(size_t(side) * 2);
    for (int d = 0; d < side; ++d) {
        c.solidRow[2 * d] = EncodeWeight(256), c.solidRow[2 * d + 1] = 0;
        c.ringRow[2 * d] = 0, c.ringRow[2 * d + 1] = EncodeWeight(256);
    }
}

// The box of the centre (ix + qx / Q, iy + qy / Q): pixel (d, e) from (ix - reach, iy - reach).
void MakeCellBox(CellStampEntry& c, size_t centre) {
    CellStamp& st = c.stamp;
    const int Q = st.steps, reach = st.reach, side = 2 * reach + 1, origin = (reach + 1) * Q;
    const int qy = static_cast<int>(centre / Q), qx = static_cast<int>(centre % Q);
    const double cx = reach + qx / double(Q);
    const int m0 = -reach * Q - qx + origin;
    const int n0 = -reach * Q - qy + origin;
    std::vector<uint8_t>& full = c.scratch;
    Bounds bb{side, 0, side, 0};
    CircleRows& fill = c.discRows;
    CircleRows& outer = c.outerRows;
    CircleRows* const inner = st.rin > 0 ? &c.innerRows : nullptr;
    fill.Start(c.disc, n0, m0, cx, side);
    outer.Start(c.outer, n0, m0, cx, side);
    if (inner) inner->Start(c.inner, n0, m0, cx, side);
    for (int e = 0; e < side; ++e) {
        fill.Next(), outer.Next();
        if (inner) inner->Next();
        const CircleRows::Span &fs = fill.Row(), &os = outer.Row();
        const CircleRows::Span is = inner ? inner->Row() : CircleRows::Span{};
        // A cell without a disc or without a ring has an empty span for it.
        const bool fillAny = fs.any0 < fs.any1, outerAny = os.any0 < os.any1;
        const int d0 = !outerAny ? fs.any0 : !fillAny ? os.any0 : std::min(fs.any0, os.any0);
        const int d1 = !outerAny ? fs.any1 : !fillAny ? os.any1 : std::max(fs.any1, os.any1);
        // Every pixel of [d0, d1) is written below, and only those with weight are kept.
        uint8_t* row = &full[size_t(e) * side * 2];
        // Inside the hole and the disc alike the pixel takes the disc's colour alone.
        int solid0 = d1, solid1 = d1;
        if (inner) {
            solid0 = std::max({d0, is.full0, fs.full0});
            solid1 = std::max(solid0, std::min({d1, is.full1, fs.full1}));
        } else if (!outerAny) {
            solid0 = std::max(d0, fs.full0);
            solid1 = std::max(solid0, std::min(d1, fs.full1));
        }
        int first = solid0 < solid1 ? solid0 : side, last = solid0 < solid1 ? solid1 : 0;
        // Wholly inside the outer circle and clear of the hole, a pixel is the ring's alone.
        const int ring0 = std::max(os.full0, os.any0);
        const int ring1 = std::min(os.full1, os.any1);
        const bool hole = inner && is.any0 < is.any1;
        // The runs skipped below, left to right: the ring's left of the hole, the solid one
        // and the ring's right of it.
        const int runs[3][2] = {{ring0, hole ? std::min(ring1, is.any0) : ring1},
                                {solid0, solid1},
                                {hole ? std::max(ring0, is.any1) : ring1, ring1}};
        // The pixels between the runs are measured. Runs shorter than kShortRun are measured
        // with them, which gives them their own weights, at less cost than a break.
        constexpr int kShortRun = 8;
        int seg[4][2], segs = 0, at = d0;
        for (int k = 0; k < 3; ++k) {
            const int a = runs[k][0], z = runs[k][1];
            if (z - a < kShortRun) continue;
            if (at < a) seg[segs][0] = at, seg[segs][1] = a, ++segs;
            at = z;
            std::memcpy(row + 2 * a, (k == 1 ? c.solidRow : c.ringRow).data(), size_t(2) * (z - a));
            if (k == 1) continue;
            first = std::min(first, a), last = std::max(last, z);
        }
        if (at < d1) seg[segs][0] = at, seg[segs][1] = d1, ++segs;
#ifdef __x86_64__
        if (outer.Wide()) {
            if (inner)
                CellWeightsWide<true>(fill, outer, inner, seg, segs, row, first, last);
            else
                CellWeightsWide<false>(fill, outer, inner, seg, segs, row, first, last);
        } else
#endif
            for (int k = 0; k < segs; ++k)
                CellWeights(fill, outer, inner, seg[k][0], seg[k][1], row, first, last);
        int* const run = &c.solid[size_t(4) * e];
        run[0] = first, run[1] = solid0, run[2] = solid1, run[3] = last;
        if (first < last) {
            bb.d0 = std::min(bb.d0, first), bb.d1 = std::max(bb.d1, last);
            bb.e0 = std::min(bb.e0, e), bb.e1 = e + 1;
        }
    }
    st.made[centre] = 1;
    if (bb.Empty()) return;
    st.box[centre] = {static_cast<uint32_t>(st.weight.size()),
                      static_cast<uint16_t>(bb.d0),
                      static_cast<uint16_t>(bb.e0),
                      static_cast<uint16_t>(bb.d1 - bb.d0),
                      static_cast<uint16_t>(bb.e1 - bb.e0),
                      static_cast<uint32_t>(st.runs.size())};
    st.box[centre].offset += 2 * kRowGap;
    const int w = bb.d1 - bb.d0, rowBytes = RowBytes(w);
    st.weight.resize(st.box[centre].offset + size_t(rowBytes) * (bb.e1 - bb.e0));
    uint8_t* to = st.weight.data() + st.box[centre].offset;
    // The gaps and the pixels without weight are zeros.
    std::memset(to - 2 * kRowGap, 0, 2 * kRowGap);
    for (int e = bb.e0; e < bb.e1; ++e, to += rowBytes) {
        const int* run = &c.solid[size_t(4) * e];
        const bool any = run[0] < run[3];  // a row without weight is zeros throughout
        const int a = any ? run[0] - bb.d0 : w, z = any ? run[3] - bb.d0 : w;
        std::memset(to, 0, size_t(2) * a);
        std::memcpy(to + 2 * a, &full[(size_t(e) * side + bb.d0 + a) * 2], size_t(2) * (z - a));
        std::memset(to + 2 * z, 0, size_t(rowBytes) - 2 * z);
    }
    if (w < kSolidRun) return;
    const size_t at = st.runs.size();
    st.runs.resize(at + size_t(4) * (bb.e1 - bb.e0));
    uint16_t* out = st.runs.data() + at;
    for (int e = bb.e0; e < bb.e1; ++e, out += 4) {
        const int* run = &c.solid[size_t(4) * e];
        // A row without weight, or without a solid run, has them at its end.
        const int end = run[0] < run[3] ? run[3] : bb.d1;
        const int first = run[0] < run[3] ? run[0] : end;
        const bool solid = run[1] < run[2];
        const int d[4] = {first, solid ? run[1] : end, solid ? run[2] : end, end};
        for (int k = 0; k < 4; ++k) out[k] = static_cast<uint16_t>(d[k] - bb.d0);
    }
}

// The cell stamps of the last pictures, by shape and steps; a miss restarts the oldest.
CellStampEntry& CellStampFor(double disc, double rin, double rout, int steps) {
    static std::array<CellStampEntry, 4> cache;
    static size_t last = 0, next = 0;
    const auto same = [&](const CellStamp& c) {
        return c.disc == disc && c.rin == rin && c.rout == rout && c.steps == steps;
    };
    if (same(cache[last].stamp)) return cache[last];
    for (size_t i = 0; i < cache.size(); ++i)
        if (same(cache[i].stamp)) return cache[last = i];
    last = next;
    next = (next + 1) % cache.size();
    StartCellStamp(cache[last], disc, rin, rout, steps);
    return cache[last];
}

// The box of the centre at step Q - qx is that of qx mirrored left to right: pixel d of one
// is pixel side - 1 - d of the other; and that at step Q - qy that of qy mirrored top to
// bottom. Only the boxes of steps up to Q / 2 on both axes are made; the others are always
// mirrored from them, left to right from the left half's and top to bottom from the upper
// half's, so that a box is the same whichever cell asked for it first.
const CellStamp::Box& CellBox(CellStampEntry& c, size_t centre) {
    CellStamp& st = c.stamp;
    if (st.made[centre]) return st.box[centre];
    const int Q = st.steps, qx = static_cast<int>(centre % Q), qy = static_cast<int>(centre / Q);
    const bool across = 2 * qx > Q;
    if (!across && 2 * qy <= Q) {
        MakeCellBox(c, centre);
        return st.box[centre];
    }
    const CellStamp::Box from =
        CellBox(c, across ? centre - qx + (Q - qx) : size_t(Q - qy) * Q + qx);
    st.made[centre] = 1;
    if (!from.w) return st.box[centre];
    const int side = 2 * st.reach + 1, rowBytes = RowBytes(from.w);
    st.box[centre] = {static_cast<uint32_t>(st.weight.size() + 2 * kRowGap),
                      static_cast<uint16_t>(across ? side - from.d0 - from.w : from.d0),
                      static_cast<uint16_t>(across ? from.e0 : side - from.e0 - from.h),
                      from.w,
                      from.h,
                      static_cast<uint32_t>(st.runs.size())};
    st.weight.resize(st.weight.size() + size_t(rowBytes) * from.h + 2 * kRowGap);
    const uint8_t* src = st.weight.data() + from.offset;
    uint8_t* dst = st.weight.data() + st.box[centre].offset;
    // The gaps are zeros; the pixels are all copied.
    std::memset(dst - 2 * kRowGap, 0, 2 * kRowGap);
    for (int e = 0; e < from.h; ++e)
        std::memset(dst + size_t(rowBytes) * e + 2 * from.w, 0, 2 * kRowGap);
    if (across) {
        // A pixel's two weights move together, as one 16-bit word.
        for (int e = 0; e < from.h; ++e, src += rowBytes, dst += rowBytes)
            for (int d = 0; d < from.w; ++d) {
                uint16_t pair;
                std::memcpy(&pair, src + 2 * (from.w - 1 - d), 2);
                std::memcpy(dst + 2 * d, &pair, 2);
            }
    } else {
        for (int e = 0; e < from.h; ++e)
            std::memcpy(dst + size_t(rowBytes) * e, src + size_t(rowBytes) * (from.h - 1 - e),
                        size_t(2) * from.w);
    }
    if (from.w < kSolidRun) return st.box[centre];
    st.runs.resize(st.runs.size() + size_t(4) * from.h);
    const uint16_t* runs = st.runs.data() + from.runs;
    uint16_t* to = st.runs.data() + st.box[centre].runs;
    for (int e = 0; e < from.h; ++e, to += 4) {
        if (!across) {
            std::memcpy(to, runs + size_t(4) * (from.h - 1 - e), 4 * sizeof(uint16_t));
            continue;
        }
        const uint16_t* run = runs + size_t(4) * e;
        const bool solid = run[1] < run[2];
        to[0] = static_cast<uint16_t>(from.w - run[3]);
        to[1] = static_cast<uint16_t>(solid ? from.w - run[2] : from.w - run[0]);
        to[2] = static_cast<uint16_t>(solid ? from.w - run[1] : from.w - run[0]);
        to[3] = static_cast<uint16_t>(from.w - run[0]);
    }
    return st.box[centre];
}

// One pixel under a cell's weights: each channel becomes (k p + f fill + b ring + 128) / 256.
inline uint32_t BlendCell(uint32_t p, uint32_t fill, uint32_t ring, uint32_t f, uint32_t b) {
    const uint32_t k = 256 - f - b;
    const uint32_t rb =
        (((p & 0xFF00FFu) * k + (fill & 0xFF00FFu) * f + (ring & 0xFF00FFu) * b + 0x800080u) >> 8) &
        0xFF00FFu;
    const uint32_t g =
        (((p & 0x00FF00u) * k + (fill & 0x00FF00u) * f + (ring & 0x00FF00u) * b + 0x008000u) >> 8) &
        0x00FF00u;
    return 0xFF000000u | rb | g;
}

#ifdef __SSE2__
// Pixels x, x + 1 of a row under the weights at w (f0, b0, f1, b1): the same arithmetic as
// BlendCell on eight 16-bit lanes; no sum exceeds 255 x 256 + 128.
struct CellColours {
    __m128i fill, ring;
    CellColours(uint32_t f, uint32_t r) : fill(Lanes(f)), ring(Lanes(r)) {}
    static __m128i Lanes(uint32_t c) {
        const __m128i v = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(c)), _mm_setzero_si128());
        return _mm_unpacklo_epi64(v, v);
    }
};
inline void BlendCellPair(uint32_t* p, const uint8_t* w, const CellColours& c) {
    const __m128i zero = _mm_setzero_si128();
    int32_t bytes;
    std::memcpy(&bytes, w, 4);
    __m128i wt = _mm_unpacklo_epi8(_mm_cvtsi32_si128(bytes), zero);
    wt = _mm_add_epi16(wt, _mm_srli_epi16(wt, 7));
    wt = _mm_shufflelo_epi16(wt, _MM_SHUFFLE(3, 1, 2, 0));  // f0 f1 b0 b1
    wt = _mm_unpacklo_epi16(wt, wt);
    const __m128i f = _mm_unpacklo_epi32(wt, wt), b = _mm_unpackhi_epi32(wt, wt);
    const __m128i k = _mm_sub_epi16(_mm_sub_epi16(_mm_set1_epi16(256), f), b);
    const __m128i px =
        _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), zero);
    __m128i sum = _mm_add_epi16(_mm_mullo_epi16(px, k), _mm_mullo_epi16(c.fill, f));
    sum = _mm_add_epi16(sum, _mm_add_epi16(_mm_mullo_epi16(c.ring, b), _mm_set1_epi16(128)));
    sum = _mm_srli_epi16(sum, 8);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(sum, sum));
}
#endif

// Drawing cells. Every path below gives the same pixels, and relies on this:
// - a box row holds (f, b) for pixels x0 .. x0 + w - 1 with kRowGap pixels of no weight on
//   either side, so that pairs of pixels from the even column at or left of x0, and quads
//   from the multiple of four or from x0, read only the stamp's own bytes and leave the
//   pixels without weight as they were;
// - f + b <= 256 once decoded, so no 16-bit lane of a blend exceeds 255 x 256 + 128;
// - the pixels of a solid run weigh (256, 0): storing the disc's colour there is what a
//   blend gives;
// - the vector paths take only boxes whose pairs or quads lie wholly inside the clip
//   rectangle; DrawCellClipped takes the rest pixel by pixel; the 512-bit kernels blend the
//   same quads four to a vector, or two rows' octets or quads in one.
// Neighbouring cells share pixels, and the next cell loads what this one has just stored:
// each path reads and writes a pair or a quad at the same address and size as the next
// cell's does, so that the store reaches the load without waiting for the cache; only a
// box narrower than 16 pixels that its quads from the multiple of four would take one
// more quad for starts its quads at x0, where the work saved outweighs the waits.
// A cell's box at its place: the stamp's rows from (x0, y0), and the rows' runs of a wide
// box.
struct PlacedCell {
    int x0, y0, w, h;
    const uint8_t* row;  // the first row's pixel x0
    const uint16_t* runs;
};
// Row e of a placed cell in groups of 2^shift pixels, the first group at column `first`:
// groups [k0, a) and [z, k1) are blended and those in between stored, since they lie in
// the row's solid run, where blending gives the disc's colour as well; outside [k0, k1)
// no pixel has weight. A box without runs blends all its `groups`.
struct RowGroups {
    int k0, a, z, k1;
};
inline RowGroups GroupsOf(const PlacedCell& c, int e, int first, int groups, int shift) {
    if (!c.runs) return {0, groups, groups, groups};
    const uint16_t* run = c.runs + 4 * e;
    const int lead = c.x0 - first, up = (1 << shift) - 1;
    const int a = (lead + run[1] + up) >> shift;
    return {(lead + run[0]) >> shift, a, std::max(a, (lead + run[2]) >> shift),
            (lead + run[3] + up) >> shift};
}

PlacedCell Place(const CellStamp& st, const CellStamp::Box& b, int ix, int iy) {
    const uint8_t* row = st.weight.data() + b.offset;
    return {ix - st.reach + b.d0,
            iy - st.reach + b.e0,
            b.w,
            b.h,
            row,
            b.w >= kSolidRun ? st.runs.data() + b.runs : nullptr};
}

// Pixels clipped one by one.
void DrawCellClipped(const Surface& s, const Rect& clip, const PlacedCell& c, uint32_t fill,
                     uint32_t ring) {
    if (c.x0 >= clip.right || c.x0 + c.w <= clip.left) return;
    const uint8_t* row = c.row;
    for (int e = 0; e < c.h; ++e, row += RowBytes(c.w)) {
        const int y = c.y0 + e;
        if (y < clip.top || y >= clip.bottom) continue;
        uint32_t* p = s.bits + size_t(y) * s.stride;
        const int i0 = std::max(c.x0, clip.left), i1 = std::min(c.x0 + c.w, clip.right);
        for (int x = i0; x < i1; ++x) {
            const uint8_t* wt = row + 2 * (x - c.x0);
            p[x] = BlendCell(p[x], fill, ring, DecodeWeight(wt[0]), DecodeWeight(wt[1]));
        }
    }
}

// Whether the box's rows from column `first`, in `groups` groups of `size` pixels, lie
// wholly inside the clip rectangle.
bool GroupsInside(const Rect& clip, const PlacedCell& c, int first, int groups, int size) {
    return first >= clip.left && first + size * groups <= clip.right && c.y0 >= clip.top &&
           c.y0 + c.h <= clip.bottom;
}

#ifdef __SSE2__
template <int Pairs>
void CellRows(uint32_t* p, int stride, const uint8_t* row, int rowBytes, int h,
              const CellColours& colours) {
    for (int e = 0; e < h; ++e, p += stride, row += rowBytes)
        for (int k = 0; k < Pairs; ++k) BlendCellPair(p + 2 * k, row + 4 * k, colours);
}
// Whole pairs of pixels from an even column; the extra pixels have no weight and keep their
// value. Returns false, drawing nothing, where a pair would leave the clip rectangle.
bool DrawCellPairs(const Surface& s, const Rect& clip, const PlacedCell& c, uint32_t fill,
                   uint32_t ring) {
    const int first = c.x0 & ~1, pairs = (c.x0 + c.w - first + 1) >> 1;
    if (!GroupsInside(clip, c, first, pairs, 2)) return false;
    const CellColours colours(fill, ring);
    uint32_t* p = s.bits + size_t(c.y0) * s.stride + first;
    const uint8_t* row = c.row + 2 * (first - c.x0);
    const int rowBytes = RowBytes(c.w);
    switch (pairs) {
        case 1:
            CellRows<1>(p, s.stride, row, rowBytes, c.h, colours);
            break;
        case 2:
            CellRows<2>(p, s.stride, row, rowBytes, c.h, colours);
            break;
        case 3:
            CellRows<3>(p, s.stride, row, rowBytes, c.h, colours);
            break;
        default:
            for (int e = 0; e < c.h; ++e, p += s.stride, row += rowBytes) {
                const RowGroups g = GroupsOf(c, e, first, pairs, 1);
                for (int k = g.k0; k < g.a; ++k) BlendCellPair(p + 2 * k, row + 4 * k, colours);
                std::fill(p + 2 * g.a, p + 2 * g.z, fill);
                for (int k = g.z; k < g.k1; ++k) BlendCellPair(p + 2 * k, row + 4 * k, colours);
            }
    }
    return true;
}
#endif

// A cell without the processor's wide vectors, or with them where its quads would leave
// the clip rectangle.
void DrawNarrowCell(const Surface& s, const Rect& clip, const PlacedCell& c, uint32_t fill,
                    uint32_t ring) {
#ifdef __SSE2__
    if (DrawCellPairs(s, clip, c, fill, ring)) return;
#endif
    DrawCellClipped(s, clip, c, fill, ring);
}

// A cell as its stamp takes it: a disc of 0 where there is none, and a ring from hole to
// rout, both 0 where it is empty.
struct CellShape {
    double disc, hole, rout;
};
CellShape ShapeOf(double disc, double rin, double rout) {
    const double hole = std::max(rin, 0.0);
    const bool ring = rout > hole;
    return {disc > 0 ? disc : 0.0, ring ? hole : 0.0, ring ? rout : 0.0};
}

bool CellStampFits(const CellShape& c) {
    return (c.disc > 0 || c.rout > 0) && std::max(c.disc, c.rout) <= kCellStampMaxRadius;
}

// Centres an int cannot hold are dropped; the boxes are clipped pixel by pixel.
bool Placeable(double c) {
    return std::fabs(c) < 1e9;
}

// The cell of a row of cells whose centre is at x = cx; false for a centre an int cannot
// hold and for an empty box.
inline bool PlaceInRow(CellStampEntry& entry, const Snapped& line, double cx, PlacedCell& c) {
    if (!Placeable(cx)) return false;
    const CellStamp& st = entry.stamp;
    const int Q = st.steps;
    int ix = Floor(cx), qx = static_cast<int>((cx - ix) * Q + 0.5);
    if (qx == Q) qx = 0, ++ix;
    const size_t centre = line.centre + qx;
    c = Place(st, st.made[centre] ? st.box[centre] : CellBox(entry, centre), ix, line.iy);
    return c.w > 0;
}

// BlendMask's arithmetic on pixels [i, end) of a row whose pixel x has the coverage a[0]:
// four at a time on 16-bit lanes, weights of 0 as well (they keep the pixel, and skipping
// them cost more in mispredicted branches), then one by one.
[[gnu::always_inline]] inline void BlendMaskPixels(uint32_t* row, const uint8_t* a, int x, int i,
                                                   int end, uint32_t colour) {
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    const __m128i c = _mm_unpacklo_epi8(_mm_set1_epi32(int(colour)), zero);
    const __m128i full = _mm_set1_epi16(256), half = _mm_set1_epi16(128);
    const __m128i opaque = _mm_set1_epi32(int(0xFF000000u));
    for (; i + 4 <= end; i += 4) {
        int32_t bytes;
        std::memcpy(&bytes, a + (i - x), 4);
        __m128i wt = _mm_unpacklo_epi8(_mm_cvtsi32_si128(bytes), zero);
        wt = _mm_add_epi16(wt, _mm_srli_epi16(wt, 7));
        wt = _mm_unpacklo_epi16(wt, wt);
        const __m128i w01 = _mm_unpacklo_epi32(wt, wt), w23 = _mm_unpackhi_epi32(wt, wt);
        __m128i* at = reinterpret_cast<__m128i*>(row + i);
        const __m128i px = _mm_loadu_si128(at);
        const auto blend = [&](__m128i p, __m128i wv) {
            const __m128i sum = _mm_add_epi16(_mm_mullo_epi16(p, _mm_sub_epi16(full, wv)),
                                              _mm_add_epi16(_mm_mullo_epi16(c, wv), half));
            return _mm_srli_epi16(sum, 8);
        };
        const __m128i lo = blend(_mm_unpacklo_epi8(px, zero), w01);
        const __m128i hi = blend(_mm_unpackhi_epi8(px, zero), w23);
        _mm_storeu_si128(at, _mm_or_si128(_mm_packus_epi16(lo, hi), opaque));
    }
#endif
    for (; i < end; ++i) {
        const uint32_t v = a[i - x];
        if (v) row[i] = Blend(row[i], colour, v + (v >> 7));
    }
}

#ifdef __x86_64__
// The kernels of cells and masks for 256-bit vectors and, where the processor has
// AVX-512BW, for 512-bit ones, which blend sixteen pixels at a time in the same arithmetic.
namespace wide256 {
#define KERNEL __attribute__((target("avx2")))
#define KERNEL_INLINE __attribute__((target("avx2"), always_inline)) inline
#define KERNEL_SIXTEENS 0
#include "draw/cell_kernels.inc"
#undef KERNEL
#undef KERNEL_INLINE
#undef KERNEL_SIXTEENS
}  // namespace wide256
namespace wide512 {
#define KERNEL __attribute__((target("avx2,avx512f,avx512bw,avx512vl")))
#define KERNEL_INLINE \
    __attribute__((target("avx2,avx512f,avx512bw,avx512vl"), always_inline)) inline
#define KERNEL_SIXTEENS 1
#include "draw/cell_kernels.inc"
#undef KERNEL
#undef KERNEL_INLINE
#undef KERNEL_SIXTEENS
}  // namespace wide512
#endif

void DrawCell(const Surface& s, const Rect& clip, const PlacedCell& c, uint32_t fill,
              uint32_t ring) {
    if (!c.w) return;
#ifdef __x86_64__
    switch (VectorsInUse()) {
        case Vectors::k512:
            return wide512::DrawWideCellOutOfLine(s, clip, c, fill, ring);
        case Vectors::k256:
            return wide256::DrawWideCellOutOfLine(s, clip, c, fill, ring);
        case Vectors::k128:
            break;
    }
#endif
    DrawNarrowCell(s, clip, c, fill, ring);
}

// One cell of a stamp about (cx, cy), which an int holds.
void DrawCellAt(const Surface& s, const Rect& clip, CellStampEntry& entry, double cx, double cy,
                uint32_t fill, uint32_t ring) {
    const Snapped at = Snap(entry.stamp.steps, cx, cy);
    DrawCell(s, clip, Place(entry.stamp, CellBox(entry, at.centre), at.ix, at.iy), Opaque(fill),
             Opaque(ring));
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

void DrawDirect(const Surface& s, const Rect& clip, double cx, double cy, double rin, double rout,
                uint32_t colour) {
    const int j0 = std::max(clip.top, static_cast<int>(std::floor(cy - rout)));
    const int j1 = std::min(clip.bottom, static_cast<int>(std::ceil(cy + rout)));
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

bool Visible(const Rect& clip, double cx, double cy, double rin, double rout) {
    return rout > 0 && rout > rin && std::isfinite(cx) && std::isfinite(cy) && !clip.Empty() &&
           cx + rout >= clip.left && cx - rout <= clip.right && cy + rout >= clip.top &&
           cy - rout <= clip.bottom;
}

}  // namespace

void FillAnnulus(const Surface& s, const Rect& clip, double cx, double cy, double rin, double rout,
                 uint32_t rgb) {
    if (!Visible(clip, cx, cy, rin, rout)) return;
    if (rout > kStampMaxRadius) return DrawDirect(s, clip, cx, cy, rin, rout, Opaque(rgb));
    // A cell of the ring alone, snapped as single circles are.
    const CellShape shape = ShapeOf(0, rin, rout);
    DrawCellAt(s, clip, CellStampFor(0, shape.hole, shape.rout, StepsFor(rout)), cx, cy, rgb, rgb);
}

void FillDiscAndRing(const Surface& s, const Rect& clip, double cx, double cy, double disc,
                     uint32_t discRgb, double rin, double rout, uint32_t ringRgb) {
    const CellShape shape = ShapeOf(disc, rin, rout);
    if (CellStampFits(shape)) {
        if (!Placeable(cx) || !Placeable(cy) || clip.Empty()) return;
        DrawCellAt(
            s, clip,
            CellStampFor(shape.disc, shape.hole, shape.rout, CellSteps(shape.disc, shape.rout)), cx,
            cy, discRgb, ringRgb);
        return;
    }
    FillAnnulus(s, clip, cx, cy, 0.0, disc, discRgb);
    FillAnnulus(s, clip, cx, cy, rin, rout, ringRgb);
}

void FillCellRow(const Surface& s, const Rect& clip, double cy, const float* x,
                 const uint32_t* fill, const uint32_t* ring, int count, double disc, double rin,
                 double rout) {
    const CellShape shape = ShapeOf(disc, rin, rout);
    if (!CellStampFits(shape) || !Placeable(cy) || clip.Empty()) {
        for (int i = 0; i < count; ++i)
            FillDiscAndRing(s, clip, x[i], cy, disc, fill[i], rin, rout, ring[i]);
        return;
    }
    CellStampEntry& entry =
        CellStampFor(shape.disc, shape.hole, shape.rout, CellSteps(shape.disc, shape.rout));
    // The centre line's snapped step is the same for the whole row.
    const Snapped line = Snap(entry.stamp.steps, 0.0, cy);
#ifdef __x86_64__
    switch (VectorsInUse()) {
        case Vectors::k512:
            return wide512::WideCellRow(s, clip, entry, line, x, fill, ring, count);
        case Vectors::k256:
            return wide256::WideCellRow(s, clip, entry, line, x, fill, ring, count);
        case Vectors::k128:
            break;
    }
#endif
    for (int i = 0; i < count; ++i) {
        PlacedCell c;
        if (PlaceInRow(entry, line, x[i], c))
            DrawNarrowCell(s, clip, c, Opaque(fill[i]), Opaque(ring[i]));
    }
}

namespace {

// The processor's widest vectors, known only once the program runs.
Vectors Widest() {
#ifdef __x86_64__
    if (__builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl"))
        return Vectors::k512;
    if (__builtin_cpu_supports("avx2")) return Vectors::k256;
#endif
    return Vectors::k128;
}

Vectors& VectorsSwitch() {
    static Vectors widest = Widest();
    return widest;
}

}  // namespace

void UseVectors(Vectors widest) {
    VectorsSwitch() = std::min(widest, Widest());
}

Vectors VectorsInUse() {
    return VectorsSwitch();
}

bool WideVectorsOn() {
    return VectorsSwitch() >= Vectors::k256;
}

void BlendMask(const Surface& s, const Rect& clip, int x, int y, int w, int h, const uint8_t* alpha,
               uint32_t rgb) {
    const Rect area = clip & s.Bounds() & Rect{x, y, x + w, y + h};
    if (area.Empty()) return;
    const uint32_t colour = Opaque(rgb);
#ifdef __x86_64__
    switch (VectorsInUse()) {
        case Vectors::k512:
            return wide512::BlendMaskWide(s, area, x, y, w, alpha, colour);
        case Vectors::k256:
            return wide256::BlendMaskWide(s, area, x, y, w, alpha, colour);
        case Vectors::k128:
            break;
    }
#endif
    for (int j = area.top; j < area.bottom; ++j)
        BlendMaskPixels(s.bits + size_t(j) * s.stride, alpha + size_t(j - y) * w, x, area.left,
                        area.right, colour);
}

namespace {

void FillRows(const Surface& s, const Rect& area, uint32_t colour) {
    for (int y = area.top; y < area.bottom; ++y) {
        uint32_t* row = s.bits + size_t(y) * s.stride;
        std::fill(row + area.left, row + area.right, colour);
    }
}

#ifdef __x86_64__
// The same with 256-bit stores: a picture's background is the largest fill. Each row's stores
// are aligned, four to a step, once its pixels reach a 32-byte boundary; the pixels before
// it and after the last whole vector are stored one by one.
__attribute__((target("avx2"))) void FillWideRows(const Surface& s, const Rect& area,
                                                  uint32_t colour) {
    const __m256i v = _mm256_set1_epi32(int(colour));
    for (int y = area.top; y < area.bottom; ++y) {
        uint32_t* p = s.bits + size_t(y) * s.stride + area.left;
        uint32_t* const end = p + (area.right - area.left);
        for (; p < end && reinterpret_cast<uintptr_t>(p) % 32; ++p) *p = colour;
        for (; end - p >= 32; p += 32) {
            _mm256_store_si256(reinterpret_cast<__m256i*>(p), v);
            _mm256_store_si256(reinterpret_cast<__m256i*>(p + 8), v);
            _mm256_store_si256(reinterpret_cast<__m256i*>(p + 16), v);
            _mm256_store_si256(reinterpret_cast<__m256i*>(p + 24), v);
        }
        for (; end - p >= 8; p += 8) _mm256_store_si256(reinterpret_cast<__m256i*>(p), v);
        for (; p < end; ++p) *p = colour;
    }
}
#endif

}  // namespace

void FillRect(const Surface& s, const Rect& r, uint32_t rgb) {
    const Rect area = r & s.Bounds();
    if (area.Empty()) return;
    const uint32_t colour = Opaque(rgb);
#ifdef __x86_64__
    if (WideVectorsOn()) {
        FillWideRows(s, area, colour);
        return;
    }
#endif
    FillRows(s, area, colour);
}

}  // namespace draw::raster
