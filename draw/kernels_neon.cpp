// Kernels on 128-bit NEON vectors, which every arm64 processor has: cells and masks four
// pixels at a time on 16-bit lanes. The areas that make a cell's box are the portable ones.
#include <arm_neon.h>

#include <cstdint>
#include <cstring>

#include "draw/kernels.h"
#include "draw/pixel.h"

namespace draw::raster {

namespace {

// The blend rule on 16-bit lanes: a sum that starts at 256 p + 128 (Base) takes
// w (colour - p) for each colour; the products wrap around 2^16, the sum does not.
inline uint16x8_t Base(uint16x8_t px) {
    return vaddq_u16(vshlq_n_u16(px, 8), vdupq_n_u16(128));
}
inline uint16x8_t Mix(uint16x8_t sum, uint16x8_t px, uint16x8_t colour, uint16x8_t w) {
    return vmlaq_u16(sum, vsubq_u16(colour, px), w);
}
inline uint16x8_t Decode(uint16x8_t w) {
    return vaddq_u16(w, vshrq_n_u16(w, 7));
}
// A colour's channels on the lanes of two pixels.
inline uint16x8_t Lanes(uint32_t c) {
    return vmovl_u8(vreinterpret_u8_u32(vdup_n_u32(c)));
}
// Byte k of a table to the four lanes of one pixel and byte k' to the next one's; indices
// past the table give zero bytes.
constexpr uint8_t z = 0xFF;
inline uint8x16_t Spread(uint8_t k, uint8_t k1) {
    const uint8_t idx[16] = {k, z, k, z, k, z, k, z, k1, z, k1, z, k1, z, k1, z};
    return vld1q_u8(idx);
}

// The weights of a table's bytes as Spread takes them, decoded.
inline uint16x8_t Weights(uint8x16_t table, uint8x16_t idx) {
    return Decode(vreinterpretq_u16_u8(vqtbl1q_u8(table, idx)));
}

struct QuadColours {
    uint16x8_t fill, ring;
    uint8x16_t loF, loB, hiF, hiB;  // weight bytes of pixels 0, 1 and 2, 3
};

// Pixels x .. x + 3 under the weights at w (f0, b0, .. f3, b3).
inline void BlendCellQuad(uint32_t* p, const uint8_t* w, const QuadColours& c) {
    const uint8x8_t w8 = vld1_u8(w);
    const uint8x16_t wt = vcombine_u8(w8, w8);
    const uint8x16_t px = vld1q_u8(reinterpret_cast<const uint8_t*>(p));
    const uint16x8_t lo = vmovl_u8(vget_low_u8(px)), hi = vmovl_high_u8(px);
    const uint16x8_t slo =
        Mix(Mix(Base(lo), lo, c.fill, Weights(wt, c.loF)), lo, c.ring, Weights(wt, c.loB));
    const uint16x8_t shi =
        Mix(Mix(Base(hi), hi, c.fill, Weights(wt, c.hiF)), hi, c.ring, Weights(wt, c.hiB));
    vst1q_u8(reinterpret_cast<uint8_t*>(p), vcombine_u8(vshrn_n_u16(slo, 8), vshrn_n_u16(shi, 8)));
}

// Whole quads of pixels from the multiple of four at or left of the box; the extra pixels
// have no weight and keep their value. A cell whose quads would leave the clip is drawn
// pixel by pixel.
void DrawCellQuads(const Surface& s, const Rect& clip, const PlacedCell& c) {
    const int first = c.x0 & ~3, quads = (c.x0 + c.w - first + 3) >> 2;
    if (!GroupsInside(clip, c, first, quads, 4)) return DrawCellClipped(s, clip, c);
    const QuadColours colours{Lanes(c.fill), Lanes(c.ring), Spread(0, 2),
                              Spread(1, 3),  Spread(4, 6),  Spread(5, 7)};
    BlendGroupRows(s, c, first, quads, 2,
                   [&](uint32_t* at, const uint8_t* w) { BlendCellQuad(at, w, colours); });
}

void DrawCells(const Surface& s, const Rect& clip, const PlacedCell* cells, int count) {
    for (int i = 0; i < count; ++i)
        if (cells[i].w) DrawCellQuads(s, clip, cells[i]);
}

// Four pixels at a time, weights of 0 as well, then one by one.
void BlendMaskQuads(const Surface& s, const Rect& area, int x, int y, int w, const uint8_t* alpha,
                    uint32_t colour) {
    const uint16x8_t c = Lanes(colour);
    const uint8x16_t toLo = Spread(0, 1), toHi = Spread(2, 3);
    const uint32x4_t opaque = vdupq_n_u32(0xFF000000u);
    for (int j = area.top; j < area.bottom; ++j) {
        uint32_t* row = s.bits + size_t(j) * s.stride;
        const uint8_t* a = alpha + size_t(j - y) * w;
        int i = area.left;
        for (; i + 4 <= area.right; i += 4) {
            uint32_t bytes;
            std::memcpy(&bytes, a + (i - x), 4);
            const uint8x16_t wt = vreinterpretq_u8_u32(vdupq_n_u32(bytes));
            uint8_t* at = reinterpret_cast<uint8_t*>(row + i);
            const uint8x16_t px = vld1q_u8(at);
            const uint16x8_t lo = vmovl_u8(vget_low_u8(px)), hi = vmovl_high_u8(px);
            const uint16x8_t slo = Mix(Base(lo), lo, c, Weights(wt, toLo));
            const uint16x8_t shi = Mix(Base(hi), hi, c, Weights(wt, toHi));
            const uint8x16_t out = vcombine_u8(vshrn_n_u16(slo, 8), vshrn_n_u16(shi, 8));
            vst1q_u8(at, vreinterpretq_u8_u32(vorrq_u32(vreinterpretq_u32_u8(out), opaque)));
        }
        for (; i < area.right; ++i)
            if (a[i - x]) row[i] = Blend(row[i], colour, MaskWeight(a[i - x]));
    }
}

}  // namespace

void AddNeonKernels(Kernels& k) {
    k.drawCells = DrawCells;
    k.blendMask = BlendMaskQuads;
}

}  // namespace draw::raster
