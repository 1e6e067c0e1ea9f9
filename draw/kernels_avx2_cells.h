#pragma once
// Cells and masks on 256-bit vectors, written once for the AVX2 and the AVX-512 kernel
// sets: each includes this inside its own target region, and the anonymous namespace gives
// each its own copy. The templates take the set's wider steps from a policy W:
//     W::kSixteens                   whether the set blends sixteen pixels in one vector;
//     W::BlendCellSixteen(p, w, c)   pixels p .. p + 15 under the weights at w;
//     W::BlendTwoOctets(p0, w0, p1, w1, c)  the octets of two rows in one vector;
//     W::MaskSixteens                a mask's sixteens, made from the MaskLanes of its
//                                    colour: Blend(row, a) blends row[0 .. 15] by a[0 .. 15].
// Every width blends the same pixels by the same arithmetic and gives the same result. The
// includers include the headers below before their target region.
#include <immintrin.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "draw/kernels.h"

namespace draw::raster {
namespace {

// The blend rule on 16-bit lanes: a sum that starts at 256 p + 128 takes w (colour - p)
// for each colour, then drops its low byte; the products wrap around 2^16, the sum does not.
[[gnu::always_inline]] inline __m256i Mix(__m256i sum, __m256i px, __m256i colour, __m256i w) {
    return _mm256_add_epi16(sum, _mm256_mullo_epi16(_mm256_sub_epi16(colour, px), w));
}
[[gnu::always_inline]] inline __m256i Decode(__m256i wt) {
    return _mm256_add_epi16(wt, _mm256_srli_epi16(wt, 7));
}

// The colours on 16-bit lanes, and the shuffles that give each channel its pixel's f or b:
// toF and toB of pixels 0, 1 | 2, 3 from a quad's eight weight bytes in both halves, the
// others of pixels 0, 1 (lo) and 2, 3 (hi) of each half from a pair of quads' weights
// widened to 16 bits, a quad to each half.
struct QuadColours {
    __m256i fill, ring, toF, toB, loF, loB, hiF, hiB;
};
// In each half, the 16-bit word at byte a to the first pixel's four lanes and that at b to
// the second's.
[[gnu::always_inline]] inline __m256i TwoWords(char a, char b) {
    const char a1 = char(a + 1), b1 = char(b + 1);
    return _mm256_setr_epi8(a, a1, a, a1, a, a1, a, a1, b, b1, b, b1, b, b1, b, b1,  //
                            a, a1, a, a1, a, a1, a, a1, b, b1, b, b1, b, b1, b, b1);
}
[[gnu::always_inline]] inline QuadColours MakeQuadColours(uint32_t fill, uint32_t ring) {
    const char z = -128;  // a zero byte
    return {_mm256_broadcastq_epi64(_mm_cvtepu8_epi16(_mm_cvtsi32_si128(int(fill)))),
            _mm256_broadcastq_epi64(_mm_cvtepu8_epi16(_mm_cvtsi32_si128(int(ring)))),
            _mm256_setr_epi8(0, z, 0, z, 0, z, 0, z, 2, z, 2, z, 2, z, 2, z,  //
                             4, z, 4, z, 4, z, 4, z, 6, z, 6, z, 6, z, 6, z),
            _mm256_setr_epi8(1, z, 1, z, 1, z, 1, z, 3, z, 3, z, 3, z, 3, z,  //
                             5, z, 5, z, 5, z, 5, z, 7, z, 7, z, 7, z, 7, z),
            TwoWords(0, 4),
            TwoWords(2, 6),
            TwoWords(8, 12),
            TwoWords(10, 14)};
}
// A cell's blend of pixels px on 16-bit lanes, from `base` = 256 px + 128.
[[gnu::always_inline]] inline __m256i BlendLanes(__m256i px, __m256i base, __m256i f, __m256i b,
                                                 const QuadColours& c) {
    return _mm256_srli_epi16(Mix(Mix(base, px, c.fill, f), px, c.ring, b), 8);
}
// Pixels x .. x + 3 under the weights at w.
[[gnu::always_inline]] inline void BlendCellQuad(uint32_t* p, const uint8_t* w,
                                                 const QuadColours& c) {
    int64_t bytes;
    std::memcpy(&bytes, w, 8);
    const __m256i wt = _mm256_set1_epi64x(bytes);
    const __m256i f = Decode(_mm256_shuffle_epi8(wt, c.toF));
    const __m256i b = Decode(_mm256_shuffle_epi8(wt, c.toB));
    __m128i* at = reinterpret_cast<__m128i*>(p);
    const __m256i px = _mm256_cvtepu8_epi16(_mm_loadu_si128(at));
    const __m256i base = _mm256_add_epi16(_mm256_slli_epi16(px, 8), _mm256_set1_epi16(128));
    const __m256i sum = BlendLanes(px, base, f, b, c);
    _mm_storeu_si128(
        at, _mm_packus_epi16(_mm256_castsi256_si128(sum), _mm256_extracti128_si256(sum, 1)));
}
// Two quads of pixels `px` (one in each half) under their weights widened together (`wt`):
// the halves keep the quads apart, and unpacking each half's bytes low and high keeps them
// in order for the pack.
[[gnu::always_inline]] inline __m256i BlendQuadPair(__m256i px, __m256i wt, const QuadColours& c) {
    wt = Decode(wt);
    const __m256i zero = _mm256_setzero_si256(), half = _mm256_set1_epi8(-128);
    // A byte p unpacked above a byte of 128 is the lane 256 p + 128.
    const __m256i lo =
        BlendLanes(_mm256_unpacklo_epi8(px, zero), _mm256_unpacklo_epi8(half, px),
                   _mm256_shuffle_epi8(wt, c.loF), _mm256_shuffle_epi8(wt, c.loB), c);
    const __m256i hi =
        BlendLanes(_mm256_unpackhi_epi8(px, zero), _mm256_unpackhi_epi8(half, px),
                   _mm256_shuffle_epi8(wt, c.hiF), _mm256_shuffle_epi8(wt, c.hiB), c);
    return _mm256_packus_epi16(lo, hi);
}
// Pixels x .. x + 7 under the weights at w, loaded and stored as one vector.
[[gnu::always_inline]] inline void BlendCellOctet(uint32_t* p, const uint8_t* w,
                                                  const QuadColours& c) {
    __m256i* at = reinterpret_cast<__m256i*>(p);
    _mm256_storeu_si256(
        at, BlendQuadPair(
                _mm256_loadu_si256(at),
                _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(w))), c));
}
// The quads at p0 and p1 (of different rows) under the weights at w0 and w1, each loaded
// and stored on its own.
[[gnu::always_inline]] inline void BlendTwoQuads(uint32_t* p0, const uint8_t* w0, uint32_t* p1,
                                                 const uint8_t* w1, const QuadColours& c) {
    const __m128i wt = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(w0)),
                                          _mm_loadl_epi64(reinterpret_cast<const __m128i*>(w1)));
    __m128i *at0 = reinterpret_cast<__m128i*>(p0), *at1 = reinterpret_cast<__m128i*>(p1);
    const __m256i out =
        BlendQuadPair(_mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(at0)),
                                              _mm_loadu_si128(at1), 1),
                      _mm256_cvtepu8_epi16(wt), c);
    _mm_storeu_si128(at0, _mm256_castsi256_si128(out));
    _mm_storeu_si128(at1, _mm256_extracti128_si256(out, 1));
}
// n quads from x, as wide a step at a time as the set takes.
template <class W>
[[gnu::always_inline]] inline void BlendCellQuads(uint32_t* p, const uint8_t* w, int n,
                                                  const QuadColours& c) {
    if constexpr (W::kSixteens)
        for (; n >= 4; n -= 4, p += 16, w += 32) W::BlendCellSixteen(p, w, c);
    for (; n >= 2; n -= 2, p += 8, w += 16) BlendCellOctet(p, w, c);
    if (n) BlendCellQuad(p, w, c);
}

