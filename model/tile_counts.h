#pragma once
// The class counts of a tile's pixels as they are added up, row by row, a pixel a row of
// LanesFor(m) counts (classes 0 .. m - 1, then room), so that a table row of as many counts is
// added to a pixel as whole vectors. Plain C++.
#include <cstddef>
#include <cstring>
#include <vector>

namespace lodra {

using Floats8 = float __attribute__((vector_size(32)));
using Floats4 = float __attribute__((vector_size(16)));

// Vector lanes per row of counts for modulus m: 8 or 12.
constexpr int LanesFor(int m) {
    return m <= 8 ? 8 : 12;
}

template <class V>
inline void AddScaledVector(float* out, const float* c, float w) {
    V a, b;
    std::memcpy(&a, out, sizeof a);
    std::memcpy(&b, c, sizeof b);
    a += b * w;
    std::memcpy(out, &a, sizeof a);
}

// out[l] += w * c[l] for l < lanes (8 or 12).
inline void AddScaled(float* out, const float* c, float w, int lanes) {
    AddScaledVector<Floats8>(out, c, w);
    if (lanes > 8) AddScaledVector<Floats4>(out + 8, c + 8, w);
}

// Lanes first .. first + 4 parts - 1 of rows of counts, summed in vectors of 4, which every
// x86-64 and arm64 machine holds in a register: no more lanes than the classes >= 1 take.
template <int kFirst, int kParts>
struct LaneSum {
    Floats4 part[kParts] = {};

    void Add(const float* c) {
        for (int k = 0; k < kParts; ++k) {
            Floats4 a;
            std::memcpy(&a, c + kFirst + 4 * k, sizeof a);
            part[k] += a;
        }
    }
    // out[l] += this[l] for the lanes it holds.
    void AddTo(float* out) const {
        for (int k = 0; k < kParts; ++k) {
            Floats4 a;
            std::memcpy(&a, out + kFirst + 4 * k, sizeof a);
            a += part[k];
            std::memcpy(out + kFirst + 4 * k, &a, sizeof a);
        }
    }
    friend LaneSum operator+(LaneSum a, const LaneSum& b) {
        for (int k = 0; k < kParts; ++k) a.part[k] += b.part[k];
        return a;
    }
    friend LaneSum operator-(LaneSum a, const LaneSum& b) {
        for (int k = 0; k < kParts; ++k) a.part[k] -= b.part[k];
        return a;
    }
    friend LaneSum operator*(LaneSum a, float w) {
        for (int k = 0; k < kParts; ++k) a.part[k] *= w;
        return a;
    }
};

struct TileCounts {
    int width = 0, height = 0, modulus = 0;
    std::vector<float> at;

    void Reset(int w, int h, int m) {
        width = w;
        height = h;
        modulus = m;
        at.assign((static_cast<size_t>(w) * h + 1) * LanesFor(m), 0.0f);
    }
    float* Pixel(int i, int j) { return &at[(static_cast<size_t>(j) * width + i) * LanesFor(modulus)]; }
    // A pixel past the last, for counts to be dropped without a branch.
    float* Spare() { return &at[static_cast<size_t>(width) * height * LanesFor(modulus)]; }
};

}  // namespace lodra
