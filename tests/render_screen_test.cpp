// The screen renderer: the quantities it derives per picture, the text of a cell, the
// brightness test, and the picture a full redraw of the window leaves in the image.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <ostream>
#include <string>

#include "cells.h"
#include "form_fixture.h"
#include "render/colors.h"
#include "render/screen_renderer.h"
#include "test_helpers.h"

namespace {

using lodra::BorderColor;
using lodra::ComputeScreenQuantities;
using lodra::IsDarkColor;
using lodra::LodraState;

// ---- Quantities derived from the radius and the drawing area ----

struct QuantityCase {
    // The cell radius in pixels. With wx it settles all the other columns of a row.
    float lodrar;
    int wx;
    // Both follow from the radius with ties to even: pen is 1 + lodrar / 20 rounded, text is
    // lodrar x 2 / 3 rounded. A radius of 30 gives 1 + 1.5 -> 3 and a radius of 50 gives 1 + 2.5
    // -> 3, while 3.75 gives a text size of 2.5 -> 2 and 5.25 gives 3.5 -> 4.
    int pen, text;
    // Fits pen x wx / 4000 in the cases below: 1 x 320 / 4000 = 0.08, and 16 x 300 / 4000 = 1.2.
    float ratio;
    // Falls from 255 by 192 x ratio, truncated: 0.32 gives 255 - 61.44 = 193.56 -> 193. From a
    // ratio of 1 on it stays at 63, so the rows with 1.0 and 1.2 expect the same grey.
    int grey;
    // The ring's centre line lies half a pen inside the radius and the disc ends 0.9 pen inside
    // it, so the ring overlaps the disc's edge and no background shows between them. Radius 291
    // with pen 16 gives 283 and 276.6.
    float border, inner;
};
// GoogleTest prints a parameter through this operator when a case fails; without it the message
// would show the raw bytes of the struct.
std::ostream& operator<<(std::ostream& o, const QuantityCase& c) {
    return o << "lodrar " << c.lodrar << ", wx " << c.wx;
}

class ScreenQuantitiesTest : public ::testing::TestWithParam<QuantityCase> {};

TEST_P(ScreenQuantitiesTest, FromRadiusAndHalfWidth) {
    const QuantityCase c = GetParam();
    auto s = std::make_unique<LodraState>();
    s->lodrar = c.lodrar;
    s->wx = c.wx;
    s->ModeColor[10] = 0x00123456;
    const lodra::ScreenQuantities q = ComputeScreenQuantities(*s);
    EXPECT_EQ(q.background, 0x00123456u);
    EXPECT_EQ(q.penWidth, c.pen);
    EXPECT_EQ(q.startTextSize, c.text);
    EXPECT_FLOAT_EQ(q.greyRatio, c.ratio);
    EXPECT_EQ(q.greyLevel, c.grey);
    // The grey level is repeated in the three colour channels: 239 is 0xEF, so the mask is
    // 0xEFEFEF.
    EXPECT_EQ(q.mask, static_cast<uint32_t>(c.grey) * 0x010101u);
    EXPECT_FLOAT_EQ(q.fullRadius, c.lodrar);
    EXPECT_FLOAT_EQ(q.borderRadius, c.border);
    EXPECT_FLOAT_EQ(q.innerRadius, c.inner);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScreenQuantitiesTest,
                         ::testing::Values(
                             // 40 rows at wx 320
                             QuantityCase{7.76f, 320, 1, 5, 0.08f, 239, 7.26f, 6.86f},
                             // 6 rows at wx 320
                             QuantityCase{0.97f * 320 / 6, 320, 4, 34, 0.32f, 193, 49.733334f,
                                          48.133334f},
                             // grey ratio exactly 1, and above it
                             QuantityCase{5.0f, 4000, 1, 3, 1.0f, 63, 4.5f, 4.1f},
                             QuantityCase{291.0f, 300, 16, 194, 1.2f, 63, 283.0f, 276.6f},
                             // halves of the pen width go to the even neighbour
                             QuantityCase{30.0f, 320, 3, 20, 0.24f, 208, 28.5f, 27.3f},
                             QuantityCase{50.0f, 320, 3, 33, 0.24f, 208, 48.5f, 47.3f},
                             // halves of the starting text size too
                             QuantityCase{3.75f, 320, 1, 2, 0.08f, 239, 3.25f, 2.85f},
                             QuantityCase{5.25f, 320, 1, 4, 0.08f, 239, 4.75f, 4.35f}));

// ---- The fit loop that picks the text size ----

struct FitCase {
    float lodrar;
    int mode;
};
std::ostream& operator<<(std::ostream& o, const FitCase& c) {
    return o << "lodrar " << c.lodrar << ", mode " << c.mode;
}

class FitLoopTest : public ::testing::TestWithParam<FitCase> {};

// Measures independently of the fit loop, on a bitmap that is given no size because nothing is
// drawn. The font name has to be the one the renderer sets, or the widths would belong to another
// face.
int Width77(int points) {
    vcl::TBitmap scratch;
    vcl::TDirect2DCanvas canvas(scratch.Canvas(), vcl::Rect(0, 0, 0, 0));
    canvas.SetFontName("arial");
    canvas.SetFontSize(points);
    return canvas.TextWidth("77");
}

// The largest size from the start down whose "77" is narrower than the radius, never below 2;
// without text the start stays.
TEST_P(FitLoopTest, LargestSizeNarrowerThanTheRadius) {
    const FitCase c = GetParam();
    auto s = std::make_unique<LodraState>();
    s->lodrar = c.lodrar;
    s->wx = 320;
    s->ShowvalMode = c.mode;  // no rows: only the set-up runs
    vcl::TBitmap bmp;
    bmp.SetSize(8, 8);
    vcl::TDirect2DCanvas canvas(bmp.Canvas(), vcl::Rect(0, 0, 8, 8));
    canvas.BeginDraw();
    // The return value is the text size the set-up ended with, which is what the checks below are
    // about.
    const int size = lodra::RenderScreen(*s, canvas, 8, 8);
    canvas.EndDraw();
    const int start = ComputeScreenQuantities(*s).startTextSize;
    // Two cases in which the loop has nothing to do: no text is wanted, or the start is already at
    // the floor of 2. Radius 3.75 starts at 2.5 -> 2 and takes this branch even in mode 2.
    if (c.mode == 0 || start <= 2) {
        EXPECT_EQ(size, start);
        return;
    }
    EXPECT_GE(size, 2);
    EXPECT_LE(size, start);
    // At 2 the loop stops because of the floor, whether or not "77" fits, so the width is only
    // checked above it.
    if (size > 2) {
        EXPECT_LT(Width77(size), c.lodrar);
    }
    // Every size that was passed over must have been too wide, which together with the check above
    // proves the loop stopped at the first fit. A width equal to the radius counts as too wide. If
    // the start itself fits, there is nothing to go through.
    for (int k = size + 1; k <= start; ++k) EXPECT_GE(Width77(k), c.lodrar) << k;
}

INSTANTIATE_TEST_SUITE_P(Cases, FitLoopTest,
                         ::testing::Values(FitCase{51.733334f, 2}, FitCase{51.733334f, 0},
                                           FitCase{7.76f, 1}, FitCase{5.25f, 2}, FitCase{5.25f, 0},
                                           FitCase{3.75f, 2}, FitCase{30.0f, 1},
                                           FitCase{100.0f, 2}));

// ---- Text of a cell ----

struct TextSizeCase {
    int mode;
    int textSize;
    // The count as stored in lodralog, by which mode 2 divides. Mode 1 ignores it: its cases with
    // 11 here still divide by 2.
    int64_t digits;
    int size;
};
std::ostream& operator<<(std::ostream& o, const TextSizeCase& c) {
    return o << "mode " << c.mode << ", text size " << c.textSize << ", digits " << c.digits;
}

class CellTextSizeTest : public ::testing::TestWithParam<TextSizeCase> {};

TEST_P(CellTextSizeTest, ScalesTheTextSize) {
    const TextSizeCase c = GetParam();
    auto s = std::make_unique<LodraState>();
    s->ShowvalMode = c.mode;
    s->lodralog[3][1] = c.digits;
    EXPECT_EQ(lodra::CellTextSize(*s, 3, 1, c.textSize), c.size);
}

INSTANTIATE_TEST_SUITE_P(Cases, CellTextSizeTest,
                         ::testing::Values(TextSizeCase{1, 3, 11, 4}, TextSizeCase{1, 5, 11, 8},
                                           TextSizeCase{1, 7, 2, 10}, TextSizeCase{2, 5, 2, 8},
                                           TextSizeCase{2, 5, 3, 5}, TextSizeCase{2, 5, 6, 2},
                                           TextSizeCase{2, 5, 11, 1}, TextSizeCase{2, 5, 1, 15}));

struct TextCase {
    int mode;
    int64_t value;
    int32_t residue;
    const char* text;
};
std::ostream& operator<<(std::ostream& o, const TextCase& c) {
    return o << "mode " << c.mode << ", value " << c.value << ", residue " << c.residue;
}

class CellTextTest : public ::testing::TestWithParam<TextCase> {};

// Both numbers are set in every case, so a mode that reads the wrong one shows. In mode 2 a value
// of -1 marks an overflow and yields an empty text; the largest int64 is still an ordinary value
// and is written in full.
TEST_P(CellTextTest, ValueOrResidue) {
    const TextCase c = GetParam();
    auto s = std::make_unique<LodraState>();
    s->ShowvalMode = c.mode;
    s->lodraval[4][2] = c.value;
    s->lodranum[4][2] = c.residue;
    EXPECT_EQ(lodra::CellText(*s, 4, 2), QString::fromLatin1(c.text));
}

INSTANTIATE_TEST_SUITE_P(Cases, CellTextTest,
                         ::testing::Values(TextCase{2, 20, 0, "20"}, TextCase{2, -1, 3, ""},
                                           TextCase{2, std::numeric_limits<int64_t>::max(), 7,
                                                    "9223372036854775807"},
                                           TextCase{1, 20, 3, "3"},
                                           // an overflowing value still has its residue
                                           TextCase{1, -1, 0, "0"}));

// ---- Brightness and border colour ----

struct DarkCase {
    uint32_t colour;
    bool dark;
};
// The stream is put back to decimal, because std::hex would otherwise stay in force for whatever
// is printed next.
std::ostream& operator<<(std::ostream& o, const DarkCase& c) {
    return o << std::hex << "0x" << c.colour << std::dec;
}

class IsDarkColorTest : public ::testing::TestWithParam<DarkCase> {};

// The channels do not weigh the same: full green alone counts as light, full red or full blue
// alone as dark, though their plain sums are equal. For greys the switch lies between 0x80 and
// 0x88.
TEST_P(IsDarkColorTest, BrightnessThreshold) {
    EXPECT_EQ(IsDarkColor(GetParam().colour), GetParam().dark);
}

// Each worked out from 0x00BBGGRR as G + B / 4 + R / 2, both divisions truncated, against
// 232: below is dark (white text).
INSTANTIATE_TEST_SUITE_P(
    Colours, IsDarkColorTest,
    ::testing::Values(
        // The palette, Shape1 .. Shape24.
        DarkCase{0x000000FF, true},   // R=0xFF, G=0x00, B=0x00 -> 0 + 0 + 127 = 127
        DarkCase{0x007F7F7F, true},   // R=0x7F, G=0x7F, B=0x7F -> 127 + 31 + 63 = 221
        DarkCase{0x009E94D8, false},  // R=0xD8, G=0x94, B=0x9E -> 148 + 39 + 108 = 295
        DarkCase{0x00000000, true},   // R=0x00, G=0x00, B=0x00 -> 0 + 0 + 0 = 0
        DarkCase{0x0000C4FF, false},  // R=0xFF, G=0xC4, B=0x00 -> 196 + 0 + 127 = 323
        DarkCase{0x00DFDFFF, false},  // R=0xFF, G=0xDF, B=0xDF -> 223 + 55 + 127 = 405
        DarkCase{0x00FFFF00, false},  // R=0x00, G=0xFF, B=0xFF -> 255 + 63 + 0 = 318
        DarkCase{0x00FF0000, true},   // R=0x00, G=0x00, B=0xFF -> 0 + 63 + 0 = 63
        DarkCase{0x00DFFFDF, false},  // R=0xDF, G=0xFF, B=0xDF -> 255 + 55 + 111 = 421
        DarkCase{0x00FFFFFF, false},  // R=0xFF, G=0xFF, B=0xFF -> 255 + 63 + 127 = 445
        DarkCase{0x0000FF00, false},  // R=0x00, G=0xFF, B=0x00 -> 255 + 0 + 0 = 255
        DarkCase{0x00FB00FB, true},   // R=0xFB, G=0x00, B=0xFB -> 0 + 62 + 125 = 187
        DarkCase{0x0080C183, false},  // R=0x83, G=0xC1, B=0x80 -> 193 + 32 + 65 = 290
        DarkCase{0x00FFFFDF, false},  // R=0xDF, G=0xFF, B=0xFF -> 255 + 63 + 111 = 429
        DarkCase{0x00DFFFFF, false},  // R=0xFF, G=0xFF, B=0xDF -> 255 + 55 + 127 = 437
        DarkCase{0x0000FFFF, false},  // R=0xFF, G=0xFF, B=0x00 -> 255 + 0 + 127 = 382
        DarkCase{0x00AFAFFF, false},  // R=0xFF, G=0xAF, B=0xAF -> 175 + 43 + 127 = 345
        DarkCase{0x00FFD4FF, false},  // R=0xFF, G=0xD4, B=0xFF -> 212 + 63 + 127 = 402
        DarkCase{0x00FFDFDF, false},  // R=0xDF, G=0xDF, B=0xFF -> 223 + 63 + 111 = 397
        DarkCase{0x00FFAFAF, false},  // R=0xAF, G=0xAF, B=0xFF -> 175 + 63 + 87 = 325
        DarkCase{0x00AFFFAF, false},  // R=0xAF, G=0xFF, B=0xAF -> 255 + 43 + 87 = 385
        DarkCase{0x00EFEFEF, false},  // R=0xEF, G=0xEF, B=0xEF -> 239 + 59 + 119 = 417
        DarkCase{0x00FF0080, true},   // R=0x80, G=0x00, B=0xFF -> 0 + 63 + 64 = 127
        DarkCase{0x00FF8000, true},   // R=0x00, G=0x80, B=0xFF -> 128 + 63 + 0 = 191
        // Red and blue trade places: the weights tell them apart.
        DarkCase{0x000080FF, false},  // R=0xFF, G=0x80, B=0x00 -> 128 + 0 + 127 = 255
        DarkCase{0x00FC7000, true},   // R=0x00, G=0x70, B=0xFC -> 112 + 63 + 0 = 175
        DarkCase{0x000070FC, false},  // R=0xFC, G=0x70, B=0x00 -> 112 + 0 + 126 = 238
        // At the threshold, with the fractions of the divisions dropped.
        DarkCase{0x0000E700, true},   // R=0x00, G=0xE7, B=0x00 -> 231 + 0 + 0 = 231
        DarkCase{0x0000E800, false},  // R=0x00, G=0xE8, B=0x00 -> 232 + 0 + 0 = 232
        DarkCase{0x0000E00F, true},   // R=0x0F, G=0xE0, B=0x00 -> 224 + 0 + 7 = 231
        DarkCase{0x0000E011, false},  // R=0x11, G=0xE0, B=0x00 -> 224 + 0 + 8 = 232
        DarkCase{0x001FE000, true},   // R=0x00, G=0xE0, B=0x1F -> 224 + 7 + 0 = 231
        DarkCase{0x0020E000, false},  // R=0x00, G=0xE0, B=0x20 -> 224 + 8 + 0 = 232
        DarkCase{0x00808080, true},   // R=0x80, G=0x80, B=0x80 -> 128 + 32 + 64 = 224
        DarkCase{0x00888888, false},  // R=0x88, G=0x88, B=0x88 -> 136 + 34 + 68 = 238
        // The high byte takes no part.
        DarkCase{0xFF000000, true},     // as 0x00000000 -> 0
        DarkCase{0xFF888888, false}));  // as 0x00888888 -> 238

// The fill is first ORed with 0x555555 and then ANDed with the mask. For black under 239 (0xEF) a
// channel is 0x55 & 0xEF = 0x45; under 128 (0x80) no common bit is left and the border is black.
// For 0x0000FF under 193 (0xC1) the full channel gives 0xC1 and the empty ones 0x41.
TEST(BorderColorTest, GreyMaskOverFill) {
    EXPECT_EQ(BorderColor(0x000000, 239 * 0x010101u), 0x454545u);
    EXPECT_EQ(BorderColor(0x000000, 128 * 0x010101u), 0x000000u);
    EXPECT_EQ(BorderColor(0xFFFFFF, 193 * 0x010101u), 0xC1C1C1u);
    EXPECT_EQ(BorderColor(0x0000FF, 193 * 0x010101u), 0x4141C1u);
}

// ---- The picture after a full redraw ----

// A fill and the ink of its text, worked out by hand as in the brightness table above.
struct FillInk {
    uint32_t colour;
    bool whiteText;
};

// Residues 0 .. 3 under the default modulus 4: dark, light, dark, light fills.
constexpr FillInk kFills[4] = {
    {0x000000C0, true},   // R=0xC0, G=0x00, B=0x00 -> 0 + 0 + 96 = 96
    {0x00C0FFC0, false},  // R=0xC0, G=0xFF, B=0xC0 -> 255 + 48 + 96 = 399
    {0x00FF8000, true},   // R=0x00, G=0x80, B=0xFF -> 128 + 63 + 0 = 191
    {0x0000E0FF, false},  // R=0xFF, G=0xE0, B=0x00 -> 224 + 0 + 127 = 351
};
// Differs from all four fills, so a pixel tells by its colour whether a circle covers it.
constexpr uint32_t kBackground = 0x00336699;

// A plain sum of the channels, 0 to 765, used to rank pixels in ExtremeAround. It is not the
// weighted measure behind IsDarkColor and must not stand in for it.
int Brightness(uint32_t c) {
    return (c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF);
}

struct Point {
    float x, y;
};

class PictureTest : public FormTest {
  protected:
    void SetUp() override {
        FormTest::SetUp();
        f = MakeForm();
        for (int i = 0; i < 4; ++i) f->ModeColor[i] = kFills[i].colour;
        f->ModeColor[10] = kBackground;
    }