// Rows of Quads quads; with an odd number, the last quads of two rows are blended together.
template <int Quads, class W>
[[gnu::always_inline]] inline void CellQuadRows(uint32_t* p, int stride, const uint8_t* row,
                                                int rowBytes, int h, const QuadColours& c) {
    // Sixteen pixels at a time, two rows at a time where a row leaves an octet or a quad
    // after its sixteens: the two rows' octets are blended in one vector, and their quads
    // in another.
    constexpr int sixteens = Quads / 4, octet = (Quads / 2) & 1, quad = Quads & 1;
    if constexpr (W::kSixteens && (octet || quad)) {
        int e = 0;
        for (; e + 2 <= h; e += 2, p += 2 * stride, row += 2 * rowBytes) {
            uint32_t* const p1 = p + stride;
            const uint8_t* const row1 = row + rowBytes;
            for (int k = 0; k < sixteens; ++k) {
                W::BlendCellSixteen(p + 16 * k, row + 32 * k, c);
                W::BlendCellSixteen(p1 + 16 * k, row1 + 32 * k, c);
            }
            int x = 16 * sixteens;
            if constexpr (octet) {
                W::BlendTwoOctets(p + x, row + 2 * x, p1 + x, row1 + 2 * x, c);
                x += 8;
            }
            if constexpr (quad) BlendTwoQuads(p + x, row + 2 * x, p1 + x, row1 + 2 * x, c);
        }
        if (e < h) BlendCellQuads<W>(p, row, Quads, c);
        return;
    }
    constexpr int even = Quads & ~1;
    int e = 0;
    if constexpr (Quads & 1)
        for (; e + 2 <= h; e += 2, p += 2 * stride, row += 2 * rowBytes) {
            BlendCellQuads<W>(p, row, even, c);
            BlendCellQuads<W>(p + stride, row + rowBytes, even, c);
            BlendTwoQuads(p + 4 * even, row + 8 * even, p + stride + 4 * even,
                          row + rowBytes + 8 * even, c);
        }
    for (; e < h; ++e, p += stride, row += rowBytes) BlendCellQuads<W>(p, row, Quads, c);
}

