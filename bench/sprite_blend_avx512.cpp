// The sprite reference on 512-bit vectors: sixteen pixels a blend, and a narrow sprite's
// rows two to a vector.
#include <immintrin.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "bench/sprite_plan.h"
#include "draw/kernel_target.h"

// Blends whole spans sixteen pixels at a time through Over16 and Scale16, and hands these
// operations to DrawPlan through Avx512. Wide rows fill a vector by themselves, whereas narrow
// rows are gathered in pairs from two places in the buffer and written back separately. The byte
// and 16-bit lane operations on 512-bit vectors need avx512bw besides avx512f, so both are in the
// target list.
LODRA_TARGET_BEGIN("avx2,avx512f,avx512bw,avx512vl")
#include "bench/sprite_blend.h"

namespace bench::sprite {

namespace {

// Over on sixteen pixels, as on eight in the AVX2 file.
[[gnu::always_inline]] inline __m512i Over16(__m512i dst, __m512i src) {
    const char z = -128;  // a zero byte
    // The byte shuffle works within each 128-bit quarter, so one 16-byte pattern repeated four
    // times serves the whole vector. The mask has all sixteen bits set and therefore clears no
    // lane.
    const __m512i toLo = _mm512_maskz_broadcast_i32x4(
        0xFFFF,         _mm_setr_epi8(3, z, 3, z, 3, z, 3, z, 7, z, 7, z, 7, z, 7, z));
    const __m512i toHi = _mm512_maskz_broadcast_i32x4(
        0xFFFF,         _mm_setr_epi8(11, z, 11, z, 11, z, 11, z, 15, z, 15, z, 15, z, 15, z));
    const __m512i zero = _mm512_setzero_si512(), c255 = _mm512_set1_epi16(255),
                  c128 = _mm512_set1_epi16(128), c257 = _mm512_set1_epi16(257);
    const __m512i invLo = _mm512_sub_epi16(c255, _mm512_shuffle_epi8(src, toLo));
    const __m512i invHi = _mm512_sub_epi16(c255, _mm512_shuffle_epi8(src, toHi));
    const __m512i lo = _mm512_mulhi_epu16(
        _mm512_add_epi16(_mm512_mullo_epi16(_mm512_unpacklo_epi8(dst, zero), invLo), c128), c257);
    const __m512i hi = _mm512_mulhi_epu16(
        _mm512_add_epi16(_mm512_mullo_epi16(_mm512_unpackhi_epi8(dst, zero), invHi), c128), c257);
    return _mm512_adds_epu8(_mm512_packus_epi16(lo, hi), src);
}

// x inv / 255 per channel, rounded, with inv the low byte of each pixel's lane.
[[gnu::always_inline]] inline __m512i Scale16(__m512i x, __m512i inv) {
    const char z = -128;
    // Mask widens each inverse coverage byte to a 32-bit lane, so the factor sits in bytes 0, 4, 8
    // and 12 of a quarter, not in the alpha bytes 3, 7, 11 and 15 that Over16 picks.
    const __m512i toLo = _mm512_maskz_broadcast_i32x4(
        0xFFFF, _mm_setr_epi8(0, z, 0, z, 0, z, 0, z, 4, z, 4, z, 4, z, 4, z));
    const __m512i toHi = _mm512_maskz_broadcast_i32x4(
        0xFFFF, _mm_setr_epi8(8, z, 8, z, 8, z, 8, z, 12, z, 12, z, 12, z, 12, z));
    const __m512i zero = _mm512_setzero_si512(), c128 = _mm512_set1_epi16(128),
                  c257 = _mm512_set1_epi16(257);
    const __m512i lo = _mm512_mulhi_epu16(
        _mm512_add_epi16(
            _mm512_mullo_epi16(_mm512_unpacklo_epi8(x, zero), _mm512_shuffle_epi8(inv, toLo)),
            c128),
        c257);
    const __m512i hi = _mm512_mulhi_epu16(
        _mm512_add_epi16(
            _mm512_mullo_epi16(_mm512_unpackhi_epi8(x, zero), _mm512_shuffle_epi8(inv, toHi)),
            c128),
        c257);
    return _mm512_packus_epi16(lo, hi);
}

[[gnu::always_inline]] inline __m256i Load8(const uint32_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}
[[gnu::always_inline]] inline void Store8(uint32_t* p, __m256i v) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}

struct Avx512 {
    // A narrow row stays at eight pixels although a vector holds sixteen; WidthsOf gives the same
    // pair, and the narrow pool is laid out by it.
    static constexpr int kWide = 16, kNarrow = 8;
    static __m512i Splat(uint32_t c) { return _mm512_set1_epi32(int(c)); }
    static void Blend(uint32_t* d, const uint32_t* s) {
        _mm512_storeu_si512(d, Over16(_mm512_loadu_si512(d), _mm512_loadu_si512(s)));
    }
    static void Copy(uint32_t* d, const uint32_t* s) {
        _mm512_storeu_si512(d, _mm512_loadu_si512(s));
    }
    static void Fill(uint32_t* d, __m512i c) { _mm512_storeu_si512(d, c); }
    static void Mask(uint32_t* d, const uint8_t* inv, bool white) {
        const __m512i flip = white ? _mm512_set1_epi32(-1) : _mm512_setzero_si512();
        // Reads sixteen bytes, one a pixel. AddMask pads a row's last vector with 255, which
        // scales a channel to itself, so pixels past the text keep their colour.
        const __m512i a =
            _mm512_maskz_cvtepu8_epi32(0xFFFF, _mm_loadu_si128(reinterpret_cast<const __m128i*>(inv)));
        const __m512i out =
            _mm512_xor_si512(Scale16(_mm512_xor_si512(_mm512_loadu_si512(d), flip), a), flip);
        _mm512_storeu_si512(d, _mm512_or_si512(out, _mm512_set1_epi32(int(0xFF000000u))));
    }
    // Rows e and e + 1 lie next to each other in the narrow pool, and in one vector here
    // (the masked forms leave GCC no operand to warn of).
    static void Narrow(uint32_t* d, int stride, const uint32_t* s, int h) {
        int e = 0;
        // Takes rows in pairs while two remain: for h = 5, the pairs start at e = 0 and 2, and row
        // 4 is left for the code below. With h = 0 nothing is touched.
        for (; e + 1 < h; e += 2, d += 2 * stride, s += 2 * kNarrow) {
            // The cast leaves the upper half undefined until the insert fills it with the next
            // row. Both rows are loaded before either is stored, which is sound because Prepare
            // makes the stride a multiple of 16 pixels, so the two eight-pixel rows cannot
            // overlap.
            const __m512i dst = _mm512_maskz_inserti64x4(0xFF, _mm512_castsi256_si512(Load8(d)),
                                                         Load8(d + stride), 1);
            const __m512i out = Over16(dst, _mm512_loadu_si512(s));
            Store8(d, _mm512_maskz_extracti64x4_epi64(0xF, out, 0));
            Store8(d + stride, _mm512_maskz_extracti64x4_epi64(0xF, out, 1));
        }
        if (e < h) {
            // The masked loads read just eight pixels and zero the rest, so the last row does not
            // reach past its end in the pool or the buffer.
            const __m512i out =
                Over16(_mm512_maskz_loadu_epi32(0xFF, d), _mm512_maskz_loadu_epi32(0xFF, s));
            Store8(d, _mm512_maskz_extracti64x4_epi64(0xF, out, 0));
        }
    }
};

}  // namespace

void DrawAvx512(const Plan& p, uint32_t* buffer) {
    DrawPlan<Avx512>(p, buffer);
}

}  // namespace bench::sprite
LODRA_TARGET_END
