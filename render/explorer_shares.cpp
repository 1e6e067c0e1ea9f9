#include "render/explorer_shares.h"

#include <algorithm>
#include <cmath>

#include "model/class_shares.h"
#include "render/explorer_fixed.h"

namespace lodra {

namespace {

QRgb Pixel(uint32_t colour) {
    return qRgb(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

// The classes' colours as red, green and blue levels.
struct Palette {
    float red[10], green[10], blue[10];
};
Palette PaletteOf(const ExplorerStyle& style, int modulus) {
    Palette p{};
    for (int k = 0; k < modulus; ++k) {
        const uint32_t colour = style.colours[k];
        p.red[k] = static_cast<float>(colour & 0xFF);
        p.green[k] = static_cast<float>((colour >> 8) & 0xFF);
        p.blue[k] = static_cast<float>((colour >> 16) & 0xFF);
    }
    return p;
}

// The classes' colours weighted by shares that sum to 1, so that each sum lies in 0 .. 255
// but for rounding.
QRgb Mean(const float* shares, int modulus, const Palette& p) {
    float red = 0, green = 0, blue = 0;
    for (int k = 0; k < modulus; ++k) {
        red += shares[k] * p.red[k];
        green += shares[k] * p.green[k];
        blue += shares[k] * p.blue[k];
    }
    auto level = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 255.0f) + 0.5f); };
    return qRgb(level(red), level(green), level(blue));
}

// Paints the blocks of `shares` into the image from block row `first` on, each block x block
// pixels.
void PaintBlocks(QImage& image, const PixelShares& shares, int first, int block,
                 const ExplorerStyle& style) {
    const Palette palette = PaletteOf(style, shares.modulus);
    const int width = image.width(), height = image.height();
    const qsizetype stride = image.bytesPerLine() / qsizetype(sizeof(QRgb));
    QRgb* bits = reinterpret_cast<QRgb*>(image.bits());
    for (int j = 0; j < shares.height; ++j) {
        const int y0 = (first + j) * block, y1 = std::min(height, y0 + block);
        for (int i = 0; i < shares.width; ++i) {
            if (!shares.HasCells(i, j)) continue;
            const float* c = shares.shares.data() + (size_t(j) * shares.width + i) * shares.modulus;
            const QRgb p = Mean(c, shares.modulus, palette);
            const int x0 = i * block, x1 = std::min(width, x0 + block);
            for (int y = y0; y < y1; ++y) std::fill(bits + y * stride + x0, bits + y * stride + x1, p);
        }
    }
}

// Whether the grid's area meets rows 0 .. end - 1 of the triangle, whose row n spans
// u = -n / 2 .. n / 2: its lowest row there is the widest.
bool MeetsTriangle(const PixelGrid& g, Fixed end) {
    const Fixed bottom = std::min(end, g.v0 + g.height * g.stepV);
    if (bottom <= 0) return false;
    const Fixed half = bottom / 2 + kFixedOne;
    return g.u0 <= half && g.u0 + g.width * g.stepU >= -half;
}

}  // namespace

int ShareBlock(double diameter) {
    return std::max(1, static_cast<int>(std::ceil(diameter)));
}

QImage PaintSharesTile(const PixelGrid& grid, uint64_t rows, const ExplorerStyle& style,
                       int block) {
    QImage image(grid.width, grid.height, QImage::Format_RGB32);
    image.fill(Pixel(style.colours[10]));
    // The blocks: a grid of pixels block times as large.
    const Fixed stepV = grid.stepV * block, stepU = grid.stepU * block;
    const int across = (grid.width + block - 1) / block, down = (grid.height + block - 1) / block;
    // The block rows wholly above row `rows`, whose cells are all of the triangle shown, and
    // then the one that holds that row's centres, cut off just above them.
    const Fixed end = ToFixed(static_cast<int64_t>(std::min<uint64_t>(rows, kLastRow + 1)));
    if (end <= grid.v0 || !MeetsTriangle(grid, end)) return image;
    const int whole = static_cast<int>(std::min<Fixed>(down, FloorDiv(end - grid.v0, stepV)));
    // Each worker keeps its shares' memory from one tile to the next.
    thread_local PixelShares shares;
    if (whole > 0) {
        ClassShares({grid.v0, grid.u0, stepV, stepU, across, whole}, style.modulus, shares);
        PaintBlocks(image, shares, 0, block, style);
    }
    const Fixed cutTop = grid.v0 + whole * stepV;
    if (whole < down && cutTop < end) {
        ClassShares({cutTop, grid.u0, end - cutTop, stepU, across, 1}, style.modulus, shares);
        PaintBlocks(image, shares, whole, block, style);
    }
    return image;
}

}  // namespace lodra
