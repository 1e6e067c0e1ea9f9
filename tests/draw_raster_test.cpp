// The rasterizer of discs and rings: its areas against numerical integration, the pixels
// it blends against those areas, clipping and drawing order; and the text faces against
// Qt's own layout and drawing.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <vector>

#include "draw/raster.h"
#include "draw/text_face.h"
#include "platform/direct2d.h"
#include "test_helpers.h"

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

constexpr uint32_t kGround = 0xFF204060, kInk = 0xC0E010;

using draw::raster::Vectors;
// Every width of vectors, widest first (at most the processor's).
constexpr Vectors kWidths[] = {Vectors::k512, Vectors::k256, Vectors::k128};
const char* WidthName(Vectors v) {
    return v == Vectors::k512 ? "512-bit" : v == Vectors::k256 ? "256-bit" : "128-bit";
}

struct Image {
    int width, height;
    std::vector<uint32_t> px;
    Image(int w, int h) : width(w), height(h), px(size_t(w) * h, kGround) {}
    Surface surface() { return Surface{px.data(), width, height, width}; }
    draw::raster::Rect all() const { return {0, 0, width, height}; }
    uint32_t at(int x, int y) const { return px[size_t(y) * width + x]; }
};

int Channel(uint32_t c, int k) {
    return (c >> (8 * k)) & 0xFF;
}

// The largest channel difference between `got` and `colour` laid over `under` by `cover`.
double Error(uint32_t got, uint32_t under, uint32_t colour, double cover) {
    double worst = 0;
    for (int k = 0; k < 3; ++k) {
        const double want = Channel(under, k) + (Channel(colour, k) - Channel(under, k)) * cover;
        worst = std::max(worst, std::fabs(Channel(got, k) - want));
    }
    return worst;
}

// The same pixels as a QRect, which counts its right and bottom edges in.
draw::raster::Rect Pixels(const QRect& r) {
    return {r.left(), r.top(), r.right() + 1, r.bottom() + 1};
}

double RingCoverage(double rin, double rout, double x, double y) {
    double c = draw::raster::PixelCoverage(rout, x, y);
    if (rin > 0) c -= draw::raster::PixelCoverage(rin, x, y);
    return std::clamp(c, 0.0, 1.0);
}

struct RingCase {
    double cx, cy, rin, rout;
    double maxError;  // channel levels: the blend's rounding, and a snapped centre for stamps
};

class RingTest : public ::testing::TestWithParam<RingCase> {};

TEST_P(RingTest, EveryPixelBlendedByTheRingsArea) {
    const RingCase c = GetParam();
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
    ::testing::Values(RingCase{40.3, 30.7, 0, 0.11, 2},     // tiny fill, finest stamp
                      RingCase{40.5, 30.5, 0.01, 1.01, 3},  // the ring of 512 rows
                      RingCase{20.13, 21.9, 1.2, 2.7, 4}, RingCase{40.77, 35.02, 0, 7.76, 8},
                      RingCase{40.2, 35.6, 6.76, 7.76, 8},  // stamps snapped to 1/32
                      RingCase{40.41, 35.33, 0, 22.5, 1},   // drawn directly
                      RingCase{40.41, 35.33, 19.6, 22.5, 1},
                      RingCase{-3.5, 10.2, 0, 9.0, 8},     // reaching past the left edge
                      RingCase{78.9, 69.4, 0, 25.0, 1}));  // past the right and bottom