    // Looked up at each call and not kept, so the helpers read the bitmap the form holds at that
    // moment.
    vcl::TBitmap& Image() { return *f->PImage->Picture(); }

    Point Centre(int n, int r) const {
        const QPointF c = CellCentre(*f, n, r);
        return {static_cast<float>(c.x()), static_cast<float>(c.y())};
    }
    uint32_t Fill(int n, int r) const { return f->ModeColor[f->lodranum[n][r]]; }
    bool WhiteText(int n, int r) const { return kFills[f->lodranum[n][r]].whiteText; }

    // Pixel k covers the range from k up to but not including k + 1, so floor names the pixel that
    // holds the point: 10.5 lies in pixel 10.
    uint32_t At(double x, double y) {
        return Image().Pixel(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)));
    }

    // Half side of a square around a centre that lies well inside the inner fill.
    int InnerHalf() const {
        // The corners of the square are the critical points: 0.6 x 1.414 = 0.85 of the inner
        // radius, which leaves room for the ring's soft edge. An inner radius of 48.13 gives 28 -
        // 1 = 27.
        return static_cast<int>(ComputeScreenQuantities(*f).innerRadius * 0.6f) - 1;
    }

    // Covers 2 x half + 1 pixels each way. A negative half would leave the loops empty and return
    // 0, which reads as "no text"; tests that expect 0 therefore first assert a minimum for half.
    int MaxDiffAround(Point c, int half, uint32_t colour) {
        const int x0 = static_cast<int>(std::floor(c.x)), y0 = static_cast<int>(std::floor(c.y));
        int d = 0;
        for (int y = y0 - half; y <= y0 + half; ++y)
            for (int x = x0 - half; x <= x0 + half; ++x)
                d = std::max(d, Diff(Image().Pixel(x, y), colour));
        return d;
    }

    // The brightest (or darkest) pixel around a centre: where text lies, its colour.
    uint32_t ExtremeAround(Point c, int half, bool brightest) {
        const int x0 = static_cast<int>(std::floor(c.x)), y0 = static_cast<int>(std::floor(c.y));
        // Starting from the centre pixel means the result is a colour that really occurs in the
        // square, even if no other pixel beats it.
        uint32_t best = Image().Pixel(x0, y0);
        for (int y = y0 - half; y <= y0 + half; ++y)
            for (int x = x0 - half; x <= x0 + half; ++x) {
                const uint32_t p = Image().Pixel(x, y);
                if (brightest ? Brightness(p) > Brightness(best) : Brightness(p) < Brightness(best))
                    best = p;
            }
        return best;
    }

    // Text over `behind`, in white or in black.
    void ExpectTextIn(Point c, bool white, uint32_t behind) {
        const int half = InnerHalf();
        EXPECT_GT(MaxDiffAround(c, half, behind), 48) << "no text";
        const uint32_t ink = ExtremeAround(c, half, white);
        EXPECT_LE(Diff(ink, white ? 0xFFFFFFu : 0u), 16) << std::hex << "ink " << ink;
    }

    // The client area around the picture: Panel1 and the insets across, Sbar and the insets down.
    void ResizeImage(int width, int height) {
        // The margins are 165 + 14 = 179 across and 21 + 14 = 35 down.
        f->SetClientWidth(width + 179);
        f->SetClientHeight(height + 35);
        // A failed ASSERT only leaves this helper, not the test that called it, so callers wrap
        // the call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_EQ(f->PImage->Width(), width);
        ASSERT_EQ(f->PImage->Height(), height);
    }

    // Goes away with the fixture object, which is after TearDown but before the FormTest base is
    // destroyed.
    std::unique_ptr<Tform1> f;
};

