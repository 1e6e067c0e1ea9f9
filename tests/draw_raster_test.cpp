// The rasterizer of discs and rings: its areas against numerical integration, the pixels
// it blends against those areas, clipping and drawing order, with every kernel set the
// processor has, and every set's pixels against the portable one's. No Qt: these run on
// every processor the engine builds for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "draw/kernel_set.h"
#include "draw/raster.h"
#include "raster_image.h"

namespace {

using draw::raster::Surface;

// Area of the disc (radius r, centre at the origin) in the rectangle [x0, x1) x [y0, y1),
// by Simpson's rule over the clipped vertical chords.
double IntegratedArea(double r, double x0, double x1, double y0, double y1) {
    const double a = std::max(x0, -r), b = std::min(x1, r);
    if (a >= b) return 0.0;
    auto chord = [&](double u) {
        const double s = std::sqrt(std::max(0.0, r * r - u * u));
        return std::max(0.0, std::min(s, y1) - std::max(-s, y0));
    };
    const int n = 20000;
    const double h = (b - a) / n;
    double sum = chord(a) + chord(b);
    for (int i = 1; i < n; ++i) sum += chord(a + i * h) * (i % 2 ? 4 : 2);
    return sum * h / 3;
}

struct AreaCase {
    double r, x, y;
};

TEST(DiscAreaTest, QuadrantAndPixelAgainstIntegration) {
    const AreaCase cases[] = {
        {1, 0, 0},         {1, 0.3, -0.2},     {1, -0.9, 0.7}, {0.11, 0.05, -0.02}, {2.5, 1.2, 2.1},
        {7.76, -3.3, 6.1}, {52, 30.5, -40.25}, {52, -60, 10},  {3, 3, 3},           {3, -3, -3}};
    for (const AreaCase& c : cases) {
        const double big = c.r + 1;
        EXPECT_NEAR(draw::raster::DiscQuadrantArea(c.r, c.x, c.y),
                    IntegratedArea(c.r, -big, c.x, -big, c.y), 2e-6 * c.r * c.r + 1e-9)
            << "r " << c.r << " at " << c.x << ", " << c.y;
        EXPECT_NEAR(draw::raster::PixelCoverage(c.r, c.x, c.y),
                    IntegratedArea(c.r, c.x, c.x + 1, c.y, c.y + 1), 1e-5)
            << "pixel of r " << c.r << " at " << c.x << ", " << c.y;
    }
    EXPECT_EQ(draw::raster::DiscQuadrantArea(0, 1, 1), 0.0);
    EXPECT_EQ(draw::raster::DiscQuadrantArea(-1, 1, 1), 0.0);
}

TEST(DiscAreaTest, PixelsOfADiscAddUpToItsArea) {
    for (double r : {0.11, 0.61, 1.01, 2.9, 7.76, 30.0})
        for (double ox : {0.0, 0.37, 0.5})
            for (double oy : {0.0, 0.81}) {
                double sum = 0;
                const int reach = static_cast<int>(std::ceil(r)) + 2;
                for (int j = -reach; j <= reach; ++j)
                    for (int i = -reach; i <= reach; ++i)
                        sum += draw::raster::PixelCoverage(r, i - ox, j - oy);
                EXPECT_NEAR(sum, M_PI * r * r, 1e-6 * r * r + 1e-9) << r << " " << ox << " " << oy;
            }
}

// ---- Pixels ----

using draw::raster::KernelSet;
using draw::raster::Rect;

std::string SetName(KernelSet set) {
    return draw::raster::KernelSetName(set);
}

// A pixel test run once with each kernel set, the set in use while it runs.
template <class Case>
class WithKernelSet : public ::testing::TestWithParam<std::tuple<Case, KernelSet>> {
  protected:
    void SetUp() override { ASSERT_TRUE(draw::raster::UseKernelSet(Set())); }
    const Case& Param() const { return std::get<0>(this->GetParam()); }
    KernelSet Set() const { return std::get<1>(this->GetParam()); }

