// Kernels on 128-bit SSE2 vectors, which every x86-64 processor has: cells two pixels at a
// time, masks four, on 16-bit lanes.
#include <emmintrin.h>

#include <cstring>

#include "draw/kernels.h"
#include "draw/pixel.h"

namespace draw::raster {

namespace {

// The blend rule on 16-bit lanes: a sum that starts at 256 p + 128 (Base) takes
// w (colour - p) for each colour; the products wrap around 2^16, the sum does not.
inline __m128i Base(__m128i px) {
    return _mm_add_epi16(_mm_slli_epi16(px, 8), _mm_set1_epi16(128));
}
inline __m128i Mix(__m128i sum, __m128i px, __m128i colour, __m128i w) {
    return _mm_add_epi16(sum, _mm_mullo_epi16(_mm_sub_epi16(colour, px), w));
}
inline __m128i Decode(__m128i wt) {
    return _mm_add_epi16(wt, _mm_srli_epi16(wt, 7));
}

// A colour's channels on the 16-bit lanes of two pixels.
inline __m128i Lanes(uint32_t c) {
    const __m128i v = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(c)), _mm_setzero_si128());
    return _mm_unpacklo_epi64(v, v);
}
struct CellColours {
    __m128i fill, ring;
};

// Pixels x, x + 1 of a row under the weights at w (f0, b0, f1, b1).
inline void BlendCellPair(uint32_t* p, const uint8_t* w, const CellColours& c) {
    const __m128i zero = _mm_setzero_si128();
    int32_t bytes;
    std::memcpy(&bytes, w, 4);
    __m128i wt = Decode(_mm_unpacklo_epi8(_mm_cvtsi32_si128(bytes), zero));
    wt = _mm_shufflelo_epi16(wt, _MM_SHUFFLE(3, 1, 2, 0));  // f0 f1 b0 b1
    wt = _mm_unpacklo_epi16(wt, wt);
    const __m128i f = _mm_unpacklo_epi32(wt, wt), b = _mm_unpackhi_epi32(wt, wt);
    const __m128i px =
        _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), zero);
    const __m128i sum = _mm_srli_epi16(Mix(Mix(Base(px), px, c.fill, f), px, c.ring, b), 8);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(sum, sum));
}

template <int Pairs>
void CellRows(uint32_t* p, int stride, const uint8_t* row, int rowBytes, int h,
              const CellColours& colours) {
    for (int e = 0; e < h; ++e, p += stride, row += rowBytes)
        for (int k = 0; k < Pairs; ++k) BlendCellPair(p + 2 * k, row + 4 * k, colours);
}

// Whole pairs of pixels from an even column; the extra pixels have no weight and keep their
// value. A cell whose pairs would leave the clip is drawn pixel by pixel.
void DrawCellPairs(const Surface& s, const Rect& clip, const PlacedCell& c) {
    const int first = c.x0 & ~1, pairs = (c.x0 + c.w - first + 1) >> 1;
    if (!GroupsInside(clip, c, first, pairs, 2)) return DrawCellClipped(s, clip, c);
    const CellColours colours{Lanes(c.fill), Lanes(c.ring)};
    uint32_t* p = s.bits + size_t(c.y0) * s.stride + first;
    const uint8_t* row = c.row + 2 * (first - c.x0);
    const int rowBytes = RowBytes(c.w);
    switch (pairs) {
        case 1:
            return CellRows<1>(p, s.stride, row, rowBytes, c.h, colours);
        case 2:
            return CellRows<2>(p, s.stride, row, rowBytes, c.h, colours);
        case 3:
            return CellRows<3>(p, s.stride, row, rowBytes, c.h, colours);
        default:
            BlendGroupRows(s, c, first, pairs, 1,
                           [&](uint32_t* at, const uint8_t* w) { BlendCellPair(at, w, colours); });
    }
}

void DrawCells(const Surface& s, const Rect& clip, const PlacedCell* cells, int count) {
    for (int i = 0; i < count; ++i)
        if (cells[i].w) DrawCellPairs(s, clip, cells[i]);
}

// Four pixels at a time, weights of 0 as well (they keep the pixel, and skipping them cost
// more in mispredicted branches), then one by one.
void BlendMaskQuads(const Surface& s, const Rect& area, int x, int y, int w, const uint8_t* alpha,
                    uint32_t colour) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i c = _mm_unpacklo_epi8(_mm_set1_epi32(int(colour)), zero);
    const __m128i opaque = _mm_set1_epi32(int(0xFF000000u));
    for (int j = area.top; j < area.bottom; ++j) {
        uint32_t* row = s.bits + size_t(j) * s.stride;
        const uint8_t* a = alpha + size_t(j - y) * w;
        int i = area.left;
        for (; i + 4 <= area.right; i += 4) {
            int32_t bytes;
            std::memcpy(&bytes, a + (i - x), 4);
            __m128i wt = Decode(_mm_unpacklo_epi8(_mm_cvtsi32_si128(bytes), zero));
            wt = _mm_unpacklo_epi16(wt, wt);
            const __m128i w01 = _mm_unpacklo_epi32(wt, wt), w23 = _mm_unpackhi_epi32(wt, wt);
            __m128i* at = reinterpret_cast<__m128i*>(row + i);
            const __m128i px = _mm_loadu_si128(at);
            const __m128i lo = _mm_unpacklo_epi8(px, zero), hi = _mm_unpackhi_epi8(px, zero);
            const __m128i blo = _mm_srli_epi16(Mix(Base(lo), lo, c, w01), 8);
            const __m128i bhi = _mm_srli_epi16(Mix(Base(hi), hi, c, w23), 8);
            _mm_storeu_si128(at, _mm_or_si128(_mm_packus_epi16(blo, bhi), opaque));
        }
        for (; i < area.right; ++i)
            if (a[i - x]) row[i] = Blend(row[i], colour, MaskWeight(a[i - x]));
    }
}

}  // namespace

void AddSse2Kernels(Kernels& k) {
    k.drawCells = DrawCells;
    k.blendMask = BlendMaskQuads;
}

}  // namespace draw::raster
