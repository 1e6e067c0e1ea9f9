#pragma once
// A screen picture as the sprite reference draws it: premultiplied sprites and, per row
// band of cells, where each goes, all worked out before the clock, so that drawing is
// blending and storing alone. Plain data, shared by the drawing loops of every width.
#include <cstdint>
#include <vector>

namespace bench::sprite {

// What one row of a sprite takes, in its pixels from the left: `blendCount` vectors
// blended from `blendLeft`, pixels [copyLeft, fillLeft) copied, [fillLeft, fillRight) set
// to the fill colour, [fillRight, copyRight) copied, and `rightCount` vectors blended
// from `rightLeft`. Each copied or filled span is empty or at least a vector wide; the
// blended vectors may reach into the stored spans, where blending gives the same pixels.
// Only what is read is kept: pixel x of the row's left part (what lies left of the fill)
// is pool[left + x], and of its right part pool[right + x].
struct SpriteRow {
    int32_t left, right;
    uint16_t blendLeft, blendCount, copyLeft, fillLeft, fillRight, copyRight, rightLeft,
        rightCount;
};

// A text is kept as a mask: row e's vector k blends (255 - maskPool[left + x]) of each
// channel of the pixels x = blendLeft + k kWide .. onward to black, or of their
// complements to white; its other spans are empty.
struct SpriteHead {
    uint32_t rows;  // first SpriteRow
    uint32_t height;
    uint32_t fill;  // opaque
    enum Kind : uint32_t { kSprite, kBlackMask, kWhiteMask } kind;
};

// A sprite at its place: `at` is its top-left pixel in the buffer and `top` that pixel's
// image row; `sprite` a SpriteHead, or in a narrow band the sprite's first pixel in the
// narrow pool.
struct Placed {
    uint32_t at, sprite;
    int top;
};

// Sprites in the order the picture draws them, over image rows [top, bottom); rows
// outside the image are not drawn. A narrow band's sprites are all `height` rows of one
// narrow vector each.
struct Band {
    uint32_t first, last;
    int top, bottom;
    int height;
    bool narrow;
};

struct Plan {
    int width = 0, height = 0;  // the image's
    int stride = 0;             // the buffer's pixels a row
    int strip = 1;              // rows a wide band is drawn in at a time
    uint32_t origin = 0;        // the image's top-left pixel in the buffer
    uint32_t background = 0;
    std::vector<uint32_t> pool, narrowPool;
    std::vector<uint8_t> maskPool;
    std::vector<SpriteHead> heads;
    std::vector<SpriteRow> rows;
    std::vector<Placed> placed;
    std::vector<Band> bands;
};

// Each draws the plan into the buffer it was made for, at the widths it was made for;
// every one the same picture.
void DrawPortable(const Plan& p, uint32_t* buffer);
#if defined(__x86_64__)
void DrawSse2(const Plan& p, uint32_t* buffer);
void DrawAvx2(const Plan& p, uint32_t* buffer);
void DrawAvx512(const Plan& p, uint32_t* buffer);
#endif

}  // namespace bench::sprite
