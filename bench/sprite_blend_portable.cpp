// The sprite reference without vectors: what a processor without any of the others draws.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "bench/sprite_plan.h"
#include "bench/sprite_blend.h"

namespace bench::sprite {

namespace {

// Draws the plan with plain integer arithmetic, one channel at a time, using the same rounding as
// the vector code so that the pictures match. Portable groups the pixels by four and gives
// DrawPlan the same set of operations as the vector types.
inline uint32_t Over(uint32_t d, uint32_t s) {
    const uint32_t inv = 255 - (s >> 24);
    uint32_t out = 0;
    for (int sh = 0; sh < 32; sh += 8) {
        const uint32_t p = ((d >> sh) & 0xFF) * inv + 128;
        // The clamp keeps a sum above 255 from carrying into the next channel, as the saturating
        // add does in the vector versions.
        out |= std::min(255u, ((p * 257) >> 16) + ((s >> sh) & 0xFF)) << sh;
    }
    return out;
}

struct Portable {
    static constexpr int kWide = 4, kNarrow = 4;
    // One pixel is enough here, because Fill repeats it itself.
    static uint32_t Splat(uint32_t c) { return c; }
    static void Blend(uint32_t* d, const uint32_t* s) {
        for (int i = 0; i < kWide; ++i) d[i] = Over(d[i], s[i]);
    }
    static void Copy(uint32_t* d, const uint32_t* s) { std::copy_n(s, kWide, d); }
    static void Fill(uint32_t* d, uint32_t c) { std::fill_n(d, kWide, c); }
    static void Mask(uint32_t* d, const uint8_t* inv, bool white) {
        const uint32_t flip = white ? 0xFFFFFFFFu : 0u;
        for (int i = 0; i < kWide; ++i) {
            const uint32_t x = d[i] ^ flip;
            uint32_t out = 0;
            for (int sh = 0; sh < 32; sh += 8)
                out |= ((((x >> sh) & 0xFF) * inv[i] + 128) * 257 >> 16) << sh;
            // The alpha byte was scaled along with the colours, so it is set back to opaque.
            d[i] = (out ^ flip) | 0xFF000000u;
        }
    }
    static void Narrow(uint32_t* d, int stride, const uint32_t* s, int h) {
        for (int e = 0; e < h; ++e, d += stride, s += kNarrow) Blend(d, s);
    }
};

}  // namespace

void DrawPortable(const Plan& p, uint32_t* buffer) {
    DrawPlan<Portable>(p, buffer);
}

}  // namespace bench::sprite
