#pragma once
// A cell's box of weights placed on the image: what the cell stamps give and every kernel
// set blends. Each pixel of a box keeps two weights, f for the disc's colour and b for the
// ring's (the old pixel keeps the rest, see pixel.h), each stored as the byte w - (w > 128)
// and read back as byte + (byte >> 7); 128 is stored as 127, so that f + b never exceeds
// 256. Every kernel relies on this:
// - a box row holds (f, b) for pixels x0 .. x0 + w - 1 with kRowGap pixels of no weight on
//   either side, so that pairs of pixels from the even column at or left of x0, and quads
//   from the multiple of four or from x0, read only the stamp's own bytes and leave the
//   pixels without weight as they were;
// - f + b <= 256 once decoded, so no 16-bit lane of a blend exceeds 255 x 256 + 128;
// - the pixels of a solid run weigh (256, 0): storing the disc's colour there is what a
//   blend gives.
#include <algorithm>
#include <cstdint>

#include "draw/raster.h"

namespace draw::raster {

constexpr int kRowGap = 3;
// Boxes at least this wide keep their rows' runs.
constexpr int kSolidRun = 16;
// From one row of a box of width w to the next.
constexpr int RowBytes(int w) {
    return 2 * (w + kRowGap);
}

inline uint8_t EncodeWeight(int w) {
    return static_cast<uint8_t>(w <= 127 ? w : w == 128 ? 127 : w - 1);
}
inline uint32_t DecodeWeight(uint32_t byte) {
    return byte + (byte >> 7);
}

// A cell's box at its place, with the cell's colours (opaque): the stamp's rows from
// (x0, y0), and for a box at least kSolidRun wide its rows' runs, four columns from x0 per
// row: where its pixels with weight start, its run of pixels wholly in the disc's colour
// (first, end; both at the row's end where there is none) and where its pixels with
// weight end.
struct PlacedCell {
    int x0, y0, w, h;
    const uint8_t* row;  // the first row's pixel x0
    const uint16_t* runs;
    uint32_t fill, ring;
};

// Row e of a placed cell in groups of 2^shift pixels, the first group at column `first`:
// groups [k0, a) and [z, k1) are blended and those in between stored, since they lie in
// the row's solid run, where blending gives the disc's colour as well; outside [k0, k1)
// no pixel has weight. A box without runs blends all its `groups`.
struct RowGroups {
    int k0, a, z, k1;
};
inline RowGroups GroupsOf(const PlacedCell& c, int e, int first, int groups, int shift) {
    if (!c.runs) return {0, groups, groups, groups};
    const uint16_t* run = c.runs + 4 * e;
    const int lead = c.x0 - first, up = (1 << shift) - 1;
    const int a = (lead + run[1] + up) >> shift;
    return {(lead + run[0]) >> shift, a, std::max(a, (lead + run[2]) >> shift),
            (lead + run[3] + up) >> shift};
}

// Every row of a placed cell in groups of 2^shift pixels from column `first`, the groups
// inside the clip: blend(p, w) blends the group at pixel p under the weights at w, and the
// groups of a row's solid run take the disc's colour.
template <class BlendGroup>
inline void BlendGroupRows(const Surface& s, const PlacedCell& c, int first, int groups, int shift,
                           BlendGroup blend) {
    const int size = 1 << shift;
    uint32_t* p = s.bits + size_t(c.y0) * s.stride + first;
    const uint8_t* row = c.row + 2 * (first - c.x0);
    for (int e = 0; e < c.h; ++e, p += s.stride, row += RowBytes(c.w)) {
        const RowGroups g = GroupsOf(c, e, first, groups, shift);
        for (int k = g.k0; k < g.a; ++k) blend(p + size * k, row + 2 * size * k);
        std::fill(p + size * g.a, p + size * g.z, c.fill);
        for (int k = g.z; k < g.k1; ++k) blend(p + size * k, row + 2 * size * k);
    }
}

// Whether the box's rows from column `first`, in `groups` groups of `size` pixels, lie
// wholly inside the clip rectangle.
inline bool GroupsInside(const Rect& clip, const PlacedCell& c, int first, int groups, int size) {
    return first >= clip.left && first + size * groups <= clip.right && c.y0 >= clip.top &&
           c.y0 + c.h <= clip.bottom;
}

}  // namespace draw::raster
