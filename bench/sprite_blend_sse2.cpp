// The sprite reference on 128-bit vectors, four pixels a blend.
#include <emmintrin.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "bench/sprite_plan.h"
#include "draw/kernel_target.h"

// Does the blending with SSE2 alone, which has no byte shuffle, so factors are spread over the
// channels by unpacking and by 16-bit shuffles. Blend widens four pixels into two halves, runs
// OverHalf on both and packs them again; Mask follows the same path with coverage bytes in place
// of alpha.
LODRA_TARGET_BEGIN("sse2")
#include "bench/sprite_blend.h"

namespace bench::sprite {

namespace {

// Over on one half's two pixels widened to 16-bit lanes, as the wider sets do it.
[[gnu::always_inline]] inline __m128i OverHalf(__m128i d, __m128i s) {
    // After widening, a pixel fills four 16-bit lanes with alpha in the last, so lane 3 of each
    // 64-bit half is copied over that half.
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3)),
                                          _MM_SHUFFLE(3, 3, 3, 3));
    const __m128i p = _mm_add_epi16(_mm_mullo_epi16(d, _mm_sub_epi16(_mm_set1_epi16(255), a)),
                                    _mm_set1_epi16(128));
    return _mm_mulhi_epu16(p, _mm_set1_epi16(257));
}

[[gnu::always_inline]] inline __m128i Load(const uint32_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
[[gnu::always_inline]] inline void Store(uint32_t* p, __m128i v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

struct Sse2 {
    static constexpr int kWide = 4, kNarrow = 4;
    static __m128i Splat(uint32_t c) { return _mm_set1_epi32(int(c)); }
    static void Blend(uint32_t* d, const uint32_t* s) {
        const __m128i zero = _mm_setzero_si128(), src = Load(s), dst = Load(d);
        const __m128i lo = OverHalf(_mm_unpacklo_epi8(dst, zero), _mm_unpacklo_epi8(src, zero));
        const __m128i hi = OverHalf(_mm_unpackhi_epi8(dst, zero), _mm_unpackhi_epi8(src, zero));
        // A zero source pixel leaves the destination as it was and an opaque one replaces it, so
        // blending over the edge of a copied span does no harm.
        Store(d, _mm_adds_epu8(_mm_packus_epi16(lo, hi), src));
    }
    static void Copy(uint32_t* d, const uint32_t* s) { Store(d, Load(s)); }
    static void Fill(uint32_t* d, __m128i c) { Store(d, c); }
    static void Mask(uint32_t* d, const uint8_t* inv, bool white) {
        const __m128i zero = _mm_setzero_si128();
        const __m128i flip = white ? _mm_set1_epi32(-1) : zero;
        int bytes;
        // Copies exactly four bytes, one a pixel, with no demand on the alignment of inv.
        std::memcpy(&bytes, inv, 4);
        // Each pixel's byte to its four channels, on 16-bit lanes.
        const __m128i a8 = _mm_unpacklo_epi8(_mm_cvtsi32_si128(bytes), zero);
        // With factors i0 to i3, a holds i0 i0 i1 i1 i2 i2 i3 i3; doubling its 32-bit pairs gives
        // four of i0 then four of i1 in both, and i2 and i3 likewise in both2.
        const __m128i a = _mm_unpacklo_epi16(a8, a8), both = _mm_unpacklo_epi32(a, a);
        const __m128i both2 = _mm_unpackhi_epi32(a, a);
        const __m128i x = _mm_xor_si128(Load(d), flip);
        const auto scale = [](__m128i v, __m128i w) {
            return _mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(v, w), _mm_set1_epi16(128)),
                                   _mm_set1_epi16(257));
        };
        const __m128i out = _mm_packus_epi16(scale(_mm_unpacklo_epi8(x, zero), both),
                                             scale(_mm_unpackhi_epi8(x, zero), both2));
        Store(d, _mm_or_si128(_mm_xor_si128(out, flip), _mm_set1_epi32(int(0xFF000000u))));
    }
    static void Narrow(uint32_t* d, int stride, const uint32_t* s, int h) {
        // The narrow pool pads rows to kNarrow with transparent pixels, so s steps by that much
        // whatever the sprite's own width, while d steps by a buffer row.
        for (int e = 0; e < h; ++e, d += stride, s += kNarrow) Blend(d, s);
    }
};

}  // namespace

void DrawSse2(const Plan& p, uint32_t* buffer) {
    DrawPlan<Sse2>(p, buffer);
}

}  // namespace bench::sprite
LODRA_TARGET_END