  private:
    BestKernelsAfter best_;
};

template <class Case>
std::string CaseAndSet(const ::testing::TestParamInfo<std::tuple<Case, KernelSet>>& info) {
    return std::string(std::get<0>(info.param).name) + "_" + SetName(std::get<1>(info.param));
}

const auto kEverySet = ::testing::ValuesIn(draw::raster::KernelSetsAvailable());

double RingCoverage(double rin, double rout, double x, double y) {
    double c = draw::raster::PixelCoverage(rout, x, y);
    if (rin > 0) c -= draw::raster::PixelCoverage(rin, x, y);
    return std::clamp(c, 0.0, 1.0);
}

struct RingCase {
    const char* name;
    double cx, cy, rin, rout;
    double maxError;  // channel levels: the blend's rounding, and a snapped centre for stamps
};

void PrintTo(const RingCase& c, std::ostream* os) {
    *os << c.name;
}

class RingTest : public WithKernelSet<RingCase> {};

TEST_P(RingTest, EveryPixelBlendedByTheRingsArea) {
    const RingCase c = Param();
    Image img(80, 70);
    draw::raster::FillAnnulus(img.surface(), img.all(), c.cx, c.cy, c.rin, c.rout, kInk);
    double worst = 0, sum = 0;
    int touched = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const double cover = RingCoverage(c.rin, c.rout, x - c.cx, y - c.cy);
            const double e = Error(img.at(x, y), kGround, kInk, cover);
            worst = std::max(worst, e);
            if (cover > 0) {
                sum += e, ++touched;
            } else {
                EXPECT_EQ(img.at(x, y), kGround) << x << "," << y;
            }
        }
    EXPECT_LE(worst, c.maxError);
    ASSERT_GT(touched, 0);
    EXPECT_LE(sum / touched, 1.0);
}

INSTANTIATE_TEST_SUITE_P(
    Rings, RingTest,
    ::testing::Combine(
        ::testing::Values(RingCase{"TinyDisc", 40.3, 30.7, 0, 0.11, 2},    // finest stamp
                          RingCase{"Ring512", 40.5, 30.5, 0.01, 1.01, 3},  // 512 rows' ring
                          RingCase{"Ring", 20.13, 21.9, 1.2, 2.7, 4},
                          RingCase{"Disc", 40.77, 35.02, 0, 7.76, 8},
                          RingCase{"ThinRing", 40.2, 35.6, 6.76, 7.76, 8},   // snapped to 1/32
                          RingCase{"DirectDisc", 40.41, 35.33, 0, 22.5, 1},  // drawn directly
                          RingCase{"DirectRing", 40.41, 35.33, 19.6, 22.5, 1},
                          RingCase{"PastLeft", -3.5, 10.2, 0, 9.0, 8},
                          RingCase{"PastRightAndBottom", 78.9, 69.4, 0, 25.0, 1}),
        kEverySet),
    CaseAndSet<RingCase>);

// A large ring reuses the lines of circles drawn before it: the lines of its outer circle
// must outlast the making of its inner one's.
TEST(RingOrderTest, LargeRingIsExactAfterOtherCirclesOnItsLine) {
    const double cx = 40.41, cy = 35.33, rin = 19.6, rout = 22.5;
    Image scratch(80, 70);
    for (double r : {rout, 17.0, 18.0, 21.0})
        draw::raster::FillAnnulus(scratch.surface(), scratch.all(), cx, cy, 0, r, kInk);
    Image img(80, 70);
    draw::raster::FillAnnulus(img.surface(), img.all(), cx, cy, rin, rout, kInk);
    double worst = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            worst = std::max(
                worst, Error(img.at(x, y), kGround, kInk, RingCoverage(rin, rout, x - cx, y - cy)));
    EXPECT_LE(worst, 1);
}