class FillAndRingTest : public PictureTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FillAndRingTest, CentreRingAndOutside) {
    f->bdrStyle = GetParam();
    // No text, since a glyph could cover the centre pixel that is compared exactly.
    f->ShowvalMode = 0;
    f->Redraw();
    const lodra::ScreenQuantities q = ComputeScreenQuantities(*f);
    // A thinner ring would not fill the pixel on its centre line, and the colour there would be a
    // blend.
    ASSERT_GE(q.penWidth, 2);
    for (int n = 0; n < f->LineNo; ++n)
        for (int r = 0; r <= n; ++r) {
            SCOPED_TRACE(testing::Message() << "cell " << n << "," << r);
            const Point c = Centre(n, r);
            const uint32_t fill = Fill(n, r);
            const uint32_t ring = f->bdrStyle ? BorderColor(fill, q.mask) : fill;
            EXPECT_EQ(At(c.x, c.y), fill);
            // just inside the ring, on the ring, just outside the circle
            EXPECT_LE(Diff(At(c.x, c.y - (q.fullRadius - q.penWidth - 1.5f)), fill), 3);
            EXPECT_LE(Diff(At(c.x, c.y - q.borderRadius), ring), 3);
            EXPECT_LE(Diff(At(c.x, c.y + q.borderRadius), ring), 3);
            // Straight below a circle is the gap between two cells of the next row, so 1.5 pixels
            // past the edge is plain background.
            EXPECT_EQ(At(c.x, c.y + q.fullRadius + 1.5f), kBackground);
        }
}

