#pragma once
// The class counts of a tile's pixels as they are added up, row by row, a pixel a row of
// LanesFor(m) counts (classes 0 .. m - 1, then room), so that a table row of as many counts is
// added to a pixel as whole vectors. Plain C++.
#include <cstddef>
#include <cstring>
#include <vector>

namespace lodra {

using Floats = float __attribute__((vector_size(32)));

// Vector lanes per row of counts for modulus m: 8 or 16.
constexpr int LanesFor(int m) {
    return m <= 8 ? 8 : 16;
}

// out[l] += w * c[l] for l < lanes (8 or 16).
inline void AddScaled(float* out, const float* c, float w, int lanes) {
    for (int l = 0; l < lanes; l += 8) {
        Floats a, b;
        std::memcpy(&a, out + l, sizeof a);
        std::memcpy(&b, c + l, sizeof b);
        a += b * w;
        std::memcpy(out + l, &a, sizeof a);
    }
}

struct TileCounts {
    int width = 0, height = 0, modulus = 0;
    std::vector<float> at;

    void Reset(int w, int h, int m) {
        width = w;
        height = h;
        modulus = m;
        at.assign(static_cast<size_t>(w) * h * LanesFor(m), 0.0f);
    }
    float* Pixel(int i, int j) { return &at[(static_cast<size_t>(j) * width + i) * LanesFor(modulus)]; }
};

}  // namespace lodra