TEST(RingOrderTest, NothingForEmptyOrInvalidRings) {
    const RingCase none[] = {
        {"", 40, 30, 0, 0, 0},   {"", 40, 30, 0, -3, 0},   {"", 40, 30, 5, 5, 0},
        {"", 40, 30, 6, 5, 0},   {"", NAN, 30, 0, 5, 0},   {"", 40, INFINITY, 0, 5, 0},
        {"", 40, 30, 0, NAN, 0}, {"", -100, 30, 0, 20, 0}, {"", 40, 300, 0, 20, 0}};
    for (const RingCase& c : none) {
        Image img(80, 70);
        draw::raster::FillAnnulus(img.surface(), img.all(), c.cx, c.cy, c.rin, c.rout, kInk);
        EXPECT_EQ(std::count(img.px.begin(), img.px.end(), kGround), long(img.px.size()))
            << c.cx << " " << c.cy << " " << c.rin << " " << c.rout;
    }
}

TEST(RingOrderTest, ClipKeepsEverythingOutsideAndMatchesInside) {
    for (double r : {1.5, 8.0, 30.0}) {
        Image full(80, 70), clipped(80, 70);
        const Rect clip{30, 25, 47, 38};
        draw::raster::FillAnnulus(full.surface(), full.all(), 38.3, 31.6, r / 3, r, kInk);
        draw::raster::FillAnnulus(clipped.surface(), clip, 38.3, 31.6, r / 3, r, kInk);
        for (int y = 0; y < 70; ++y)
            for (int x = 0; x < 80; ++x)
                EXPECT_EQ(clipped.at(x, y), Contains(clip, x, y) ? full.at(x, y) : kGround)
                    << "r " << r << " at " << x << "," << y;
    }
}

TEST(RingOrderTest, LaterShapesBlendOverEarlierOnes) {
    Image img(40, 40);
    const uint32_t second = 0x0000FF;
    draw::raster::FillAnnulus(img.surface(), img.all(), 20, 20, 0, 10, kInk);
    const std::vector<uint32_t> first = img.px;
    draw::raster::FillAnnulus(img.surface(), img.all(), 27.5, 20.25, 0, 6.5, second);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            const double cover = draw::raster::PixelCoverage(6.5, x - 27.5, y - 20.25);
            EXPECT_LE(Error(img.at(x, y), first[size_t(y) * 40 + x], second, cover), 8)
                << x << "," << y;
        }
}

// ---- Cells: a disc and then its ring, cell after cell ----

struct CellCase {
    const char* name;
    double disc, rin, rout;
    // Channel levels, as for rings. A centre snapped to 1/Q of a pixel lies up to 1/(2Q)
    // off, which moves a pixel's coverage by up to sqrt(2) / (2Q) of the step between two
    // colours: about 6 levels for cells up to 2 pixels (1/32), 12 for larger ones (1/16).
    double maxError;
};

// Rows of touching cells from just left of the image to past its right edge (odd width, so
// that pixel pairs end on both sides), in alternating colours, at three heights: each row is
// drawn in one call, after the row above. Large cells get an image large enough for some
// of them to lie wholly inside it.
struct CellRowScene {
    int width = 61, height = 30;
    std::vector<double> y = {5.3, 13.71, 22.06};
    std::vector<float> x;
    std::vector<uint32_t> fill, ring;
    explicit CellRowScene(double rout) {  // the larger radius of a cell
        if (rout > 8) {
            width = 2 * static_cast<int>(3 * rout) + 1, height = static_cast<int>(3.4 * rout);
            y = {rout + 0.3, 1.7 * rout + 0.71, 2.4 * rout + 0.06};
        }
        const uint32_t fills[] = {0xD02010, 0x10A0E0, 0xF0F000, 0x602080};
        for (double cx = -0.6; cx < width + rout; cx += 2 * rout * 0.85 + 0.117) {
            const size_t i = x.size();
            // Centres on a pixel's edge and on its middle as well, where boxes are narrowest
            // and widest.
            const double at = i % 7 == 2 ? std::round(cx) : i % 7 == 5 ? std::round(cx) + 0.5 : cx;
            x.push_back(static_cast<float>(at));
            fill.push_back(fills[i % 4]);
            ring.push_back((fills[i % 4] | 0x555555) & 0x3F3F3F);
        }
    }
    void Draw(const Surface& s, const draw::raster::Rect& clip, const CellCase& c) const {
        for (double cy : y)
            draw::raster::FillCellRow(s, clip, cy, x.data(), fill.data(), ring.data(),
                                      int(x.size()), c.disc, c.rin, c.rout);
    }
};

