// Which cell lies under an image point, and its colour slot.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "model/drawing_area.h"
#include "cells.h"
#include "model/triangle.h"

namespace {

using lodra::CellRef;
using lodra::LodraState;

// The tables of a picture that is tall enough for its width.
std::unique_ptr<LodraState> Layout(int rows, int halfWidth) {
    auto s = std::make_unique<LodraState>();
    s->LineNo = rows;
    s->ModeNo = 4;
    // A square is always tall enough for its width, so the width decides: halfWidth 300 gives wx
    // 300 and wy 260.
    const lodra::DrawingArea a = lodra::DrawingAreaOf(2 * halfWidth, 2 * halfWidth);
    s->cx = a.cx;
    s->wx = a.wx;
    s->wy = a.wy;
    s->BuildTriangle();
    return s;
}

void ExpectCell(CellRef got, int r, int n) {
    EXPECT_EQ(got.r, r);
    EXPECT_EQ(got.n, n);
}

// The radius is 0.97 x wx / rows. For wx 400 it is exactly 2 at 194 rows, which still hits, and
// 1.99 at 195; for wx 300 it falls from 2.007 to 1.993 between 145 and 146 rows.
struct GateCase {
    int halfWidth, rows;
    bool hits;
};

TEST(ModelHitTest, CellsBelowRadiusTwoAreNeverHit) {
    const GateCase cases[] = {
        {400, 194, true}, {400, 195, false}, {300, 145, true}, {300, 146, false}};
    for (const GateCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "wx " << c.halfWidth << ", " << c.rows << " rows");
        const auto s = Layout(c.rows, c.halfWidth);
        // Each cell's own centre pixel is the surest hit it has.
        int hits = 0, misses = 0;
        for (int n = 0; n < c.rows; ++n)
            for (int r = 0; r <= n; ++r) {
                const QPoint p = CellPixel(*s, n, r);
                const CellRef got = s->HitTest(p.x(), p.y());
                if (got.r == r && got.n == n)
                    ++hits;
                else if (got.r == -1 && got.n == -1)
                    ++misses;
            }
        const int cells = c.rows * (c.rows + 1) / 2;
        // A wrong cell is counted neither as a hit nor as a miss, so the total is reached only if
        // each cell gives the expected answer.
        EXPECT_EQ(c.hits ? hits : misses, cells);
    }
}

TEST(ModelHitTest, ExtremePointsFindNothing) {
    const auto s = Layout(512, 4000);
    // With a smaller radius every point would find nothing and the extremes would prove nothing.
    // Here it is 0.97 x 4000 / 512 = 7.58.
    ASSERT_GE(s->lodrar, 2.0f);
    // Plain int arithmetic on these overflows: INT32_MIN minus a centre of 4000 does not fit.
    const int extremes[][2] = {{INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MAX}, {INT32_MIN, 4000},
                               {INT32_MAX, 4000},      {4000, INT32_MIN},      {4000, INT32_MAX}};
    for (const auto& e : extremes) ExpectCell(s->HitTest(e[0], e[1]), -1, -1);
    // The bottom row, the longest that can be searched.
    const QPoint p = CellPixel(*s, 511, 511);
    ExpectCell(s->HitTest(p.x(), p.y()), 511, 511);
}

TEST(ModelColorSlotAt, ResidueOfTheCellOrTheBackground) {
    const auto s = Layout(6, 300);
    struct Case {
        CellRef cell;
        int slot;
    };
    // A CellRef is written r first, then n. A negative r alone is enough for the background slot.
    // {1, 4} is 4 mod 4 = 0, {2, 4} is 6 mod 4 = 2 and {2, 5} is 10 mod 4 = 2.
    const Case cases[] = {{{-1, -1}, 10}, {{-1, 3}, 10}, {{0, 0}, 1}, {{1, 4}, 0},
                          {{2, 4}, 2},    {{2, 5}, 2},   {{1, 3}, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.cell.r << ", " << c.cell.n << ")");
        EXPECT_EQ(s->ColorSlotAt(c.cell), c.slot);
    }
}

}  // namespace
