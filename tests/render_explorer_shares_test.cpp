// Where cells are smaller than pixels, each pixel (or block of them) the mean colour of the
// cells whose centres lie in it: against the window's own residue tables and a search of
// every cell, within 3 levels of 255; the background where no centre lies, and none of the
// rows past the last.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "model/triangle.h"
#include "render/explorer_shares.h"
#include "test_helpers.h"

namespace {

using lodra::Fixed;
using lodra::kFixedOne;

struct SharesCase {
    int modulus;
    double diameter;  // device pixels
    int block;
    uint64_t rows;
};

class SharesTileTest : public ::testing::TestWithParam<SharesCase> {};

TEST_P(SharesTileTest, TheMeanColourOfTheCellsInEachPixel) {
    const SharesCase c = GetParam();
    auto tables = std::make_unique<lodra::LodraState>();
    tables->LineNo = lodra::kMaxLines;
    tables->ModeNo = c.modulus;
    tables->BuildTriangle();

    lodra::ExplorerStyle style;
    style.modulus = c.modulus;
    for (int k = 0; k < 10; ++k) style.colours[k] = (0x0F1E2Du * k + (k % 3 == 0 ? 0xC00000u : 0x40u)) & 0xFFFFFFu;
    style.colours[10] = 0xDFFFDF;
    const Fixed stepU = Fixed(std::llround(double(kFixedOne) / c.diameter));
    const Fixed stepV = Fixed(std::llround(double(stepU) * 2 / std::sqrt(3.0)));
    // Apex to row 511, the axis in the middle.
    const int width = int(std::ceil(520 * c.diameter)), height = int(std::ceil(460 * c.diameter));
    const lodra::PixelGrid grid{-lodra::ToFixed(2), -(width / 2) * stepU, stepV, stepU, width, height};
    const QImage tile = lodra::PaintSharesTile(grid, c.rows, style, c.block);
    ASSERT_EQ(tile.size(), QSize(width, height));

    // Sums of colours per block, cell by cell.
    const int across = (width + c.block - 1) / c.block, down = (height + c.block - 1) / c.block;
    std::vector<double> sum(size_t(across) * down * 3, 0), count(size_t(across) * down, 0);
    for (int n = 0; n < int(c.rows); ++n) {
        const Fixed v = lodra::ToFixed(n) - grid.v0;
        if (v < 0 || v >= height * stepV) continue;
        const int j = int(v / stepV) / c.block;
        for (int r = 0; r <= n; ++r) {
            const Fixed u = lodra::ToFixed(r) - lodra::ToFixed(n) / 2 - grid.u0;
            if (u < 0 || u >= width * stepU) continue;
            const int i = int(u / stepU) / c.block;
            const uint32_t colour = style.colours[tables->lodranum[n][r]];
            const size_t at = size_t(j) * across + i;
            for (int ch = 0; ch < 3; ++ch) sum[at * 3 + ch] += (colour >> (8 * ch)) & 0xFF;
            count[at] += 1;
        }
    }
    int worst = 0, empty = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const size_t at = size_t(y / c.block) * across + x / c.block;
            uint32_t expected = style.colours[10];
            if (count[at] > 0) {
                expected = 0;
                for (int ch = 0; ch < 3; ++ch)
                    expected |= uint32_t(std::lround(sum[at * 3 + ch] / count[at])) << (8 * ch);
            } else {
                ++empty;
            }
            const QRgb p = tile.pixel(x, y);
            const uint32_t got = uint32_t(qRed(p)) | uint32_t(qGreen(p)) << 8 | uint32_t(qBlue(p)) << 16;
            worst = std::max(worst, Diff(got, expected));
        }
    }
    EXPECT_LE(worst, 3);
    EXPECT_GT(empty, 0) << "the corners beside the triangle show the background";
}

INSTANTIATE_TEST_SUITE_P(Cases, SharesTileTest,
                         ::testing::Values(SharesCase{4, 0.5, 1, 512}, SharesCase{7, 0.31, 1, 512},
                                           SharesCase{6, 1.4, 2, 512}, SharesCase{10, 0.7, 1, 300},
                                           SharesCase{2, 0.2, 1, 512}));

}  // namespace