INSTANTIATE_TEST_SUITE_P(Borders, FillAndRingTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "On" : "Off"; });

// The rasterizer and the text faces keep tables between pictures: a picture drawn again
// after others must come out as it did the first time. On a 1920 x 1080 monitor the
// cells of one and two rows are too large for tables and are drawn directly.
TEST_F(FormTest, APictureDrawnAgainAfterOthersIsTheSame) {
    system.monitors = {{vcl::Rect(0, 0, 1920, 1080), vcl::Rect(0, 0, 1920, 1040)}};
    auto f = MakeForm();
    for (int i = 0; i < 4; ++i) f->ModeColor[i] = kFills[i].colour;
    struct Scene {
        int rows, text;
        bool borders;
    };
    std::vector<Scene> scenes;
    for (int rows : {1, 2, 3, 6, 20, 100, 512})
        for (int text : {0, 2})
            for (bool borders : {false, true}) scenes.push_back({rows, text, borders});
    auto draw = [&](const Scene& s) {
        f->LineNo = s.rows, f->ShowvalMode = s.text, f->bdrStyle = s.borders;
        f->Redraw();
        return f->PImage->Picture()->Image().copy();
    };
    std::vector<QImage> first;
    for (const Scene& s : scenes) first.push_back(draw(s));
    for (size_t i = scenes.size(); i-- > 0;) {
        const Scene& s = scenes[i];
        EXPECT_TRUE(draw(s) == first[i])
            << s.rows << " rows, text " << s.text << ", borders " << s.borders;
    }
}

