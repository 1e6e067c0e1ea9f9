// The sprite reference on 256-bit vectors, eight pixels a blend.
#include <immintrin.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "bench/sprite_plan.h"
#include "draw/kernel_target.h"

// Supplies DrawPlan with its 256-bit pixel operations and exposes the result as one entry point.
// Premultiplied sprite pixels go through Over8 and text coverage through Scale8, while copies and
// fills store whole vectors without arithmetic. The plan is read and the buffer changed in place.
// sprite_blend.h is included after the target macro, so that it falls inside the region.
LODRA_TARGET_BEGIN("avx2")
#include "bench/sprite_blend.h"

namespace bench::sprite {

namespace {

// Over on eight pixels: d (255 - a) + 128 on 16-bit lanes, divided by 255 as (p 257) >> 16.
[[gnu::always_inline]] inline __m256i Over8(__m256i dst, __m256i src) {
    const char z = -128;  // a zero byte
    // A shuffle index with its top bit set yields zero, so an alpha byte becomes a 16-bit value
    // repeated for its pixel's four channels. Shuffles and unpacks stay within 128-bit halves:
    // toLo serves pixels 0, 1, 4 and 5, toHi the other four.
    const __m256i toLo = _mm256_setr_epi8(3, z, 3, z, 3, z, 3, z, 7, z, 7, z, 7, z, 7, z,  //
                                          3, z, 3, z, 3, z, 3, z, 7, z, 7, z, 7, z, 7, z);
    const __m256i toHi =
        _mm256_setr_epi8(11, z, 11, z, 11, z, 11, z, 15, z, 15, z, 15, z, 15, z,  //
                         11, z, 11, z, 11, z, 11, z, 15, z, 15, z, 15, z, 15, z);
    const __m256i zero = _mm256_setzero_si256(), c255 = _mm256_set1_epi16(255),
                  c128 = _mm256_set1_epi16(128), c257 = _mm256_set1_epi16(257);
    const __m256i invLo = _mm256_sub_epi16(c255, _mm256_shuffle_epi8(src, toLo));
    const __m256i invHi = _mm256_sub_epi16(c255, _mm256_shuffle_epi8(src, toHi));
    // The largest sum, 255 * 255 + 128 = 65153, still fits an unsigned 16-bit lane, hence the
    // unsigned high multiply. For d = 200 and a = 128, 200 * 127 + 128 = 25528, and 25528 * 257 >>
    // 16 = 100.
    const __m256i lo = _mm256_mulhi_epu16(
        _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(dst, zero), invLo), c128), c257);
    const __m256i hi = _mm256_mulhi_epu16(
        _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(dst, zero), invHi), c128), c257);
    // Packing works within the same halves as the unpacks, which puts the pixels back in order.
    return _mm256_adds_epu8(_mm256_packus_epi16(lo, hi), src);
}

// x inv / 255 per channel, rounded, with inv the low byte of each pixel's lane.
[[gnu::always_inline]] inline __m256i Scale8(__m256i x, __m256i inv) {
    const char z = -128;
    const __m256i toLo = _mm256_setr_epi8(0, z, 0, z, 0, z, 0, z, 4, z, 4, z, 4, z, 4, z,  //
                                          0, z, 0, z, 0, z, 0, z, 4, z, 4, z, 4, z, 4, z);
    const __m256i toHi =
        _mm256_setr_epi8(8, z, 8, z, 8, z, 8, z, 12, z, 12, z, 12, z, 12, z,  //
                         8, z, 8, z, 8, z, 8, z, 12, z, 12, z, 12, z, 12, z);
    const __m256i zero = _mm256_setzero_si256(), c128 = _mm256_set1_epi16(128),
                  c257 = _mm256_set1_epi16(257);
    const __m256i lo = _mm256_mulhi_epu16(
        _mm256_add_epi16(
            _mm256_mullo_epi16(_mm256_unpacklo_epi8(x, zero), _mm256_shuffle_epi8(inv, toLo)),
            c128),
        c257);
    const __m256i hi = _mm256_mulhi_epu16(
        _mm256_add_epi16(
            _mm256_mullo_epi16(_mm256_unpackhi_epi8(x, zero), _mm256_shuffle_epi8(inv, toHi)),
            c128),
        c257);
    return _mm256_packus_epi16(lo, hi);
}

[[gnu::always_inline]] inline __m256i Load(const uint32_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}
[[gnu::always_inline]] inline void Store(uint32_t* p, __m256i v) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}

struct Avx2 {
    // These must agree with WidthsOf for kAvx2, since the plan's pools are padded to those widths.
    static constexpr int kWide = 8, kNarrow = 8;
    static __m256i Splat(uint32_t c) { return _mm256_set1_epi32(int(c)); }
    static void Blend(uint32_t* d, const uint32_t* s) { Store(d, Over8(Load(d), Load(s))); }
    static void Copy(uint32_t* d, const uint32_t* s) { Store(d, Load(s)); }
    static void Fill(uint32_t* d, __m256i c) { Store(d, c); }
    static void Mask(uint32_t* d, const uint8_t* inv, bool white) {
        const __m256i flip = white ? _mm256_set1_epi32(-1) : _mm256_setzero_si256();
        const __m256i a =
            _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(inv)));
        // Flipping turns x into 255 - x, so scaling towards black becomes scaling towards white.
        // For x = 100 and inv = 55, white gives 255 - 33 = 222 and black gives 22.
        const __m256i out = _mm256_xor_si256(Scale8(_mm256_xor_si256(Load(d), flip), a), flip);
        Store(d, _mm256_or_si256(out, _mm256_set1_epi32(int(0xFF000000u))));
    }
    static void Narrow(uint32_t* d, int stride, const uint32_t* s, int h) {
        for (int e = 0; e < h; ++e, d += stride, s += kNarrow) Blend(d, s);
    }
};

}  // namespace

void DrawAvx2(const Plan& p, uint32_t* buffer) {
    DrawPlan<Avx2>(p, buffer);
}

}  // namespace bench::sprite
LODRA_TARGET_END