void PrintTo(const CellCase& c, std::ostream* os) {
    *os << c.name;
}

class CellTest : public WithKernelSet<CellCase> {};

// Every pixel against the exact composite: the disc by its area, then the ring by its area,
// cell after cell in the order drawn.
TEST_P(CellTest, RowIsTheExactCompositeInDrawingOrder) {
    const CellCase c = Param();
    const CellRowScene scene(std::max(c.disc, c.rout));
    Image img(scene.width, scene.height);
    scene.Draw(img.surface(), img.all(), c);
    double worst = 0, sum = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            double want[3];
            for (int k = 0; k < 3; ++k) want[k] = Channel(kGround, k);
            for (double cy : scene.y)
                for (size_t i = 0; i < scene.x.size(); ++i) {
                    const double dx = x - scene.x[i], dy = y - cy;
                    const double cd = draw::raster::PixelCoverage(c.disc, dx, dy);
                    const double cr = RingCoverage(c.rin, c.rout, dx, dy);
                    for (int k = 0; k < 3; ++k) {
                        want[k] += (Channel(scene.fill[i], k) - want[k]) * cd;
                        want[k] += (Channel(scene.ring[i], k) - want[k]) * cr;
                    }
                }
            for (int k = 0; k < 3; ++k) {
                const double e = std::fabs(Channel(img.at(x, y), k) - want[k]);
                worst = std::max(worst, e);
                sum += e;
            }
            EXPECT_EQ(img.at(x, y) >> 24, 0xFFu) << x << "," << y;
        }
    EXPECT_LE(worst, c.maxError);
    EXPECT_LE(sum / (3.0 * img.px.size()), 0.5);
}

// One call per cell, the row in one call, and the row clipped: the same pixels.
TEST_P(CellTest, RowCellByCellAndClippedAgree) {
    const CellCase c = Param();
    const CellRowScene scene(std::max(c.disc, c.rout));
    Image row(scene.width, scene.height);
    Image single(scene.width, scene.height);
    Image clipped(scene.width, scene.height);
    const Rect clip{7, 4, 26, 18};
    scene.Draw(row.surface(), row.all(), c);
    scene.Draw(clipped.surface(), clip, c);
    for (double cy : scene.y)
        for (size_t i = 0; i < scene.x.size(); ++i)
            draw::raster::FillDiscAndRing(single.surface(), single.all(), scene.x[i], cy, c.disc,
                                          scene.fill[i], c.rin, c.rout, scene.ring[i]);
    for (int y = 0; y < row.height; ++y)
        for (int x = 0; x < row.width; ++x) {
            EXPECT_EQ(single.at(x, y), row.at(x, y)) << x << "," << y;
            EXPECT_EQ(clipped.at(x, y), Contains(clip, x, y) ? row.at(x, y) : kGround)
                << x << "," << y;
        }
}

