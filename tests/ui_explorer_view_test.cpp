// Where the explorer looks: the view it opens on against the window's own layout, zoom
// about a point and its limits, pan, Home, rows added past the bottom, and cells placed and
// found exactly near row 2^62.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "cells.h"
#include "model/drawing_area.h"
#include "model/triangle.h"
#include "ui/explorer_view.h"

namespace {

using lodra::ExplorerCell;
using lodra::ExplorerView;
using lodra::Fixed;
using lodra::kFixedOne;
using lodra::kLastRow;
using lodra::ViewPort;

using Real = long double;

// A cell's centre in the view's device pixels, from the view's grid alone.
struct Spot {
    Real x, y;
};
Spot CentreOf(const ExplorerView& view, uint64_t n, uint64_t r) {
    const lodra::PixelGrid g = view.Grid();
    const Fixed u = lodra::ToFixed(static_cast<int64_t>(r)) -
                    lodra::ToFixed(static_cast<int64_t>(n)) / 2;
    const Fixed v = lodra::ToFixed(static_cast<int64_t>(n));
    return {Real(u - g.u0) / Real(g.stepU), Real(v - g.v0) / Real(g.stepV)};
}

// The window's tables for N rows in a picture of w x h.
std::unique_ptr<lodra::LodraState> Window(int rows, int w, int h) {
    auto s = std::make_unique<lodra::LodraState>();
    const lodra::DrawingArea a = lodra::DrawingAreaOf(w, h);
    s->LineNo = rows;
    s->ModeNo = 4;
    s->cx = a.cx;
    s->wx = a.wx;
    s->wy = a.wy;
    s->BuildTriangle();
    return s;
}

struct HomeCase {
    int rows, width, height;
    double ratio;
};

class HomeTest : public ::testing::TestWithParam<HomeCase> {};

// The explorer opens on the window's picture: the same cell size and every cell where the
// window puts it, at any pixel ratio.
TEST_P(HomeTest, LaysTheRowsOutAsTheWindowDoes) {
    const HomeCase c = GetParam();
    const auto window = Window(c.rows, c.width, c.height);
    const ExplorerView view({c.width, c.height, c.ratio}, c.rows);
    EXPECT_EQ(view.Rows(), uint64_t(c.rows));
    EXPECT_NEAR(view.CellPixels(), 2 * window->lodrar * c.ratio, 1e-4 * view.CellPixels());
    for (int n = 0; n < c.rows; n += std::max(1, c.rows / 7)) {
        for (int r = 0; r <= n; r += std::max(1, n / 3)) {
            const QPointF expected = CellCentre(*window, n, r) * c.ratio;
            const Spot got = CentreOf(view, n, r);
            SCOPED_TRACE(testing::Message() << "(" << n << ", " << r << ")");
            // The view's lattice is whole device pixels, and its rows lie exactly sqrt(3) / 2
            // cells apart, where the window's follow its drawing area's height, rounded to
            // whole pixels: half a pixel over half the rows at most.
            EXPECT_NEAR(double(got.x), expected.x(), 0.51);
            EXPECT_NEAR(double(got.y), expected.y(), 0.51 + 0.5 * c.ratio);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, HomeTest,
                         ::testing::Values(HomeCase{6, 645, 552, 1}, HomeCase{6, 645, 900, 1},
                                           HomeCase{100, 1200, 500, 1}, HomeCase{512, 645, 552, 2},
                                           HomeCase{37, 700, 600, 1.5}));

TEST(ExplorerView, ZoomKeepsThePointUnderThePointerAndComesBack) {
    ExplorerView view({800, 600, 1}, 200);
    const double points[][2] = {{400, 300}, {10, 590}, {799, 1}, {123.4, 456.7}};
    for (const auto& p : points) {
        SCOPED_TRACE(testing::Message() << "at " << p[0] << ", " << p[1]);
        const ExplorerView start = view;
        for (int levels : {4, 1, 16, -4, -9}) {
            const ExplorerView::Point before = view.At(p[0], p[1]);
            ASSERT_TRUE(view.Zoom(levels, p[0], p[1]));
            const ExplorerView::Point after = view.At(p[0], p[1]);
            // To the nearest device pixel of the new level.
            EXPECT_LE(std::abs(double(after.u - before.u)), 0.51 * double(view.StepU()));
            EXPECT_LE(std::abs(double(after.v - before.v)), 0.51 * double(view.StepV()));
        }
        // The levels came back to where they started: the very same scale.
        ASSERT_TRUE(view.Zoom(-8, p[0], p[1]));
        EXPECT_EQ(view.StepU(), start.StepU());
        view.Home();
    }
    // A notch in scales by 2^(1/4).
    const ExplorerView start = view;
    ASSERT_TRUE(view.Zoom(ExplorerView::kLevelsPerStep, 400, 300));
    EXPECT_NEAR(view.CellPixels() / start.CellPixels(), std::pow(2.0, 0.25), 1e-9);
}

TEST(ExplorerView, ZoomReachesFromOneCellFillingTheViewToAllRows) {
    ExplorerView view({800, 600, 1}, 6);
    int steps = 0;
    double before = 0;
    while (view.Zoom(1, 400, 300)) {
        before = view.CellPixels();
        ASSERT_LT(++steps, 2000);
    }
    EXPECT_GE(view.CellPixels(), 600);
    EXPECT_LT(view.CellPixels() / std::pow(2.0, 1.0 / 16), 600) << "one level less fills it not";
    EXPECT_EQ(before, view.CellPixels());
    EXPECT_EQ(view.Rows(), 6u) << "zooming in adds no rows";

    while (view.Zoom(-1, 400, 300)) ASSERT_LT(++steps, 4000);
    EXPECT_EQ(view.Rows(), kLastRow + 1);
    // The whole triangle of 2^62 rows is in view: apex and both corners of the last row.
    for (const ExplorerCell c : {ExplorerCell{0, 0}, ExplorerCell{kLastRow, 0},
                                 ExplorerCell{kLastRow, kLastRow}}) {
        const Spot s = CentreOf(view, c.n, c.r);
        EXPECT_GE(s.x, 0);
        EXPECT_LE(s.x, 800);
        EXPECT_GE(s.y, 0);
        EXPECT_LE(s.y, 600);
    }
}

TEST(ExplorerView, ZoomingOutPastTheBottomAddsWholeRows) {
    ExplorerView view({645, 552, 1}, 6);
    const Spot apex = CentreOf(view, 0, 0);
    // About the apex, which stays where it is.
    ASSERT_TRUE(view.Zoom(-ExplorerView::kLevelsPerStep, double(apex.x), double(apex.y)));
    const Spot moved = CentreOf(view, 0, 0);
    EXPECT_NEAR(double(moved.x), double(apex.x), 0.5);
    EXPECT_NEAR(double(moved.y), double(apex.y), 0.5);
    const uint64_t rows = view.Rows();
    EXPECT_GT(rows, 6u);
    // The last row's cells lie wholly above the bottom edge; one more row's would not.
    const Real radius = Real(view.CellPixels()) / 2;
    EXPECT_LE(CentreOf(view, rows - 1, 0).y + radius, 552);
    EXPECT_GT(CentreOf(view, rows, 0).y + radius, 552);
    // Zooming back in keeps them; Home shows them all.
    ASSERT_TRUE(view.Zoom(8, 300, 300));
    EXPECT_EQ(view.Rows(), rows);
    view.Home();
    EXPECT_EQ(view.Rows(), rows);
    const ExplorerView fresh({645, 552, 1}, rows);
    EXPECT_EQ(view.StepU(), fresh.StepU());
    EXPECT_EQ(view.Left(), fresh.Left());
    EXPECT_EQ(view.Top(), fresh.Top());
}

TEST(ExplorerView, PanMovesThePictureByWholePixelsAndHomeComesBack) {
    ExplorerView view({645, 552, 1}, 50);
    const ExplorerView start = view;
    const Spot before = CentreOf(view, 30, 10);
    view.Pan(17, -23);
    const Spot after = CentreOf(view, 30, 10);
    EXPECT_NEAR(double(after.x - before.x), 17, 1e-9);
    EXPECT_NEAR(double(after.y - before.y), -23, 1e-9);
    // Far away, the middle of the view stays over the rows.
    view.Pan(1000000, 1000000);
    const ExplorerView::Point middle = view.At(645 / 2.0, 552 / 2.0);
    EXPECT_GE(double(middle.v), 0);
    EXPECT_LE(double(middle.u), 25.5 * double(kFixedOne));
    view.Home();
    EXPECT_EQ(view.Left(), start.Left());
    EXPECT_EQ(view.Top(), start.Top());
    EXPECT_EQ(view.StepU(), start.StepU());
}

TEST(ExplorerView, ResizeKeepsTheMiddleAndTheCellSize) {
    ExplorerView view({645, 552, 1}, 50);
    const ExplorerView::Point before = view.At(645 / 2.0, 552 / 2.0);
    const double size = view.CellPixels();
    view.Resize({900, 400, 1});
    const ExplorerView::Point after = view.At(450, 200);
    EXPECT_LE(std::abs(double(after.u - before.u)), double(view.StepU()));
    EXPECT_LE(std::abs(double(after.v - before.v)), double(view.StepV()));
    EXPECT_EQ(view.CellPixels(), size);
    // On an output of twice the scale: twice the device pixels, the same place.
    view.Resize({900, 400, 2});
    EXPECT_NEAR(view.CellPixels(), 2 * size, 1e-6 * size);
    const ExplorerView::Point doubled = view.At(900, 400);
    EXPECT_LE(std::abs(double(doubled.u - before.u)), 2 * double(view.StepU()));
    EXPECT_LE(std::abs(double(doubled.v - before.v)), 2 * double(view.StepV()));
}

// The cells near row 2^62 - 1 at the deepest zoom: placed to a tiny part of a pixel, found
// by the pointer, neighbours told apart.
TEST(ExplorerView, CellsAreExactAtRowTwoToTheSixtyTwo) {
    const ExplorerCell cells[] = {{kLastRow, 0},
                                  {kLastRow, kLastRow},
                                  {kLastRow, kLastRow / 2},
                                  {kLastRow - 1, 1234567890123},
                                  {(uint64_t(1) << 61) + 1, uint64_t(1) << 60}};
    for (const ExplorerCell& c : cells) {
        SCOPED_TRACE(testing::Message() << "(" << c.n << ", " << c.r << ")");
        ExplorerView view({640, 480, 1}, 6);
        view.GoTo(c);
        EXPECT_GT(view.Rows(), c.n);
        EXPECT_NEAR(view.CellPixels(), ExplorerView::kGoToCellPixels, 3);
        const Spot middle = CentreOf(view, c.n, c.r);
        EXPECT_NEAR(double(middle.x), 320, 0.51);
        EXPECT_NEAR(double(middle.y), 240, 0.51);
        for (int deeper = 0; deeper < 2; ++deeper) {
            Spot s = CentreOf(view, c.n, c.r);
            const double d = view.CellPixels();
            EXPECT_EQ(view.CellAt(double(s.x), double(s.y)), c);
            if (c.r > 0) {
                EXPECT_EQ(view.CellAt(double(s.x) - d, double(s.y)), (ExplorerCell{c.n, c.r - 1}));
            }
            if (c.r < c.n) {
                EXPECT_EQ(view.CellAt(double(s.x) + d, double(s.y)), (ExplorerCell{c.n, c.r + 1}));
            }
            // Up and to the left lies (n - 1, r - 1); amid it, (n, r - 1) and (n, r), no cell.
            const double up = d * std::sqrt(3.0) / 2;
            if (c.r > 0) {
                EXPECT_EQ(view.CellAt(double(s.x) - d / 2, double(s.y) - up),
                          (ExplorerCell{c.n - 1, c.r - 1}));
            }
            EXPECT_EQ(view.CellAt(double(s.x) - d / 2, double(s.y) - up / 3), std::nullopt);
            // Then as deep as the zoom goes, about the cell.
            while (view.Zoom(16, double(s.x), double(s.y))) {
                const Spot next = CentreOf(view, c.n, c.r);
                s = next;
            }
            EXPECT_GE(view.CellPixels(), 480);
        }
    }
}

// Point by point: the cell whose centre, from the view's grid, lies within half a cell,
// found by a search of every cell; and, looser, the window's own hit test, whose centres
// the view's lattice places up to a pixel apart.
TEST(ExplorerView, FindsTheCellUnderAPoint) {
    for (const int rows : {6, 40}) {
        SCOPED_TRACE(testing::Message() << rows << " rows");
        const auto window = Window(rows, 645, 552);
        const ExplorerView view({645, 552, 1}, rows);
        const Real radius = Real(view.CellPixels()) / 2;
        int nearEdge = 0, points = 0;
        for (int y = 0; y < 552; y += 3) {
            for (int x = 0; x < 645; x += 3) {
                std::optional<ExplorerCell> expected;
                Real edge = 1e9;
                for (int n = 0; n < rows; ++n) {
                    for (int r = 0; r <= n; ++r) {
                        const Spot c = CentreOf(view, n, r);
                        const Real d = std::hypot(x - c.x, y - c.y);
                        edge = std::min(edge, std::fabs(d - radius));
                        if (d < radius) expected = ExplorerCell{uint64_t(n), uint64_t(r)};
                    }
                }
                if (edge < 1e-6) continue;
                const std::optional<ExplorerCell> got = view.CellAt(x, y);
                EXPECT_EQ(got, expected) << "at " << x << ", " << y;
                const lodra::CellRef w = window->HitTest(x, y);
                const std::optional<ExplorerCell> inWindow =
                    w.n < 0 ? std::nullopt
                            : std::optional<ExplorerCell>(ExplorerCell{uint64_t(w.n), uint64_t(w.r)});
                ++points;
                if (got == inWindow) continue;
                ++nearEdge;
                EXPECT_LT(edge, 1.01) << "the window differs at " << x << ", " << y;
            }
        }
        EXPECT_LT(nearEdge, points / 20);
    }
    // No cell while circles are less than 2 pixels in radius, as in the window.
    const ExplorerView small({645, 552, 1}, 400);
    EXPECT_EQ(small.CellAt(322, 276), std::nullopt);
}

}  // namespace
