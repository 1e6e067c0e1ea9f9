// The explorer's circle tiles draw cells as the window's picture does: the window's own
// cells, drawn as a tile at the window's centres, give the window's picture pixel for pixel,
// for every text mode, with and without outlines, from few rows to many and at a device
// pixel ratio of 2. And the cells a tile draws are those whose circles reach into it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <cmath>

#include "cells.h"
#include "form_fixture.h"
#include "model/residue.h"
#include "render/explorer_cells.h"
#include "render/explorer_circles.h"

namespace {

constexpr int kW = 640, kH = 520;

struct PictureCase {
    int rows;
    int textMode;
    bool outlines;
    double ratio;
};

class CircleTileTest : public FormTest, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(CircleTileTest, DrawsTheWindowsPicture) {
    const PictureCase c = GetParam();
    vcl::Sys().pixelRatio = [c](const QWidget*) { return c.ratio; };
    auto form = MakeActiveForm();
    form->SetClientWidth(kW + 165 + 14);
    form->SetClientHeight(kH + 21 + 14);
    form->ShowvalMode = c.textMode;
    form->bdrStyle = c.outlines;
    form->ModeNo = 5;
    const uint32_t colours[] = {0x0000FF, 0x00FF00, 0xFF0000, 0x202020, 0xFFFFFF};
    for (int i = 0; i < 5; ++i) form->ModeColor[i] = colours[i];
    form->ModeColor[10] = 0xDFFFDF;
    form->TrackBar1->SetPosition(c.rows);
    form->Redraw();
    const QImage& window = form->PImage->Picture()->Image();

    std::vector<lodra::TileCell> cells;
    for (int n = 0; n < c.rows; ++n) {
        for (int r = 0; r <= n; ++r) {
            const QPointF at = CellCentre(*form, n, r) * c.ratio;
            cells.push_back({float(at.x()), float(at.y()), form->lodranum[n][r],
                             form->lodraval[n][r]});
        }
    }
    const lodra::ExplorerStyle style = lodra::StyleOf(*form, form->wx, c.ratio);
    const int size = std::max(window.width(), window.height());
    const QImage tile = lodra::PaintCircleTile(cells, style, 2.0 * form->lodrar * c.ratio, size);
    int differ = 0;
    for (int y = 0; y < window.height(); ++y)
        for (int x = 0; x < window.width(); ++x)
            differ += (window.pixel(x, y) & 0xFFFFFF) != (tile.pixel(x, y) & 0xFFFFFF);
    EXPECT_EQ(differ, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, CircleTileTest,
                         ::testing::Values(PictureCase{6, 2, true, 1}, PictureCase{6, 1, false, 1},
                                           PictureCase{30, 2, true, 1}, PictureCase{70, 2, false, 1},
                                           PictureCase{120, 0, true, 1}, PictureCase{512, 1, true, 1},
                                           PictureCase{12, 2, true, 2}, PictureCase{90, 1, true, 2}));

// The cells of a tile, against a search of every cell of the rows near it.
TEST(CellsInTile, TheCellsWhoseCirclesReachIn) {
    using lodra::Fixed;
    using lodra::kFixedOne;
    struct Case {
        uint64_t rows;
        double diameter;
        Fixed v0, u0;
    };
    const Fixed deep = lodra::ToFixed(int64_t(1) << 61);
    const Case cases[] = {
        {40, 20, lodra::ToFixed(3), -lodra::ToFixed(5)},
        {40, 7.3, -lodra::ToFixed(2) + kFixedOne / 3, lodra::ToFixed(1)},
        {uint64_t(1) << 62, 13, deep + kFixedOne / 7, lodra::ToFixed(-25)},
        {(uint64_t(1) << 61) + 3, 9, deep - lodra::ToFixed(4), lodra::ToFixed(1000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << " rows, diameter " << c.diameter);
        const Fixed stepU = Fixed(std::llround(double(kFixedOne) / c.diameter));
        const Fixed stepV = Fixed(std::llround(double(stepU) * 2 / std::sqrt(3.0)));
        const lodra::PixelGrid grid{c.v0, c.u0, stepV, stepU, 64, 48};
        const double radius = c.diameter / 2;
        const std::vector<lodra::TileCell> cells = lodra::CellsInTile(grid, c.rows, 9, true, radius);
        // Every cell of the rows about the tile, with its centre in the tile's pixels.
        int expected = 0;
        const int64_t top = lodra::FloorOf(c.v0) - 4;
        for (int64_t n = std::max<int64_t>(0, top); n < top + 20 && uint64_t(n) < c.rows; ++n) {
            const double y = double(lodra::ToFixed(n) - c.v0) / double(stepV);
            const int64_t mid = lodra::FloorOf(c.u0 + lodra::ToFixed(n) / 2);
            for (int64_t r = std::max<int64_t>(0, mid - 10); r <= std::min<int64_t>(n, mid + 20); ++r) {
                const double x =
                    double(lodra::ToFixed(r) - lodra::ToFixed(n) / 2 - c.u0) / double(stepU);
                // The circle's box meets the tile's.
                const bool in = x + radius > 0 && x - radius < 64 && y + radius > 0 && y - radius < 48;
                const auto it = std::find_if(cells.begin(), cells.end(), [&](const lodra::TileCell& t) {
                    return std::fabs(t.x - x) < 1e-3 && std::fabs(t.y - y) < 1e-3;
                });
                if (in) {
                    ++expected;
                    ASSERT_NE(it, cells.end()) << "(" << n << ", " << r << ")";
                    EXPECT_EQ(it->residue, lodra::ResidueOf(n, r, 9));
                }
            }
        }
        EXPECT_GE(int(cells.size()), expected);
        // And none so far off that it could not reach the tile.
        for (const lodra::TileCell& t : cells) {
            EXPECT_GT(t.x + radius + 1.01, 0);
            EXPECT_LT(t.x - radius - 1.01, 64);
            EXPECT_GT(t.y + radius + 1.01, 0);
            EXPECT_LT(t.y - radius - 1.01, 48);
        }
    }
}

}  // namespace