// Drawn tile by tile, nearly every box leaves its tile and is blended pixel by pixel, from
// the box's own weights rather than in the vector kernels' groups with their skipped runs:
// the same pixels.
TEST_P(CellTest, TileByTileAgreesWithWholeRows) {
    const CellCase c = Param();
    const CellRowScene scene(std::max(c.disc, c.rout));
    Image whole(scene.width, scene.height);
    Image tiled(scene.width, scene.height);
    scene.Draw(whole.surface(), whole.all(), c);
    for (int top = 0; top < scene.height; top += 3)
        for (int left = 0; left < scene.width; left += 5)
            scene.Draw(
                tiled.surface(),
                {left, top, std::min(left + 5, scene.width), std::min(top + 3, scene.height)}, c);
    EXPECT_EQ(whole.px, tiled.px);
}

const CellCase kCells[] = {{"Rows512", 0.1003, 0.0003, 1.0003, 6},
                           {"Rows256", 1.18, 1.08, 2.08, 12},
                           {"Rows100", 4.3, 4.0, 5.2, 12},
                           {"DiscWiderThanRing", 2.0, 0.4, 1.2, 6},
                           {"Solid", 1.5, 0.0, 1.0, 6},
                           {"Rows20", 14.2, 13.8, 15.3, 12},
                           {"Rows6", 47.6, 47.1, 48.4, 12},
                           {"Rows8", 129.4, 128.9, 130.2, 12},
                           // Pictures without outlines, and outlines whose disc is too small
                           // to draw.
                           {"DiscAlone", 3.3, 0, 0, 8},
                           {"LargeDiscAlone", 40.3, 0, 0, 8},
                           {"RingAlone", 0, 2.1, 3.4, 8},
                           {"TinyRingAlone", 0, -0.37, 0.63, 3}};

INSTANTIATE_TEST_SUITE_P(Cells, CellTest,
                         ::testing::Combine(::testing::ValuesIn(kCells), kEverySet),
                         CaseAndSet<CellCase>);

// Every kernel set the processor has gives the portable set's pixels, with the cell boxes
// made by each (cells of four other sizes push out the table of one).
class CellAgreementTest : public ::testing::TestWithParam<CellCase> {};

TEST_P(CellAgreementTest, EveryKernelSetGivesThePortablePixels) {
    const CellCase c = GetParam();
    const CellRowScene scene(std::max(c.disc, c.rout));
    const auto forget = [&] {
        Image other(4, 4);
        for (int k = 1; k <= 4; ++k)
            draw::raster::FillDiscAndRing(other.surface(), other.all(), 2, 2, c.disc + k, kInk,
                                          c.rin + k, c.rout + k, kInk);
    };
    const BestKernelsAfter best;
    std::vector<Image> drawn;
    for (const KernelSet set : draw::raster::KernelSetsAvailable()) {
        ASSERT_TRUE(draw::raster::UseKernelSet(set));
        forget();
        drawn.emplace_back(scene.width, scene.height);
        scene.Draw(drawn.back().surface(), drawn.back().all(), c);
    }
    for (size_t k = 1; k < drawn.size(); ++k)
        EXPECT_EQ(drawn[k].px, drawn.front().px) << SetName(draw::raster::KernelSetsAvailable()[k]);
}

INSTANTIATE_TEST_SUITE_P(Cells, CellAgreementTest, ::testing::ValuesIn(kCells),
                         [](const ::testing::TestParamInfo<CellCase>& info) {
                             return std::string(info.param.name);
                         });

// A row longer than the batches the rasterizer places its cells in, whose boxes are made
// in the middle of batches: the same pixels as its cells drawn one by one.
TEST(CellOrderTest, LongRowIsItsCellsOneByOne) {
    std::vector<float> x;
    std::vector<uint32_t> fill, ring;
    for (int i = 0; i < 300; ++i) {
        x.push_back(static_cast<float>(1.3 + 2.07 * i));
        fill.push_back(0x102030u * uint32_t(i % 7 + 1));
        ring.push_back(0x302010u * uint32_t(i % 5 + 1));
    }
    for (const double disc : {0.93, 1.31}) {
        Image row(640, 6), single(640, 6);
        draw::raster::FillCellRow(row.surface(), row.all(), 2.7, x.data(), fill.data(),
                                  ring.data(), int(x.size()), disc, disc - 0.1, disc + 0.4);
        for (size_t i = 0; i < x.size(); ++i)
            draw::raster::FillDiscAndRing(single.surface(), single.all(), x[i], 2.7, disc, fill[i],
                                          disc - 0.1, disc + 0.4, ring[i]);
        EXPECT_EQ(row.px, single.px) << disc;
        EXPECT_GT(std::count(row.px.begin(), row.px.end(), kGround), 0);
        EXPECT_LT(std::count(row.px.begin(), row.px.end(), kGround), long(row.px.size()));
    }
}

