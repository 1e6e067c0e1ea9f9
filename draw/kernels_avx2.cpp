// Kernels on 256-bit AVX2 vectors: cells four and eight pixels at a time, masks eight, and
// the areas that make a cell's box four columns or rows at a time.
#include <immintrin.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

#include "draw/kernel_target.h"
#include "draw/kernels.h"

LODRA_TARGET_BEGIN("avx2")
#include "draw/kernels_avx2_cells.h"

namespace draw::raster {

namespace {

// ---- Areas ----

// HalfArea of four t at once from its table h.
inline __m256d HalfAreaFour(const double* h, __m256d t) {
    const __m256d below = _mm256_cmp_pd(t, _mm256_set1_pd(-1.0), _CMP_NGT_UQ);
    const __m256d above = _mm256_cmp_pd(t, _mm256_set1_pd(1.0), _CMP_GE_OQ);
    // Those outside [-1, 1) look up t = 0 and are replaced after.
    t = _mm256_andnot_pd(_mm256_or_pd(below, above), t);
    const __m256d pos =
        _mm256_mul_pd(_mm256_add_pd(t, _mm256_set1_pd(1.0)), _mm256_set1_pd(kHalfSteps));
    const __m128i i = _mm_min_epi32(_mm256_cvttpd_epi32(pos), _mm_set1_epi32(2 * kHalfSteps - 1));
    const __m256d f = _mm256_sub_pd(pos, _mm256_cvtepi32_pd(i));
    const __m256d all = _mm256_castsi256_pd(_mm256_set1_epi64x(-1)), none = _mm256_setzero_pd();
    const __m256d lo = _mm256_mask_i32gather_pd(none, h, i, all, 8);
    const __m256d hi = _mm256_mask_i32gather_pd(none, h + 1, i, all, 8);
    const __m256d v = _mm256_add_pd(lo, _mm256_mul_pd(_mm256_sub_pd(hi, lo), f));
    return _mm256_blendv_pd(_mm256_andnot_pd(below, v), _mm256_set1_pd(M_PI / 2.0), above);
}

// Four columns at a time while four remain.
int GridColumns(const GridCircle& g, int m, double* x, double* f) {
    const double* h = HalfAreaValues();
    const __m256d r = _mm256_set1_pd(g.r), nr = _mm256_set1_pd(-g.r),
                  r2 = _mm256_set1_pd(g.r * g.r), q = _mm256_set1_pd(g.Q);
    for (; m + 3 * g.Q < g.size; m += 4 * g.Q, x += 4, f += 4) {
        const __m256d v =
            _mm256_div_pd(_mm256_setr_pd(m - g.origin, m + g.Q - g.origin, m + 2 * g.Q - g.origin,
                                         m + 3 * g.Q - g.origin),
                          q);
        const __m256d c = _mm256_max_pd(nr, _mm256_min_pd(r, v));
        _mm256_storeu_pd(x, c);
        _mm256_storeu_pd(f, _mm256_mul_pd(r2, HalfAreaFour(h, _mm256_div_pd(c, r))));
    }
    return m;
}

// LineAt and F(b) of four lines at a time while four remain.
int GridLines(const GridCircle& g, int step, Line* line, double* fb) {
    const double* h = HalfAreaValues();
    const __m256d r = _mm256_set1_pd(g.r), r2 = _mm256_set1_pd(g.r * g.r), q = _mm256_set1_pd(g.Q);
    int count = 0;
    for (int n = step; n + 3 * g.Q < g.size; n += 4 * g.Q, count += 4) {
        const __m256d Y =
            _mm256_div_pd(_mm256_setr_pd(n - g.origin, n + g.Q - g.origin, n + 2 * g.Q - g.origin,
                                         n + 3 * g.Q - g.origin),
                          q);
        const __m256d b = _mm256_sqrt_pd(
            _mm256_max_pd(_mm256_sub_pd(r2, _mm256_mul_pd(Y, Y)), _mm256_setzero_pd()));
        const __m256d nb = _mm256_xor_pd(b, _mm256_set1_pd(-0.0));
        alignas(32) double y[4], hb[4], fm[4], fp[4];
        _mm256_store_pd(y, Y), _mm256_store_pd(hb, b);
        _mm256_store_pd(fm, _mm256_mul_pd(r2, HalfAreaFour(h, _mm256_div_pd(nb, r))));
        _mm256_store_pd(fp, _mm256_mul_pd(r2, HalfAreaFour(h, _mm256_div_pd(b, r))));
        for (int k = 0; k < 4; ++k) line[count + k] = {y[k], hb[k], fm[k]}, fb[count + k] = fp[k];
    }
    return count;
}

// A comparison's four 64-bit masks as 32-bit ones.
inline __m128i Low(__m256d mask) {
    return _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(
        _mm256_castpd_si256(mask), _mm256_setr_epi32(0, 2, 4, 6, 0, 2, 4, 6)));
}

// Four rows' spans at a time while four remain.
int RowSpans(const double* anyChord, const double* fullChord, double c, int side,
             CoverageSpan* out) {
    static_assert(sizeof(CoverageSpan) == 4 * sizeof(int));
    const __m256d C = _mm256_set1_pd(c), one = _mm256_set1_pd(1.0);
    int e = 0;
    for (; e + 4 <= side; e += 4) {
        const __m256d any = _mm256_loadu_pd(anyChord + e), full = _mm256_loadu_pd(fullChord + e);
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
        __m128i* to = reinterpret_cast<__m128i*>(out + e);
        _mm_storeu_si128(to, _mm_unpacklo_epi64(t0, t2));
        _mm_storeu_si128(to + 1, _mm_unpackhi_epi64(t0, t2));
        _mm_storeu_si128(to + 2, _mm_unpacklo_epi64(t1, t3));
        _mm_storeu_si128(to + 3, _mm_unpackhi_epi64(t1, t3));
    }
    return e;
}

// Four columns at a time, up to three past the range.
void LineAreasAt(const LineAreas& l, const double* x, const double* f, int lo, int hi,
                 double* area) {
    const __m256d vb = _mm256_set1_pd(l.b), nb = _mm256_set1_pd(-l.b),
                  vfm = _mm256_set1_pd(l.Fminusb), vy = _mm256_set1_pd(l.y),
                  vfb = _mm256_set1_pd(l.Fb), two = _mm256_set1_pd(2.0);
    for (int j = lo; j <= hi; j += 4) {
        const __m256d X = _mm256_loadu_pd(x + j), F = _mm256_loadu_pd(f + j);
        const __m256d beyond = _mm256_cmp_pd(X, vb, _CMP_GE_OQ);
        const __m256d m = _mm256_blendv_pd(X, vb, beyond), g = _mm256_blendv_pd(F, vfb, beyond);
        __m256d cap = _mm256_sub_pd(_mm256_sub_pd(g, vfm), _mm256_mul_pd(vy, _mm256_add_pd(m, vb)));
        cap = _mm256_and_pd(cap, _mm256_cmp_pd(X, nb, _CMP_GT_OQ));
        _mm256_storeu_pd(area + j, l.up ? _mm256_sub_pd(_mm256_mul_pd(two, F), cap) : cap);
    }
}

// CoverageAt of pixels d .. d + 3 (D), which may lie up to three past the row: the area
// rows have room for them. std::clamp's choices: max and min return their second operand
// on ties.
struct Row4 {
    __m256d any0, any1, full0, full1;
    const double *top, *bottom;
};
inline Row4 Wide4(const RowCoverage& r) {
    return {_mm256_set1_pd(r.span.any0),
            _mm256_set1_pd(r.span.any1),
            _mm256_set1_pd(r.span.full0),
            _mm256_set1_pd(r.span.full1),
            r.top,
            r.bottom};
}
[[gnu::always_inline]] inline __m256d At4(const Row4& r, int d, __m256d D) {
    const __m256d right =
        _mm256_sub_pd(_mm256_loadu_pd(r.bottom + d + 1), _mm256_loadu_pd(r.top + d + 1));
    const __m256d left = _mm256_sub_pd(_mm256_loadu_pd(r.bottom + d), _mm256_loadu_pd(r.top + d));
    const __m256d v = _mm256_min_pd(_mm256_set1_pd(1.0),
                                    _mm256_max_pd(_mm256_setzero_pd(), _mm256_sub_pd(right, left)));
    const __m256d full =
        _mm256_and_pd(_mm256_cmp_pd(D, r.full0, _CMP_GE_OQ), _mm256_cmp_pd(D, r.full1, _CMP_LT_OQ));
    const __m256d any =
        _mm256_and_pd(_mm256_cmp_pd(D, r.any0, _CMP_GE_OQ), _mm256_cmp_pd(D, r.any1, _CMP_LT_OQ));
    return _mm256_and_pd(_mm256_blendv_pd(v, _mm256_set1_pd(1.0), full), any);
}

// Four pixels at a time; it may write up to three pixels past a range.
template <bool Hole>
void CellWeightsOf(const CellCoverage& cells, const int (*seg)[2], int segs, uint8_t* row,
                   int& first, int& last) {
    const Row4 fr = Wide4(cells.fill), orow = Wide4(cells.outer);
    const Row4 ir = Hole ? Wide4(cells.inner) : orow;
    const __m256d step = _mm256_setr_pd(0, 1, 2, 3), zero = _mm256_setzero_pd(),
                  one = _mm256_set1_pd(1.0), scale = _mm256_set1_pd(256.0),
                  half = _mm256_set1_pd(0.5);
    const __m128i full = _mm_set1_epi32(256), top = _mm_set1_epi32(127);
    for (int k = 0; k < segs; ++k)
        for (int d = seg[k][0]; d < seg[k][1]; d += 4) {
            const __m256d D = _mm256_add_pd(_mm256_set1_pd(d), step);
            __m256d cr = At4(orow, d, D);
            if (Hole)
                cr = _mm256_min_pd(one, _mm256_max_pd(zero, _mm256_sub_pd(cr, At4(ir, d, D))));
            const __m128i b = _mm256_cvttpd_epi32(_mm256_add_pd(_mm256_mul_pd(cr, scale), half));
            const __m256d cf = _mm256_mul_pd(At4(fr, d, D), _mm256_sub_pd(one, cr));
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

void CellWeights(const CellCoverage& c, const int (*seg)[2], int segs, uint8_t* row, int& first,
                 int& last) {
    if (c.hole)
        CellWeightsOf<true>(c, seg, segs, row, first, last);
    else
        CellWeightsOf<false>(c, seg, segs, row, first, last);
}

// ---- Pixels ----

// A picture's background is the largest fill. Each row's stores are aligned, four to a
// step, once its pixels reach a 32-byte boundary; the pixels before it and after the last
// whole vector are stored one by one.
void FillRows(const Surface& s, const Rect& area, uint32_t colour) {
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

// Each block one vector permutation, or two for a reach of 16: the permutation reads an
// offset's low three bits, and offsets from 8 on take the second eight pixels.
void StretchBlocks(uint32_t* out, const uint32_t* in, const int* base, const int* offset, int count,
                   int reach) {
    for (int b = 0; b < count; ++b, out += 8) {
        const __m256i at = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(offset + 8 * b));
        const auto* from8 = reinterpret_cast<const __m256i*>(in + base[b]);
        __m256i v = _mm256_permutevar8x32_epi32(_mm256_loadu_si256(from8), at);
        if (reach == 16) {
            const __m256i second = _mm256_permutevar8x32_epi32(_mm256_loadu_si256(from8 + 1), at);
            v = _mm256_blendv_epi8(v, second, _mm256_cmpgt_epi32(at, _mm256_set1_epi32(7)));
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), v);
    }
}

// No sixteens at this width.
struct Eights {
    static constexpr bool kSixteens = false;
    static void BlendCellSixteen(uint32_t*, const uint8_t*, const QuadColours&) {}
    static void BlendTwoOctets(uint32_t*, const uint8_t*, uint32_t*, const uint8_t*,
                               const QuadColours&) {}
    struct MaskSixteens {
        explicit MaskSixteens(const MaskLanes&) {}
        void Blend(uint32_t*, const uint8_t*) const {}
    };
};

}  // namespace

void AddAvx2Kernels(Kernels& k) {
    k.drawCells = DrawWideCells<Eights>;
    k.blendMask = BlendWideMask<Eights>;
    k.fillRows = FillRows;
    k.lineAreas = LineAreasAt;
    k.cellWeights = CellWeights;
    k.gridColumns = GridColumns;
    k.gridLines = GridLines;
    k.rowSpans = RowSpans;
    k.stretchBlocks = StretchBlocks;
}

}  // namespace draw::raster
LODRA_TARGET_END
