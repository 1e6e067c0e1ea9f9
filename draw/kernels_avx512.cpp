// Kernels on 512-bit vectors where the processor has AVX-512BW: cells and masks sixteen
// pixels at a time, or two rows' octets in one vector, in the AVX2 kernels' arithmetic;
// the areas are AVX2's.
#include <immintrin.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "draw/kernel_target.h"
#include "draw/kernels.h"

LODRA_TARGET_BEGIN("avx2,avx512f,avx512bw,avx512vl")
#include "draw/kernels_avx2_cells.h"

namespace draw::raster {

namespace {

// The blend rule on 512-bit vectors of 16-bit lanes, as Mix in the AVX2 kernels.
[[gnu::always_inline]] inline __m512i Mix16(__m512i sum, __m512i px, __m512i colour, __m512i w) {
    return _mm512_add_epi16(sum, _mm512_mullo_epi16(_mm512_sub_epi16(colour, px), w));
}
[[gnu::always_inline]] inline __m512i Decode16(__m512i wt) {
    return _mm512_add_epi16(wt, _mm512_srli_epi16(wt, 7));
}
// A 256-bit vector in both halves (the unmasked broadcast leaves GCC warning of an operand
// it never reads).
[[gnu::always_inline]] inline __m512i BothHalves(__m256i v) {
    return _mm512_maskz_broadcast_i64x4(0xFF, v);
}
// The lower half from a, the upper from b (masked, for the same warning).
[[gnu::always_inline]] inline __m512i Halves(__m256i a, __m256i b) {
    return _mm512_maskz_inserti64x4(0xFF, _mm512_castsi256_si512(a), b, 1);
}

struct Sixteens {
    static constexpr bool kSixteens = true;

    // Four quads of pixels `px` (one in each 128-bit lane) under their weights widened
    // together (`wt`): BlendQuadPair on 512-bit vectors, whose lanes shuffle as each half of
    // its.
    [[gnu::always_inline]] static __m512i BlendQuadQuad(__m512i px, __m512i wt,
                                                        const QuadColours& c) {
        wt = Decode16(wt);
        const __m512i zero = _mm512_setzero_si512(), half = _mm512_set1_epi8(-128);
        const __m512i fill = BothHalves(c.fill), ring = BothHalves(c.ring);
        const __m512i pl = _mm512_unpacklo_epi8(px, zero), ph = _mm512_unpackhi_epi8(px, zero);
        const __m512i lo =
            _mm512_srli_epi16(Mix16(Mix16(_mm512_unpacklo_epi8(half, px), pl, fill,
                                          _mm512_shuffle_epi8(wt, BothHalves(c.loF))),
                                    pl, ring, _mm512_shuffle_epi8(wt, BothHalves(c.loB))),
                              8);
        const __m512i hi =
            _mm512_srli_epi16(Mix16(Mix16(_mm512_unpackhi_epi8(half, px), ph, fill,
                                          _mm512_shuffle_epi8(wt, BothHalves(c.hiF))),
                                    ph, ring, _mm512_shuffle_epi8(wt, BothHalves(c.hiB))),
                              8);
        return _mm512_packus_epi16(lo, hi);
    }
    // Pixels x .. x + 15 under the weights at w, loaded and stored as one vector.
    [[gnu::always_inline]] static void BlendCellSixteen(uint32_t* p, const uint8_t* w,
                                                        const QuadColours& c) {
        const __m512i wt =
            _mm512_cvtepu8_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(w)));
        _mm512_storeu_si512(p, BlendQuadQuad(_mm512_loadu_si512(p), wt, c));
    }
    // The octets at p0 and p1 (of different rows) under the weights at w0 and w1, each
    // loaded and stored on its own, as BlendCellOctet does.
    [[gnu::always_inline]] static void BlendTwoOctets(uint32_t* p0, const uint8_t* w0, uint32_t* p1,
                                                      const uint8_t* w1, const QuadColours& c) {
        __m256i *at0 = reinterpret_cast<__m256i*>(p0), *at1 = reinterpret_cast<__m256i*>(p1);
        const __m512i px = Halves(_mm256_loadu_si256(at0), _mm256_loadu_si256(at1));
        const __m256i wt = _mm256_inserti128_si256(
            _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(w0))),
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(w1)), 1);
        const __m512i out = BlendQuadQuad(px, _mm512_cvtepu8_epi16(wt), c);
        _mm256_storeu_si256(at0, _mm512_maskz_extracti64x4_epi64(0xF, out, 0));
        _mm256_storeu_si256(at1, _mm512_maskz_extracti64x4_epi64(0xF, out, 1));
    }

    // The mask's shuffles in each quarter, where a quarter's pixels take bytes 4 k .. 4 k + 3
    // of the sixteen: the upper half's indices are 8 past the lower's (zero bytes stay zero).
    struct MaskSixteens {
        __m512i colour, toLo, toHi;
        explicit MaskSixteens(const MaskLanes& m)
            : colour(BothHalves(m.colour)),
              toLo(Halves(m.toLo, _mm256_add_epi8(m.toLo, _mm256_set1_epi8(8)))),
              toHi(Halves(m.toHi, _mm256_add_epi8(m.toHi, _mm256_set1_epi8(8)))) {}
        [[gnu::always_inline]] void Blend(uint32_t* row, const uint8_t* a) const {
            const __m512i wt = _mm512_maskz_broadcast_i32x4(
                0xFFFF, _mm_loadu_si128(reinterpret_cast<const __m128i*>(a)));
            const __m512i px = _mm512_loadu_si512(row);
            const __m512i zero = _mm512_setzero_si512(), half = _mm512_set1_epi8(-128);
            const __m512i lo = _mm512_srli_epi16(
                Mix16(_mm512_unpacklo_epi8(half, px), _mm512_unpacklo_epi8(px, zero), colour,
                      Decode16(_mm512_shuffle_epi8(wt, toLo))),
                8);
            const __m512i hi = _mm512_srli_epi16(
                Mix16(_mm512_unpackhi_epi8(half, px), _mm512_unpackhi_epi8(px, zero), colour,
                      Decode16(_mm512_shuffle_epi8(wt, toHi))),
                8);
            _mm512_storeu_si512(row, _mm512_or_si512(_mm512_packus_epi16(lo, hi),
                                                     _mm512_set1_epi32(int(0xFF000000u))));
        }
    };
};

}  // namespace

void AddAvx512Kernels(Kernels& k) {
    k.drawCells = DrawWideCells<Sixteens>;
    k.blendMask = BlendWideMask<Sixteens>;
}

}  // namespace draw::raster
LODRA_TARGET_END