// Cells too large for stamps: their disc and then their ring, as two circles would draw
// them, whether or not every pixel on the disc's edge lies wholly inside the ring (its
// distance from the ring's circles more than a pixel's diagonal), clipped or not.
TEST(CellOrderTest, LargeCellIsItsDiscThenItsRing) {
    const double cx = 310.37, cy = 305.81, rin = 284.0, rout = 300.0;
    const uint32_t fill = 0x2060A0, ring = 0xC04010;
    const Rect cut{100, 50, 480, 400};
    for (const double disc : {285.6, 285.3, 292.0, 298.5, 299.0})
        for (const Rect* clip : {static_cast<const Rect*>(nullptr), &cut}) {
            SCOPED_TRACE(testing::Message() << "disc " << disc << (clip ? " clipped" : ""));
            Image two(620, 620);
            const Rect area = clip ? *clip : two.all();
            draw::raster::FillAnnulus(two.surface(), area, cx, cy, 0, disc, fill);
            draw::raster::FillAnnulus(two.surface(), area, cx, cy, rin, rout, ring);
            // Drawn again, from what the first drawing kept: the same pixels again.
            for (int pass = 0; pass < 2; ++pass) {
                Image cell(620, 620);
                draw::raster::FillDiscAndRing(cell.surface(), area, cx, cy, disc, fill, rin, rout,
                                              ring);
                EXPECT_EQ(cell.px, two.px) << "pass " << pass;
                EXPECT_EQ(cell.at(310, 305), 0xFF000000u | fill);
                EXPECT_EQ(cell.at(456, 52), 0xFF000000u | ring);
            }
        }
}

TEST(CellOrderTest, NothingForInvalidCells) {
    const float x[] = {10.2f, std::nanf(""), 1e12f};
    const uint32_t fill[] = {kInk, kInk, kInk}, ring[] = {kInk, kInk, kInk};
    struct Invalid {
        double cy, disc, rin, rout;
    } none[] = {{5, 0, 0, 0}, {5, -1, 0, -2}, {NAN, 1, 0.5, 1.5}, {5, 0, 1.5, 1.5}};
    for (const Invalid& c : none) {
        Image img(20, 12);
        draw::raster::FillCellRow(img.surface(), img.all(), c.cy, x, fill, ring, 3, c.disc, c.rin,
                                  c.rout);
        EXPECT_EQ(std::count(img.px.begin(), img.px.end(), kGround), long(img.px.size()))
            << c.cy << " " << c.disc << " " << c.rin << " " << c.rout;
    }
    // The valid first cell is drawn; the centres that are not numbers, or too far, are not.
    Image img(20, 12);
    draw::raster::FillCellRow(img.surface(), img.all(), 5.5, x, fill, ring, 3, 1.0, 0.5, 1.5);
    EXPECT_NE(img.at(10, 5), kGround);
    EXPECT_EQ(img.at(18, 5), kGround);
}

// Pixel tests of masks and rectangles, once with each kernel set.
class FillTest : public ::testing::TestWithParam<KernelSet> {
  protected:
    void SetUp() override { ASSERT_TRUE(draw::raster::UseKernelSet(GetParam())); }

  private:
    BestKernelsAfter best_;
};