TEST_F(PictureTest, BackgroundAroundAndBetweenCells) {
    f->Redraw();
    const int w = f->PImage->Width(), h = f->PImage->Height();
    const int left = f->cx - f->wx, right = f->cx + f->wx;
    // Keeps the sample at left - 3 inside the picture.
    ASSERT_GE(left, 4);
    const Point corners[] = {{0, 0},
                             {float(w - 1), 0},
                             {0, float(h - 1)},
                             {float(w - 1), float(h - 1)},
                             {float(left - 3), float(f->cy)},
                             {float(right + 2), float(f->cy)},
                             {float(left + 5), 5}};
    for (const Point& p : corners) EXPECT_EQ(At(p.x, p.y), kBackground) << p.x << "," << p.y;

    // The gaps where three touching circles meet.
    for (int n = 0; n + 1 < f->LineNo; ++n)
        for (int r = 0; r <= n; ++r) {
            // A cell and the two below it enclose a gap, and the mean of their centres is its
            // middle. The outer loop stops one row early because the last row has none below.
            const Point a = Centre(n, r), b = Centre(n + 1, r), c = Centre(n + 1, r + 1);
            EXPECT_EQ(At((a.x + b.x + c.x) / 3, (a.y + b.y + c.y) / 3), kBackground)
                << "below " << n << "," << r;
            // The opposite triangle, made of two neighbours and the cell beneath both; the last
            // cell of a row has no right neighbour.
            if (r < n) {
                const Point d = Centre(n, r + 1);
                EXPECT_EQ(At((a.x + d.x + c.x) / 3, (a.y + d.y + c.y) / 3), kBackground)
                    << "beside " << n << "," << r;
            }
        }
}

