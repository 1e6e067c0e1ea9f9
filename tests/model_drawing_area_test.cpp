// The drawing area of a picture size: its centre and the 2 : sqrt(3) box about it.
#include <gtest/gtest.h>

#include <ostream>

#include "model/drawing_area.h"

namespace {

struct AreaCase {
    int width, height;
    int cx, cy, wx, wy;
};
std::ostream& operator<<(std::ostream& o, const AreaCase& c) {
    return o << c.width << "x" << c.height;
}

class DrawingAreaTest : public ::testing::TestWithParam<AreaCase> {};

TEST_P(DrawingAreaTest, CentreAndBox) {
    const AreaCase c = GetParam();
    const lodra::DrawingArea a = lodra::DrawingAreaOf(c.width, c.height);
    EXPECT_EQ(a.cx, c.cx);
    EXPECT_EQ(a.cy, c.cy);
    EXPECT_EQ(a.wx, c.wx);
    EXPECT_EQ(a.wy, c.wy);
    EXPECT_FLOAT_EQ(a.wd, 1.1547005f);
}

// 600 / (2 / sqrt 3) = 519.6: a height of 520 is tall enough for the width, 519 is not.
// The other half-size is rounded: 300 x sqrt(3) / 2 = 259.8, 259 x 2 / sqrt(3) = 299.07.
INSTANTIATE_TEST_SUITE_P(Sizes, DrawingAreaTest,
                         ::testing::Values(AreaCase{600, 520, 300, 260, 300, 260},
                                           AreaCase{600, 519, 300, 259, 299, 259},
                                           AreaCase{1001, 777, 500, 388, 448, 388},
                                           AreaCase{333, 999, 166, 499, 166, 144},
                                           AreaCase{1919, 1001, 959, 500, 577, 500},
                                           AreaCase{3, 4, 1, 2, 1, 1}, AreaCase{2, 1, 1, 0, 0, 0},
                                           AreaCase{0, 0, 0, 0, 0, 0}));

}  // namespace
