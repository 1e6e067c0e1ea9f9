#pragma once
// A small image of 32-bit pixels for the rasterizer's tests, without Qt, and the channel
// arithmetic they measure it by.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <vector>

#include "draw/kernel_set.h"
#include "draw/raster.h"

constexpr uint32_t kGround = 0xFF204060, kInk = 0xC0E010;

struct Image {
    int width, height;
    std::vector<uint32_t> px;
    Image(int w, int h) : width(w), height(h), px(size_t(w) * h, kGround) {}
    draw::raster::Surface surface() { return {px.data(), width, height, width}; }
    draw::raster::Rect all() const { return {0, 0, width, height}; }
    uint32_t at(int x, int y) const { return px[size_t(y) * width + x]; }
};

inline bool Contains(const draw::raster::Rect& r, int x, int y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

inline int Channel(uint32_t c, int k) {
    return (c >> (8 * k)) & 0xFF;
}

// The largest channel difference between `got` and `colour` laid over `under` by `cover`.
inline double Error(uint32_t got, uint32_t under, uint32_t colour, double cover) {
    double worst = 0;
    for (int k = 0; k < 3; ++k) {
        const double want = Channel(under, k) + (Channel(colour, k) - Channel(under, k)) * cover;
        worst = std::max(worst, std::fabs(Channel(got, k) - want));
    }
    return worst;
}

namespace draw::raster {
// A kernel set by its name in the tests' output.
inline void PrintTo(KernelSet set, std::ostream* os) {
    *os << KernelSetName(set);
}
}  // namespace draw::raster

// A test that draws with another kernel set leaves the best in use, however it ends.
struct BestKernelsAfter {
    ~BestKernelsAfter() { draw::raster::UseKernelSet(draw::raster::BestKernelSet()); }
};