// CellQuadRows<quads> where quads is one of 1 .. sizeof...(Quads); false for others.
template <class W, int... Quads>
[[gnu::always_inline]] inline bool CellQuadRowsOf(int quads, uint32_t* p, int stride,
                                                  const uint8_t* row, int rowBytes, int h,
                                                  const QuadColours& c,
                                                  std::integer_sequence<int, Quads...>) {
    return ((quads == Quads + 1 ? (CellQuadRows<Quads + 1, W>(p, stride, row, rowBytes, h, c), true)
                                : false) ||
            ...);
}

// Whole quads of pixels from column `first`; the extra pixels have no weight and keep
// their value.
template <class W>
[[gnu::always_inline]] inline void DrawCellQuads(const Surface& s, const PlacedCell& c, int first,
                                                 int quads) {
    const QuadColours colours = MakeQuadColours(c.fill, c.ring);
    uint32_t* p = s.bits + size_t(c.y0) * s.stride + first;
    const uint8_t* row = c.row + 2 * (first - c.x0);
    const int rowBytes = RowBytes(c.w);
    // Up to twelve quads a row, blending a solid run and the empty corners costs less than
    // finding them in each row.
    constexpr int kUnrolledQuads = 12;
    if (CellQuadRowsOf<W>(quads, p, s.stride, row, rowBytes, c.h, colours,
                          std::make_integer_sequence<int, kUnrolledQuads>{}))
        return;
    for (int e = 0; e < c.h; ++e, p += s.stride, row += rowBytes) {
        const RowGroups g = GroupsOf(c, e, first, quads, 2);
        BlendCellQuads<W>(p + 4 * g.k0, row + 8 * g.k0, g.a - g.k0, colours);
        std::fill(p + 4 * g.a, p + 4 * g.z, c.fill);
        BlendCellQuads<W>(p + 4 * g.z, row + 8 * g.z, g.k1 - g.z, colours);
    }
}

// Quads from the multiple of four at or left of the box; only a box narrower than 16 pixels
// that those would take one more quad for starts its quads at x0. Neighbouring cells share
// pixels, and the next cell loads what this one has just stored: quads at the same
// addresses as the next cell's let the store reach the load without waiting for the cache,
// and the narrow boxes save more work than the waits cost.
template <class W>
[[gnu::always_inline]] inline void DrawWideCell(const Surface& s, const Rect& clip,
                                                const PlacedCell& c) {
    int first = c.x0 & ~3, quads = (c.x0 + c.w - first + 3) >> 2;
    if (!c.runs && ((c.w + 3) >> 2) < quads) first = c.x0, quads = (c.w + 3) >> 2;
    if (GroupsInside(clip, c, first, quads, 4))
        DrawCellQuads<W>(s, c, first, quads);
    else
        DrawCellClipped(s, clip, c);
}