// Wide masks are blended several pixels at a time: every level, on rows whose width leaves
// a remainder after groups of sixteen, eight and four, over two grounds, as the portable
// set blends it.
TEST_P(FillTest, EveryMaskLevelBlendsByItsCoverage) {
    constexpr int kH = 8;
    for (const int kW : {29, 37}) {
        std::vector<uint8_t> mask(size_t(kW) * kH);
        for (size_t k = 0; k < mask.size(); ++k) mask[k] = static_cast<uint8_t>(k * 7 % 256);
        for (const uint32_t ground : {0x000000u, 0x8040C0u}) {
            SCOPED_TRACE(testing::Message() << kW << " wide on " << std::hex << ground);
            std::vector<std::vector<uint32_t>> drawn;
            for (const KernelSet set : {GetParam(), KernelSet::kPortable}) {
                ASSERT_TRUE(draw::raster::UseKernelSet(set));
                Image img(kW + 3, kH);
                draw::raster::FillRect(img.surface(), img.all(), ground);
                draw::raster::BlendMask(img.surface(), img.all(), 1, 0, kW, kH, mask.data(),
                                        0xF0A010);
                for (int y = 0; y < kH; ++y)
                    for (int x = 0; x < kW; ++x)
                        EXPECT_LE(Error(img.at(x + 1, y), ground, 0xF0A010,
                                        mask[size_t(y) * kW + x] / 255.0),
                                  1)
                            << x << "," << y;
                EXPECT_EQ(img.at(0, 0), 0xFF000000u | ground);
                EXPECT_EQ(img.at(kW + 1, 0), 0xFF000000u | ground);
                drawn.push_back(img.px);
            }
            EXPECT_EQ(drawn[0], drawn[1]);
        }
    }
}

// Rows of 100 pixels start on every other 32-byte boundary; fills start and end at every
// offset from one, before, across and after whole groups of vectors.
TEST_P(FillTest, EveryRectangleSetsItsOwnPixelsAlone) {
    for (int left = 0; left < 9; ++left)
        for (const int width : {1, 7, 8, 9, 31, 32, 33, 40, 63, 64, 71, 91}) {
            SCOPED_TRACE(testing::Message() << "from " << left << ", " << width << " wide");
            Image img(100, 4);
            const Rect r{left, 1, left + width, 3};
            draw::raster::FillRect(img.surface(), r, 0x2468AC);
            for (int y = 0; y < img.height; ++y)
                for (int x = 0; x < img.width; ++x)
                    ASSERT_EQ(img.at(x, y), Contains(r, x, y) ? 0xFF2468ACu : kGround)
                        << x << "," << y;
        }
}

TEST_P(FillTest, RectanglesAndMasksAreClippedToTheImage) {
    Image img(20, 10);
    draw::raster::FillRect(img.surface(), {-5, 8, 5, 18}, 0x123456);
    draw::raster::FillRect(img.surface(), {30, 0, 35, 5}, 0x654321);
    // A 3 x 2 mask hanging over the top right corner: only its lower left two pixels land.
    const uint8_t mask[] = {255, 128, 0, 64, 255, 255};
    draw::raster::BlendMask(img.surface(), img.all(), 18, -1, 3, 2, mask, 0xFFFFFF);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) {
            if (y == 0 && x == 18) {
                EXPECT_LE(Error(img.at(x, y), kGround, 0xFFFFFF, 64 / 255.0), 1);
                continue;
            }
            uint32_t want = (x < 5 && y >= 8) ? 0xFF123456 : kGround;
            if (y == 0 && x == 19) want = 0xFFFFFFFF;
            EXPECT_EQ(img.at(x, y), want) << x << "," << y;
        }
}

INSTANTIATE_TEST_SUITE_P(Sets, FillTest, kEverySet,
                         [](const ::testing::TestParamInfo<KernelSet>& info) {
                             return SetName(info.param);
                         });

}  // namespace