// A large ring reuses the lines of circles drawn before it: the lines of its outer circle
// must outlast the making of its inner one's.
TEST(RingTest, LargeRingIsExactAfterOtherCirclesOnItsLine) {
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

TEST(RingTest, NothingForEmptyOrInvalidRings) {
    const RingCase none[] = {{40, 30, 0, 0, 0},   {40, 30, 0, -3, 0},   {40, 30, 5, 5, 0},
                             {40, 30, 6, 5, 0},   {NAN, 30, 0, 5, 0},   {40, INFINITY, 0, 5, 0},
                             {40, 30, 0, NAN, 0}, {-100, 30, 0, 20, 0}, {40, 300, 0, 20, 0}};
    for (const RingCase& c : none) {
        Image img(80, 70);
        draw::raster::FillAnnulus(img.surface(), img.all(), c.cx, c.cy, c.rin, c.rout, kInk);
        EXPECT_EQ(std::count(img.px.begin(), img.px.end(), kGround), long(img.px.size()))
            << c.cx << " " << c.cy << " " << c.rin << " " << c.rout;
    }
}

TEST(RingTest, ClipKeepsEverythingOutsideAndMatchesInside) {
    for (double r : {1.5, 8.0, 30.0}) {
        Image full(80, 70), clipped(80, 70);
        const QRect clip(30, 25, 17, 13);
        draw::raster::FillAnnulus(full.surface(), full.all(), 38.3, 31.6, r / 3, r, kInk);
        draw::raster::FillAnnulus(clipped.surface(), Pixels(clip), 38.3, 31.6, r / 3, r, kInk);
        for (int y = 0; y < 70; ++y)
            for (int x = 0; x < 80; ++x)
                EXPECT_EQ(clipped.at(x, y), clip.contains(x, y) ? full.at(x, y) : kGround)
                    << "r " << r << " at " << x << "," << y;
    }
}

TEST(RingTest, LaterShapesBlendOverEarlierOnes) {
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

class CellTest : public ::testing::TestWithParam<CellCase> {};

// Every pixel against the exact composite: the disc by its area, then the ring by its area,
// cell after cell in the order drawn.
TEST_P(CellTest, RowIsTheExactCompositeInDrawingOrder) {
    const CellCase c = GetParam();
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
    const CellCase c = GetParam();
    const CellRowScene scene(std::max(c.disc, c.rout));
    Image row(scene.width, scene.height);
    Image single(scene.width, scene.height);
    Image clipped(scene.width, scene.height);
    const QRect clip(7, 4, 19, 14);
    scene.Draw(row.surface(), row.all(), c);
    scene.Draw(clipped.surface(), Pixels(clip), c);
    for (double cy : scene.y)
        for (size_t i = 0; i < scene.x.size(); ++i)
            draw::raster::FillDiscAndRing(single.surface(), single.all(), scene.x[i], cy, c.disc,
                                          scene.fill[i], c.rin, c.rout, scene.ring[i]);
    for (int y = 0; y < row.height; ++y)
        for (int x = 0; x < row.width; ++x) {
            EXPECT_EQ(single.at(x, y), row.at(x, y)) << x << "," << y;
            EXPECT_EQ(clipped.at(x, y), clip.contains(x, y) ? row.at(x, y) : kGround)
                << x << "," << y;
        }
}

// Every width of vectors the processor has, and the narrowest path: the same pixels, with the
// cell boxes made by each (cells of four other sizes push out the table of one).
TEST_P(CellTest, EveryWidthOfVectorsAgrees) {
    const CellCase c = GetParam();
    const CellRowScene scene(std::max(c.disc, c.rout));
    const auto forget = [&] {
        Image other(4, 4);
        for (int k = 1; k <= 4; ++k)
            draw::raster::FillDiscAndRing(other.surface(), other.all(), 2, 2, c.disc + k, kInk,
                                          c.rin + k, c.rout + k, kInk);
    };
    const WidestAfter widest;
    std::vector<Image> drawn;
    for (const Vectors v : kWidths) {
        draw::raster::UseVectors(v);
        forget();
        drawn.emplace_back(scene.width, scene.height);
        scene.Draw(drawn.back().surface(), drawn.back().all(), c);
    }
    for (size_t k = 0; k + 1 < drawn.size(); ++k)
        EXPECT_EQ(drawn[k].px, drawn.back().px) << WidthName(kWidths[k]);
}

// Drawn tile by tile, nearly every box leaves its tile and is blended pixel by pixel, from
// the box's own weights rather than in the vector paths' pairs and quads with their skipped
// runs: the same pixels, in both widths of vectors.
TEST_P(CellTest, TileByTileAgreesWithWholeRows) {
    const CellCase c = GetParam();
    const CellRowScene scene(std::max(c.disc, c.rout));
    const WidestAfter widest;
    for (const Vectors v : kWidths) {
        draw::raster::UseVectors(v);
        Image whole(scene.width, scene.height);
        Image tiled(scene.width, scene.height);
        scene.Draw(whole.surface(), whole.all(), c);
        for (int top = 0; top < scene.height; top += 3)
            for (int left = 0; left < scene.width; left += 5)
                scene.Draw(tiled.surface(),
                           {left, top, std::min(left + 5, scene.width),
                            std::min(top + 3, scene.height)},
                           c);
        EXPECT_EQ(whole.px, tiled.px) << WidthName(v);
    }
}

INSTANTIATE_TEST_SUITE_P(Cells, CellTest,
                         ::testing::Values(CellCase{"Rows512", 0.1003, 0.0003, 1.0003, 6},
                                           CellCase{"Rows256", 1.18, 1.08, 2.08, 12},
                                           CellCase{"Rows100", 4.3, 4.0, 5.2, 12},
                                           CellCase{"DiscWiderThanRing", 2.0, 0.4, 1.2, 6},
                                           CellCase{"Solid", 1.5, 0.0, 1.0, 6},
                                           CellCase{"Rows20", 14.2, 13.8, 15.3, 12},
                                           CellCase{"Rows6", 47.6, 47.1, 48.4, 12},
                                           CellCase{"Rows8", 129.4, 128.9, 130.2, 12},
                                           // Pictures without outlines, and outlines whose
                                           // disc is too small to draw.
                                           CellCase{"DiscAlone", 3.3, 0, 0, 8},
                                           CellCase{"LargeDiscAlone", 40.3, 0, 0, 8},
                                           CellCase{"RingAlone", 0, 2.1, 3.4, 8},
                                           CellCase{"TinyRingAlone", 0, -0.37, 0.63, 3}),
                         [](const ::testing::TestParamInfo<CellCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(CellTest, NothingForInvalidCells) {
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

// Wide masks are blended several pixels at a time: every level, on rows whose width leaves
// a remainder after groups of sixteen, eight and four, over two grounds, with the
// processor's vectors of every width alike.
TEST(FillTest, EveryMaskLevelBlendsByItsCoverage) {
    constexpr int kH = 8;
    const WidestAfter widest;
    for (const int kW : {29, 37}) {
        std::vector<uint8_t> mask(size_t(kW) * kH);
        for (size_t k = 0; k < mask.size(); ++k) mask[k] = static_cast<uint8_t>(k * 7 % 256);
        for (const uint32_t ground : {0x000000u, 0x8040C0u}) {
            SCOPED_TRACE(testing::Message() << kW << " wide on " << std::hex << ground);
            std::vector<std::vector<uint32_t>> drawn;
            for (const Vectors v : kWidths) {
                draw::raster::UseVectors(v);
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
            for (size_t k = 0; k + 1 < drawn.size(); ++k)
                EXPECT_EQ(drawn[k], drawn.back()) << WidthName(kWidths[k]);
        }
    }
}

// Rows of 100 pixels start on every other 32-byte boundary; fills start and end at every
// offset from one, before, across and after whole groups of vectors.
TEST(FillTest, EveryRectangleSetsItsOwnPixelsAlone) {
    const WidestAfter widest;
    for (const Vectors v : kWidths) {
        draw::raster::UseVectors(v);
        for (int left = 0; left < 9; ++left)
            for (const int width : {1, 7, 8, 9, 31, 32, 33, 40, 63, 64, 71, 91}) {
                SCOPED_TRACE(testing::Message()
                             << WidthName(v) << ", from " << left << ", " << width << " wide");
                Image img(100, 4);
                const draw::raster::Rect r{left, 1, left + width, 3};
                draw::raster::FillRect(img.surface(), r, 0x2468AC);
                for (int y = 0; y < img.height; ++y)
                    for (int x = 0; x < img.width; ++x) {
                        const bool in = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
                        ASSERT_EQ(img.at(x, y), in ? 0xFF2468ACu : kGround) << x << "," << y;
                    }
            }
    }
}

TEST(FillTest, RectanglesAndMasksAreClippedToTheImage) {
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

// ---- Text faces ----

// Every pair of digits, where a font's kerning lives ("11" in Liberation Sans), and long
// values, from the smallest cell texts to faces too large for masks.
TEST(TextFaceTest, DigitWidthsAsQtLaysThemOutKerningIncluded) {
    std::vector<QString> texts;
    for (int a = 0; a < 10; ++a)
        for (int b = 0; b < 10; ++b) texts.push_back(QString::number(a) + QString::number(b));
    for (const char* t : {"7", "1", "111", "11111", "1111111", "11111111", "252", "2118",
                          "4294967296", "9223372036854775807", "1111111111111111111"})
        texts.push_back(t);
    // Sizes of whole and of fractional pixels, and devices that scale them.
    const std::pair<int, double> sizes[] = {
        {3, 1},  {5, 1},   {8, 1},    {13, 1},   {20, 1},    {24, 1}, {34, 1},    {51, 1},
        {88, 1}, {150, 1}, {7, 1.25}, {11, 1.5}, {17, 1.75}, {26, 2}, {54, 1.25}, {95, 1.25}};
    // (At 54 pt x1.25 five ones are a pixel wider if a kerned pair that falls halfway
    // between two 64ths of a pixel rounds away from zero, not up.)
    for (const auto& [points, scale] : sizes) {
        SCOPED_TRACE(testing::Message() << points << " pt x" << scale);
        draw::TextFace& face = draw::TextFace::Get("arial", points, scale);
        const QFontMetrics qt = face.Metrics();
        EXPECT_EQ(face.Height(), qt.height());
        EXPECT_EQ(face.Ascent(), qt.ascent());
        for (const QString& t : texts)
            EXPECT_EQ(face.Width(t), qt.horizontalAdvance(t)) << t.toStdString();
        EXPECT_EQ(face.Width("a7"), qt.horizontalAdvance("a7"));
        EXPECT_EQ(&face, &draw::TextFace::Get("arial", points, scale));
    }
    // The pair this is about: at 24 pt "11" is 33 pixels wide, not two ones of 18.
    EXPECT_EQ(draw::TextFace::Get("arial", 24).Width("11"), 33);
}

// The ink of drawn digits, as a box.
QRect Ink(const QImage& img) {
    QRect box;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qRed(img.pixel(x, y)) < 128) box |= QRect(x, y, 1, 1);
    return box;
}

struct PlacementCase {
    int points;
    double scale;  // device pixels to one of ours
    const char* text;
};

// Kerned pairs stand where Qt's own drawing puts them, the one after the pair included.
TEST(TextFaceTest, KernedDigitsStandWhereQtDrawsThem) {
    const PlacementCase cases[] = {
        {9, 1, "11"},   {16, 1, "11"}, {30, 1, "11"},   {60, 1, "11"},   {16, 1, "2117"},
        {30, 1, "111"}, {20, 2, "11"}, {20, 1.5, "11"}, {40, 1, "1011"}, {12, 2, "4116"},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.points << " pt x" << c.scale << " " << c.text);
        draw::TextFace& face = draw::TextFace::Get("arial", c.points, c.scale);
        ASSERT_LE(face.Metrics().height(), draw::TextFace::kMaxMaskPixels);
        QImage ours(420, 140, QImage::Format_RGB32), qt(420, 140, QImage::Format_RGB32);
        ours.fill(Qt::white);
        qt.fill(Qt::white);
        Surface s{reinterpret_cast<uint32_t*>(ours.bits()), 420, 140, 420};
        ASSERT_TRUE(face.DrawDigits(s, s.Bounds(), 9, 6, c.text, 0));
        {
            QPainter p(&qt);
            p.setFont(face.Font());
            p.setPen(Qt::black);
            p.drawText(QPoint(9, 6 + face.Metrics().ascent()), c.text);
        }
        const QRect got = Ink(ours), want = Ink(qt);
        ASSERT_FALSE(want.isEmpty());
        EXPECT_NEAR(got.left(), want.left(), 1);
        EXPECT_NEAR(got.right(), want.right(), 1);
        EXPECT_NEAR(got.top(), want.top(), 1);
        EXPECT_NEAR(got.bottom(), want.bottom(), 1);
    }
}

// A digit whose pen stands on a whole pixel is Qt's own glyph there, to the rounding of the
// blend; a large face's outline is where Qt's layout puts the glyphs.
TEST(TextFaceTest, DigitOnAWholePixelIsQtsGlyph) {
    const std::pair<int, double> sizes[] = {{4, 1},  {9, 1},    {10, 1},   {23, 1},
                                            {47, 1}, {9, 1.25}, {14, 1.5}, {19, 2}};
    for (const auto& [points, scale] : sizes) {
        draw::TextFace& face = draw::TextFace::Get("arial", points, scale);
        for (int d = 0; d < 10; ++d) {
            SCOPED_TRACE(testing::Message() << points << " pt x" << scale << " digit " << d);
            const QString digit = QString::number(d);
            Image ours(120, 120);
            std::fill(ours.px.begin(), ours.px.end(), 0xFFFFFFFFu);
            ASSERT_TRUE(face.DrawDigits(ours.surface(), ours.all(), 6, 4, digit, 0));
            QImage img(120, 120, QImage::Format_RGB32);
            img.fill(Qt::white);
            {
                QPainter p(&img);
                p.setFont(face.Font());
                p.setPen(Qt::black);
                p.drawText(QPoint(6, 4 + face.Ascent()), digit);
            }
            int worst = 0, ink = 0;
            for (int y = 0; y < 120; ++y)
                for (int x = 0; x < 120; ++x) {
                    const int want = qRed(img.pixel(x, y)), got = ours.px[y * 120 + x] & 0xFF;
                    worst = std::max(worst, std::abs(want - got));
                    ink += want < 255;
                }
            EXPECT_GT(ink, 0);
            EXPECT_LE(worst, 1);
        }
    }
    for (int points : {80, 150, 333}) {
        draw::TextFace& face = draw::TextFace::Get("arial", points);
        ASSERT_TRUE(face.Large()) << points;
        for (const char* t : {"1", "11", "2117", "9876543210"}) {
            SCOPED_TRACE(testing::Message() << points << " pt " << t);
            QPainterPath qt;
            qt.addText(0, 0, face.Font(), t);
            const QPainterPath& ours = face.Outline(t);
            ASSERT_EQ(ours.elementCount(), qt.elementCount());
            double worst = 0;
            for (int i = 0; i < qt.elementCount(); ++i)
                worst = std::max({worst, std::abs(ours.elementAt(i).x - qt.elementAt(i).x),
                                  std::abs(ours.elementAt(i).y - qt.elementAt(i).y)});
            EXPECT_LT(worst, 1e-9);
        }
    }
}

TEST(TextFaceTest, DigitsLookAsQtDrawsThem) {
    for (int points : {5, 9, 16, 30}) {
        draw::TextFace& face = draw::TextFace::Get("arial", points);
        const QString text = "1234567890";
        QImage ours(300, 80, QImage::Format_RGB32), qt(300, 80, QImage::Format_RGB32);
        ours.fill(Qt::white);
        qt.fill(Qt::white);
        Surface s{reinterpret_cast<uint32_t*>(ours.bits()), 300, 80, 300};
        ASSERT_TRUE(face.DrawDigits(s, s.Bounds(), 7, 5, text, 0));
        {
            QPainter p(&qt);
            p.setFont(face.Font());
            p.setPen(Qt::black);
            p.drawText(QPoint(7, 5 + face.Metrics().ascent()), text);
        }
        long diff = 0, ink = 0;
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 300; ++x) {
                diff += std::abs(qRed(ours.pixel(x, y)) - qRed(qt.pixel(x, y)));
                ink += 255 - qRed(qt.pixel(x, y));
            }
        // Glyphs at the nearest eighth of a pixel: the same ink, a little displaced.
        EXPECT_GT(ink, 0);
        EXPECT_LT(double(diff) / ink, 0.15) << points;
        EXPECT_FALSE(face.DrawDigits(s, s.Bounds(), 7, 5, "12a", 0));
        EXPECT_FALSE(face.DrawDigits(s, s.Bounds(), 7, 5, "", 0));
    }
}

// A face past the faces that keep their fonts measures, renders and outlines what it had
// not yet done as a face that kept its fonts all along. "Arial" and "arial" are the same
// font as two faces, each with its own fonts.
TEST(TextFaceTest, FaceThatLetGoOfItsFontMeasuresAndDrawsAsBefore) {
    int nextSize = 200;  // sizes no face has yet, each made holding its font
    for (int points : {27, 150}) {
        SCOPED_TRACE(testing::Message() << points << " pt");
        draw::TextFace& again = draw::TextFace::Get("arial", points);
        // Part of it done while it holds its font: a digit, a pair, two masks, an outline.
        again.Width("12");
        Image before(400, 260);
        if (!again.Large()) again.DrawDigits(before.surface(), before.all(), 5, 5, "12", 0);
        again.Outline("1");
        for (size_t i = 0; i < draw::TextFace::kLiveFaces; ++i)
            draw::TextFace::Get("arial", nextSize++);
        ASSERT_FALSE(again.HoldsFont());

        draw::TextFace& kept = draw::TextFace::Get("Arial", points);
        EXPECT_EQ(again.Height(), kept.Height());
        EXPECT_EQ(again.Ascent(), kept.Ascent());
        for (int a = 0; a < 10; ++a)
            for (int c = 0; c < 10; ++c) {
                const QString pair = QString::number(a) + QString::number(c);
                EXPECT_EQ(again.Width(pair), kept.Width(pair)) << pair.toStdString();
            }
        EXPECT_EQ(again.Width("7a"), kept.Width("7a"));
        EXPECT_TRUE(again.HoldsFont());
        for (const char* t : {"1", "12", "1234567890"})
            EXPECT_EQ(again.Outline(t), kept.Outline(t)) << t;
        if (again.Large()) continue;
        // Masks at phases the face had not rendered before it let go of its font.
        Image ours(400, 260), theirs(400, 260);
        for (int line = 0; line < 8; ++line) {
            const QString text = QString("1234567890").left(line + 2) + "1";
            ASSERT_TRUE(
                again.DrawDigits(ours.surface(), ours.all(), 5 + line, 5 + 30 * line, text, 0));
            ASSERT_TRUE(
                kept.DrawDigits(theirs.surface(), theirs.all(), 5 + line, 5 + 30 * line, text, 0));
        }
        EXPECT_EQ(ours.px, theirs.px);
    }
}

}  // namespace

// ---- The canvas in front of the rasterizer ----

namespace {

class CanvasOrderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        bitmap.SetSize(60, 40);
        bitmap.Image().fill(0xFFFFFFFF);
    }
    QRgb At(int x, int y) { return bitmap.Image().pixel(x, y); }
    vcl::TBitmap bitmap;
};

// A filled circle waits for its outline; whatever comes first must still find it drawn.
TEST_F(CanvasOrderTest, FilledCircleIsDrawnBeforeWhateverFollows) {
    vcl::TDirect2DCanvas canvas(bitmap.Canvas(), vcl::Rect(0, 0, 60, 40));
    canvas.BeginDraw();
    canvas.Brush.Color = 0x0000FF;  // red
    canvas.FillEllipse(vcl::Ellipse(15, 20, 8, 8));
    // A GDI rectangle through the bitmap's own canvas covers the circle's right half.
    bitmap.Canvas()->Brush.Color = 0x00FF00;
    bitmap.Canvas()->Pen.Style = vcl::TPenStyle::psClear;
    bitmap.Canvas()->Rectangle(15, 0, 30, 40);
    canvas.FillEllipse(vcl::Ellipse(45, 20, 8, 8));  // held until the end of drawing
    canvas.EndDraw();
    EXPECT_EQ(At(10, 20), 0xFFFF0000u);  // the first circle
    EXPECT_EQ(At(18, 20), 0xFF00FF00u);  // the rectangle over it
    EXPECT_EQ(At(45, 20), 0xFFFF0000u);  // the last circle
}

TEST_F(CanvasOrderTest, OutlineOfAnotherCircleComesAfterTheFill) {
    vcl::TDirect2DCanvas canvas(bitmap.Canvas(), vcl::Rect(0, 0, 60, 40));
    canvas.BeginDraw();
    canvas.Brush.Color = 0x0000FF;
    canvas.FillEllipse(vcl::Ellipse(20, 20, 10, 10));
    canvas.Pen.Width = 4;
    canvas.Pen.Color = 0xFF0000;                     // blue
    canvas.DrawEllipse(vcl::Ellipse(30, 20, 6, 6));  // its ring crosses the red disc
    canvas.EndDraw();
    EXPECT_EQ(At(24, 20), 0xFF0000FFu);  // the ring over the disc, not the other way round
    EXPECT_EQ(At(15, 20), 0xFFFF0000u);
}

// Filled and outlined circles on one line wait to be drawn together; a GDI call, a circle
// of another size and the end of drawing each find them drawn, in their order.
TEST_F(CanvasOrderTest, WaitingCellsAreDrawnBeforeWhateverFollows) {
    vcl::TDirect2DCanvas canvas(bitmap.Canvas(), vcl::Rect(0, 0, 60, 40));
    canvas.BeginDraw();
    canvas.Pen.Width = 2;
    auto cell = [&](float x, float disc, float outline, vcl::TColor fill, vcl::TColor ring) {
        canvas.Brush.Color = fill;
        canvas.FillEllipse(vcl::Ellipse(x, 20, disc, disc));
        canvas.Pen.Color = ring;
        canvas.DrawEllipse(vcl::Ellipse(x, 20, outline, outline));
    };
    cell(8, 4.2f, 5, 0x0000FF, 0x000080);   // red, dark red ring
    cell(20, 4.2f, 5, 0x00FF00, 0x008000);  // green
    // A GDI rectangle over the green cell's right half.
    bitmap.Canvas()->Brush.Color = 0xFFFFFF;
    bitmap.Canvas()->Pen.Style = vcl::TPenStyle::psClear;
    bitmap.Canvas()->Rectangle(21, 0, 27, 40);
    cell(31, 4.2f, 5, 0xFF0000, 0x800000);  // blue
    // Yellow with a smaller outline, over the blue one's right side.
    cell(36, 4.2f, 2, 0x00FFFF, 0x008080);
    cell(50, 2.2f, 3, 0xFF00FF, 0x800080);  // magenta, smaller, waiting until the end
    canvas.EndDraw();
    EXPECT_EQ(At(8, 20), 0xFFFF0000u);
    EXPECT_EQ(At(18, 20), 0xFF00FF00u);
    EXPECT_EQ(At(23, 20), 0xFFFFFFFFu);  // the rectangle over the green cell
    EXPECT_EQ(At(29, 20), 0xFF0000FFu);
    EXPECT_EQ(At(32, 20), 0xFFFFFF00u);  // the yellow cell over the blue one
    EXPECT_EQ(At(41, 20), 0xFFFFFFFFu);  // with its own outline
    EXPECT_EQ(At(50, 20), 0xFFFF00FFu);
    EXPECT_EQ(At(45, 20), 0xFFFFFFFFu);
}

// Cells that differ from the one before in a single respect (line, disc, outline, pen)
// start a row of their own: every cell comes out as if drawn alone, in order.
TEST_F(CanvasOrderTest, EachCellKeepsItsOwnSizeLineAndPen) {
    struct Cell {
        float x, y, disc, outline;
        int pen;
    };
    const Cell cells[] = {{10, 12, 3.1f, 4, 1},       {16, 12, 3.1f, 4, 1},
                          {21, 12.5f, 3.1f, 4, 1},    {27, 12.5f, 1.4f, 4, 1},
                          {32, 12.5f, 1.4f, 2.5f, 1}, {37, 12.5f, 1.4f, 2.5f, 3},
                          {41, 12.5f, 1.4f, 2.5f, 3}};
    vcl::TDirect2DCanvas canvas(bitmap.Canvas(), vcl::Rect(0, 0, 60, 40));
    canvas.BeginDraw();
    Image want(60, 40);
    std::fill(want.px.begin(), want.px.end(), 0xFFFFFFFFu);
    for (size_t i = 0; i < std::size(cells); ++i) {
        const Cell& c = cells[i];
        const vcl::TColor fill = 0x3050F0 + 0x1020 * vcl::TColor(i), ring = 0x202020 * (i % 3);
        canvas.Brush.Color = fill;
        canvas.FillEllipse(vcl::Ellipse(c.x, c.y, c.disc, c.disc));
        canvas.Pen.Width = c.pen;
        canvas.Pen.Color = ring;
        canvas.DrawEllipse(vcl::Ellipse(c.x, c.y, c.outline, c.outline));
        // Colours as the bitmap holds them: 0x00RRGGBB from the 0x00BBGGRR of a TColor.
        auto rgb = [](vcl::TColor t) { return qRgb(t & 0xFF, (t >> 8) & 0xFF, (t >> 16) & 0xFF); };
        draw::raster::FillDiscAndRing(want.surface(), want.all(), c.x, c.y, c.disc, rgb(fill),
                                      c.outline - c.pen / 2.0, c.outline + c.pen / 2.0, rgb(ring));
    }
    canvas.EndDraw();
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x) EXPECT_EQ(At(x, y), want.at(x, y)) << x << "," << y;
}

// A text is drawn from one mask of the whole text, kept by its digits: each text, drawn
// first or again, long or short, is what blending its digits' masks one by one gives, up
// to a level where two digits' masks overlap.
TEST(TextFaceTest, WholeTextsAreTheirDigitsBlendedInTurn) {
    const std::string ones(16, '1');
    const QString texts[] = {"1",
                             "11",
                             "10",
                             "01",
                             "100",
                             "1000",
                             QString::fromStdString(ones),
                             QString::fromStdString(ones + "7"),
                             "12345678901234567890123456789012",
                             "123456789012345678901234567890123",
                             "1"};
    for (int points : {4, 9, 16}) {
        draw::TextFace& face = draw::TextFace::Get("arial", points);
        for (int pass = 0; pass < 2; ++pass)
            for (const QString& text : texts) {
                SCOPED_TRACE(testing::Message() << points << " pt " << text.toStdString());
                Image whole(16 * int(text.size()) + 20, 40), digits(whole.width, whole.height);
                ASSERT_TRUE(face.DrawDigits(whole.surface(), whole.all(), 5, 7, text, 0x2040C0));
                face.ForEachDigitMask(5, 7, text, [&](int left, int top,
                                                      const draw::TextFace::Mask& m) {
                    draw::raster::BlendMask(digits.surface(), digits.all(), left, top, m.width,
                                            m.height, m.alpha.data(), 0x2040C0);
                });
                int inked = 0;
                for (int y = 0; y < whole.height; ++y)
                    for (int x = 0; x < whole.width; ++x) {
                        inked += digits.at(x, y) != kGround;
                        for (int k = 0; k < 3; ++k)
                            ASSERT_NEAR(Channel(whole.at(x, y), k), Channel(digits.at(x, y), k), 1)
                                << x << "," << y;
                    }
                EXPECT_GT(inked, 0);
            }
    }
}

}  // namespace
