#pragma once
// The blend of one pixel, the rule every kernel set computes: each channel becomes
//     (k p + f fill + b ring + 128) / 256,   k = 256 - f - b,   f + b <= 256,
// a disc's and a ring's weights at once; a single colour is the same with b = 0. Pixels
// are 0xAARRGGBB and always opaque.
#include <cstdint>

namespace draw::raster {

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

// One colour over a pixel by a weight a of 0 .. 256.
inline uint32_t Blend(uint32_t p, uint32_t colour, uint32_t a) {
    return BlendCell(p, colour, 0, a, 0);
}

inline uint32_t Opaque(uint32_t rgb) {
    return 0xFF000000u | (rgb & 0xFFFFFFu);
}

// A coverage of 8 bits (0 .. 255) as a weight of 0 .. 256.
inline uint32_t MaskWeight(uint32_t coverage) {
    return coverage + (coverage >> 7);
}

}  // namespace draw::raster