struct SkipCase {
    const char* name;
    bool borders;
    int slot;
    uint32_t colour;
    bool whiteText;
};

class SkippedCircleTest : public PictureTest, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(SkippedCircleTest, NoCircleButText) {
    const SkipCase c = GetParam();
    f->bdrStyle = c.borders;
    f->ShowvalMode = 1;
    f->ModeColor[c.slot] = c.colour;
    // The background takes the colour the skipped cells would be outlined with.
    const uint32_t bg =
        c.borders ? BorderColor(c.colour, ComputeScreenQuantities(*f).mask) : c.colour;
    f->ModeColor[10] = bg;
    f->Redraw();
    const float below = ComputeScreenQuantities(*f).innerRadius * 0.8f;
    int skipped = 0;
    for (int n = 0; n < f->LineNo; ++n)
        for (int r = 0; r <= n; ++r) {
            SCOPED_TRACE(testing::Message() << "cell " << n << "," << r);
            const Point p = Centre(n, r);
            const bool skip = f->lodranum[n][r] == c.slot;
            skipped += skip;
            EXPECT_EQ(At(p.x, p.y + below), skip ? bg : Fill(n, r));
            ExpectTextIn(p, skip ? c.whiteText : WhiteText(n, r), skip ? bg : Fill(n, r));
        }
    EXPECT_GT(skipped, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, SkippedCircleTest,
                         ::testing::Values(
                             // R=0x00, G=0x00, B=0x00 -> 0 + 0 + 0 = 0: white text
                             SkipCase{"BorderLikeBackground", true, 0, 0x00000000, true},
                             // R=0xFF, G=0xFF, B=0xC0 -> 255 + 48 + 127 = 430: black text
                             SkipCase{"FillLikeBackground", false, 2, 0x00C0FFFF, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ModeCase {
    int mode;
    bool text;
};

class TextByModeTest : public PictureTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(TextByModeTest, LargeCells) {
    f->ShowvalMode = GetParam().mode;
    f->Redraw();
    const int half = InnerHalf();
    ASSERT_GE(half, 10);
    for (int n = 0; n < f->LineNo; ++n)
        for (int r = 0; r <= n; ++r) {
            SCOPED_TRACE(testing::Message() << "cell " << n << "," << r);
            if (GetParam().text)
                ExpectTextIn(Centre(n, r), WhiteText(n, r), Fill(n, r));
            else
                EXPECT_EQ(MaxDiffAround(Centre(n, r), half, Fill(n, r)), 0);
        }
}

INSTANTIATE_TEST_SUITE_P(Modes, TextByModeTest,
                         ::testing::Values(ModeCase{0, false}, ModeCase{1, true},
                                           ModeCase{2, true}),
                         [](const auto& info) { return "Mode" + std::to_string(info.param.mode); });

struct SmallCellCase {
    int rows;
    bool text;
};
std::ostream& operator<<(std::ostream& o, const SmallCellCase& c) {
    return o << c.rows << " rows";
}

class SmallCellTextTest : public PictureTest,
                          public ::testing::WithParamInterface<SmallCellCase> {};

// Below a text size of 3 no cell has text: the text modes draw what mode 0 draws.
TEST_P(SmallCellTextTest, TextModesAgainstNoText) {
    f->LineNo = GetParam().rows;
    f->ShowvalMode = 0;
    f->Redraw();
    const QImage plain = Image().Image().copy();
    for (int mode : {1, 2}) {
        f->ShowvalMode = mode;
        f->Redraw();
        EXPECT_EQ(Image().Image() != plain, GetParam().text) << "mode " << mode;
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, SmallCellTextTest,
                         ::testing::Values(SmallCellCase{50, true}, SmallCellCase{120, false}));

TEST_F(PictureTest, OverflowCellsHaveCircleButNoText) {
    // The row count and the mode are set before the resize because no Redraw is called here: the
    // picture examined is the one the resize produces. The large window keeps 68 rows of cells big
    // enough to sample.
    f->LineNo = 68;
    f->ShowvalMode = 2;
    ASSERT_NO_FATAL_FAILURE(ResizeImage(2400, 2000));
    const lodra::ScreenQuantities q = ComputeScreenQuantities(*f);
    const int half = InnerHalf();
    ASSERT_GE(half, 5);
    // In row 67 these are the columns where the binomial coefficient exceeds an int64: C(67, 30)
    // is about 9.99e18 against a limit of 9.22e18, while C(67, 29) is about 7.89e18 and fits.
    for (int r = 30; r <= 37; ++r) {
        SCOPED_TRACE(r);
        ASSERT_EQ(f->lodraval[67][r], -1);
        const Point c = Centre(67, r);
        const uint32_t fill = Fill(67, r);
        EXPECT_EQ(MaxDiffAround(c, half, fill), 0);
        EXPECT_LE(Diff(At(c.x, c.y - q.borderRadius), BorderColor(fill, q.mask)), 8);
    }
    // Two cells of the same row with small values do show text, so its absence above comes from
    // the overflow and not from the cell size.
    for (int r : {1, 66}) {
        SCOPED_TRACE(r);
        EXPECT_GT(MaxDiffAround(Centre(67, r), half, Fill(67, r)), 48);
    }
}

int Mismatches(const vcl::TBitmap& a, const vcl::TBitmap& b) {
    // Bitmaps of different size give -1, which fails both the checks for 0 and the check for more
    // than 0.
    if (a.Width() != b.Width() || a.Height() != b.Height()) return -1;
    int count = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) count += a.Pixel(x, y) != b.Pixel(x, y);
    return count;
}

TEST_F(PictureTest, SnapshotIsAnIndependentCopyOfTheLastRedraw) {
    // No Redraw has been called by the test yet: making the form already leaves a snapshot.
    ASSERT_TRUE(f->Bbm);
    EXPECT_EQ(Mismatches(*f->Bbm, Image()), 0);

    f->LineNo = 10;
    f->Redraw();
    EXPECT_EQ(f->Blineno, 10);
    ASSERT_TRUE(f->Bbm);
    EXPECT_EQ(Mismatches(*f->Bbm, Image()), 0);

    // Painting over the image, as the zoom preview does, leaves the snapshot alone.
    vcl::TCanvas* canvas = Image().Canvas();
    canvas->Brush.Color = 0x000000FF;
    canvas->FillRect(vcl::Rect(0, 0, Image().Width(), Image().Height()));
    // Proves that the painting reached the image; otherwise an untouched snapshot would mean
    // nothing.
    ASSERT_EQ(Image().Pixel(0, 0), 0x000000FFu);
    EXPECT_EQ(f->Bbm->Pixel(0, 0), kBackground);
    EXPECT_GT(Mismatches(*f->Bbm, Image()), 0);

    // A further Redraw must replace the snapshot, row count and colours alike, and not keep the
    // older one.
    f->ModeColor[10] = 0x00FFFF00;
    f->LineNo = 3;
    f->Redraw();
    EXPECT_EQ(f->Blineno, 3);
    EXPECT_EQ(f->Bbm->Pixel(0, 0), 0x00FFFF00u);
    EXPECT_EQ(Mismatches(*f->Bbm, Image()), 0);
}

class LegendTest : public PictureTest, public ::testing::WithParamInterface<int> {};

TEST_P(LegendTest, LabelsFollowTheModulusShapesTheSlots) {
    f->ModeNo = GetParam();
    // Eleven different colours, from 0x102030 to 0x1A2A3A, so a shape that shows a neighbour's
    // slot is caught.
    for (int i = 0; i <= 10; ++i) f->ModeColor[i] = 0x00102030u + 0x00010101u * i;
    f->Redraw();
    // With modulus 7 the labels 0 to 6 are enabled and 7 to 9 are not.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(f->Modelbl[i]->Enabled(), i < GetParam()) << i;
    for (int i = 0; i <= 10; ++i) {
        // The shapes take their colours from all eleven slots, those beyond the modulus and the
        // background included.
        EXPECT_EQ(f->colorImg[i]->Brush().Color, f->ModeColor[i]) << i;
        EXPECT_EQ(f->colorImg[i]->Pen().Color, 0x00003Fu) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Moduli, LegendTest, ::testing::Values(2, 7, 10));

}  // namespace
