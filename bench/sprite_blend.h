#pragma once
// The sprite reference's drawing loops, written once for every vector width: each
// sprite_blend_*.cpp includes this inside its own target region with a policy V:
//     V::kWide, V::kNarrow     pixels a vector, and a narrow sprite's row
//     V::Blend(d, s)           d[0 .. kWide) := s + d (255 - alpha of s) / 255, rounded
//     V::Copy(d, s)            d[0 .. kWide) := s[0 .. kWide)
//     V::Fill(d, c)            d[0 .. kWide) := the colour vector c, made by V::Splat
//     V::Narrow(d, stride, s, h)  the h rows of a narrow sprite, kNarrow pixels each
//     V::Mask(d, inv, white)   d[0 .. kWide) := d inv / 255 per channel, inv the bytes at
//                              `inv`, or with white 255 - (255 - d) inv / 255; opaque
// The includer includes sprite_plan.h, <algorithm> and <cstddef> before its target region.

namespace bench::sprite {
namespace {

template <class V, class Op>
[[gnu::always_inline]] inline void Spans(int left, int right, Op op) {
    if (left == right) return;
    int x = left;
    for (; x + V::kWide < right; x += V::kWide) op(x);
    op(right - V::kWide);
}

// Rows [e0, e1) of a sprite whose row 0 lies at d.
template <class V>
[[gnu::always_inline]] inline void DrawRows(const Plan& p, uint32_t* d, const SpriteHead& h,
                                            int e0, int e1) {
    const SpriteRow* row = p.rows.data() + h.rows + e0;
    d += size_t(e0) * p.stride;
    const auto fill = V::Splat(h.fill);
    for (int e = e0; e < e1; ++e, ++row, d += p.stride) {
        const SpriteRow& r = *row;
        const uint32_t* pool = p.pool.data();
        const auto left = [&](int x) { return pool + (r.left + x); };
        const auto right = [&](int x) { return pool + (r.right + x); };
        for (int k = 0, x = r.blendLeft; k < r.blendCount; ++k, x += V::kWide)
            V::Blend(d + x, left(x));
        Spans<V>(r.copyLeft, r.fillLeft, [&](int x) { V::Copy(d + x, left(x)); });
        Spans<V>(r.fillLeft, r.fillRight, [&](int x) { V::Fill(d + x, fill); });
        Spans<V>(r.fillRight, r.copyRight, [&](int x) { V::Copy(d + x, right(x)); });
        for (int k = 0, x = r.rightLeft; k < r.rightCount; ++k, x += V::kWide)
            V::Blend(d + x, right(x));
    }
}

template <class V>
[[gnu::always_inline]] inline void MaskRows(const Plan& p, uint32_t* d, const SpriteHead& h,
                                            int e0, int e1) {
    const SpriteRow* row = p.rows.data() + h.rows + e0;
    d += size_t(e0) * p.stride;
    const bool white = h.kind == SpriteHead::kWhiteMask;
    for (int e = e0; e < e1; ++e, ++row, d += p.stride) {
        const uint8_t* inv = p.maskPool.data() + row->left;
        for (int k = 0, x = row->blendLeft; k < row->blendCount; ++k, x += V::kWide)
            V::Mask(d + x, inv + x, white);
    }
}

template <class V>
void FillRows(const Plan& p, uint32_t* buffer, int from, int to) {
    const auto colour = V::Splat(p.background);
    for (int y = from; y < to; ++y) {
        uint32_t* d = buffer + p.origin + size_t(y) * p.stride;
        Spans<V>(0, p.width, [&](int x) { V::Fill(d + x, colour); });
    }
}

template <class V>
void DrawPlan(const Plan& p, uint32_t* buffer) {
    // The image rows are filled just before the first sprites land on them, and a wide
    // band is drawn a strip of rows at a time, so that the rows are still in the cache.
    int filled = 0;
    const auto fillTo = [&](int y) {
        if (y > filled) FillRows<V>(p, buffer, filled, y), filled = y;
    };
    for (const Band& b : p.bands) {
        const Placed* first = p.placed.data() + b.first;
        const Placed* last = p.placed.data() + b.last;
        if (b.narrow) {
            fillTo(b.bottom);
            for (const Placed* c = first; c != last; ++c)
                V::Narrow(buffer + c->at, p.stride, p.narrowPool.data() + c->sprite, b.height);
            continue;
        }
        for (int y0 = b.top; y0 < b.bottom; y0 += p.strip) {
            const int y1 = std::min(y0 + p.strip, b.bottom);
            fillTo(y1);
            for (const Placed* c = first; c != last; ++c) {
                const SpriteHead& h = p.heads[c->sprite];
                const int e0 = std::max(0, y0 - c->top), e1 = std::min(int(h.height), y1 - c->top);
                if (e0 >= e1) continue;
                if (h.kind == SpriteHead::kSprite)
                    DrawRows<V>(p, buffer + c->at, h, e0, e1);
                else
                    MaskRows<V>(p, buffer + c->at, h, e0, e1);
            }
        }
    }
    fillTo(p.height);
}

}  // namespace
}  // namespace bench::sprite