template <class W>
void DrawWideCells(const Surface& s, const Rect& clip, const PlacedCell* cells, int count) {
    for (int i = 0; i < count; ++i)
        if (cells[i].w) DrawWideCell<W>(s, clip, cells[i]);
}

// ---- Masks ----

// A mask's colour on 16-bit lanes and the shuffles that take weight bytes to the lanes of
// pixels 0, 1 | 4, 5 (lo) and 2, 3 | 6, 7 (hi), as the pixels unpack in each half.
struct MaskLanes {
    __m256i colour, toLo, toHi;
};
[[gnu::always_inline]] inline MaskLanes MakeMaskLanes(uint32_t colour) {
    const char z = -128;  // a zero byte
    return {_mm256_unpacklo_epi8(_mm256_set1_epi32(int(colour)), _mm256_setzero_si256()),
            _mm256_setr_epi8(0, z, 0, z, 0, z, 0, z, 1, z, 1, z, 1, z, 1, z,  //
                             4, z, 4, z, 4, z, 4, z, 5, z, 5, z, 5, z, 5, z),
            _mm256_setr_epi8(2, z, 2, z, 2, z, 2, z, 3, z, 3, z, 3, z, 3, z,  //
                             6, z, 6, z, 6, z, 6, z, 7, z, 7, z, 7, z, 7, z)};
}
// Eight pixels under the eight weight bytes in the low quadword of each half of wt.
[[gnu::always_inline]] inline __m256i BlendMaskOctet(__m256i px, __m256i wt, const MaskLanes& m) {
    const __m256i zero = _mm256_setzero_si256(), half = _mm256_set1_epi8(-128);
    const __m256i lo =
        _mm256_srli_epi16(Mix(_mm256_unpacklo_epi8(half, px), _mm256_unpacklo_epi8(px, zero),
                              m.colour, Decode(_mm256_shuffle_epi8(wt, m.toLo))),
                          8);
    const __m256i hi =
        _mm256_srli_epi16(Mix(_mm256_unpackhi_epi8(half, px), _mm256_unpackhi_epi8(px, zero),
                              m.colour, Decode(_mm256_shuffle_epi8(wt, m.toHi))),
                          8);
    return _mm256_or_si256(_mm256_packus_epi16(lo, hi), _mm256_set1_epi32(int(0xFF000000u)));
}

// The whole mask eight pixels at a time while eight remain of a row, in one call: a text's
// mask is a few octets wide, and a call per row cost about as much as blending them. A
// row's last pixels are loaded and stored under a mask of lanes.
template <class W>
void BlendWideMask(const Surface& s, const Rect& area, int x, int y, int w, const uint8_t* alpha,
                   uint32_t colour) {
    const MaskLanes m = MakeMaskLanes(colour);
    const typename W::MaskSixteens sixteens(m);
    for (int j = area.top; j < area.bottom; ++j) {
        const uint8_t* a = alpha + size_t(j - y) * w;
        uint32_t* row = s.bits + size_t(j) * s.stride;
        int i = area.left;
        if constexpr (W::kSixteens)
            for (; i + 16 <= area.right; i += 16) sixteens.Blend(row + i, a + (i - x));
        for (; i + 8 <= area.right; i += 8) {
            int64_t bytes;
            std::memcpy(&bytes, a + (i - x), 8);
            __m256i* at = reinterpret_cast<__m256i*>(row + i);
            _mm256_storeu_si256(
                at, BlendMaskOctet(_mm256_loadu_si256(at), _mm256_set1_epi64x(bytes), m));
        }
        if (i == area.right) continue;
        const int n = area.right - i;
        int64_t bytes = 0;
        std::memcpy(&bytes, a + (i - x), size_t(n));
        const __m256i lanes =
            _mm256_cmpgt_epi32(_mm256_set1_epi32(n), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
        int* at = reinterpret_cast<int*>(row + i);
        _mm256_maskstore_epi32(
            at, lanes,
            BlendMaskOctet(_mm256_maskload_epi32(at, lanes), _mm256_set1_epi64x(bytes), m));
    }
}

}  // namespace
}  // namespace draw::raster
