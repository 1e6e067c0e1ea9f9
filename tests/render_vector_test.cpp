// The vector renderer for the clipboard: its quantities from the doubled radius, the whole-pixel
// centres, one ellipse per cell with its outline rule, the text, and the rows it draws while the
// tables lag behind the row count.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <variant>
#include <vector>

#include "binomials.h"
#include "cells.h"
#include "render/screen_renderer.h"
#include "render/vector_renderer.h"

namespace {

using draw::EllipseRecord;
using draw::FillRectRecord;
using draw::TextRecord;
using lodra::ComputeVectorQuantities;
using lodra::LodraState;
using lodra::VectorCentre;

// The tables as a full redraw leaves them: built, and the snapshot's row count recorded.
std::unique_ptr<LodraState> Built(int rows, int wx, int wy, int mode = 2) {
    auto s = std::make_unique<LodraState>();
    s->LineNo = rows;
    s->ModeNo = 4;
    s->wx = wx;
    s->wy = wy;
    s->bdrStyle = true;
    s->ShowvalMode = mode;
    for (uint32_t& c : s->ModeColor) c = 0x00FFFFFF;
    s->BuildTriangle();
    s->Blineno = rows;
    return s;
}

struct Drawn {
    std::vector<FillRectRecord> fills;
    std::vector<EllipseRecord> ellipses;
    std::vector<TextRecord> texts;
    int textSize = 0;
};

Drawn Render(const LodraState& s) {
    vcl::TMetafile mf;
    Drawn d;
    {
        vcl::TMetafileCanvas canvas(&mf, nullptr);
        d.textSize = lodra::RenderVector(s, canvas);
    }
    for (const draw::MetaRecord& r : mf.Records()) {
        if (auto* f = std::get_if<FillRectRecord>(&r)) d.fills.push_back(*f);
        if (auto* e = std::get_if<EllipseRecord>(&r)) d.ellipses.push_back(*e);
        if (auto* t = std::get_if<TextRecord>(&r)) d.texts.push_back(*t);
    }
    return d;
}

int Width77(int points) {
    vcl::TMetafile mf;
    vcl::TMetafileCanvas canvas(&mf, nullptr);
    canvas.Font.Name = "arial";
    canvas.Font.SetSize(points);
    return canvas.TextWidth("77");
}

// ---- Quantities ----

struct QuantityCase {
    int rows, wx;
    float lodrar;
    int R, pen, text;
    float ratio;
    int grey;
};
std::ostream& operator<<(std::ostream& o, const QuantityCase& c) {
    return o << c.rows << " rows at wx " << c.wx;
}

class VectorQuantitiesTest : public ::testing::TestWithParam<QuantityCase> {};

TEST_P(VectorQuantitiesTest, FromTheDoubledRadius) {
    const QuantityCase c = GetParam();
    auto s = Built(c.rows, c.wx, c.wx * 866 / 1000);
    s->ModeColor[10] = 0x00123456;
    ASSERT_NEAR(s->lodrar, c.lodrar, 0.01f);
    const lodra::VectorQuantities q = ComputeVectorQuantities(*s);
    EXPECT_FLOAT_EQ(q.doubledRadius, 2 * s->lodrar);
    EXPECT_EQ(q.R, c.R);
    EXPECT_EQ(q.background, 0x00123456u);
    EXPECT_EQ(q.penWidth, c.pen);
    EXPECT_EQ(q.startTextSize, c.text);
    EXPECT_FLOAT_EQ(q.greyRatio, c.ratio);
    EXPECT_EQ(q.greyLevel, c.grey);
    EXPECT_EQ(q.mask, static_cast<uint32_t>(c.grey) * 0x010101u);
}

INSTANTIATE_TEST_SUITE_P(Cases, VectorQuantitiesTest,
                         ::testing::Values(QuantityCase{40, 320, 7.76f, 16, 2, 10, 0.16f, 224},
                                           QuantityCase{6, 320, 51.73f, 103, 6, 69, 0.48f, 162},
                                           // a grey ratio above 1: the darkest level
                                           QuantityCase{1, 300, 291.0f, 582, 30, 388, 2.25f, 63},
                                           // many rows: the radius rounds to 0
                                           QuantityCase{512, 60, 0.1137f, 0, 1, 0, 0.015f, 252}));

// ---- Centres ----

struct CentreCase {
    float x, y;
    int wx;
    int X, Y;
};

TEST(VectorCentreTest, RoundedThenDoubledFromTheCentreLine) {
    // Halves go to the even neighbour before the doubling.
    for (const CentreCase c :
         {CentreCase{-7.5f, 12.4f, 320, 624, 24}, CentreCase{-6.5f, 12.5f, 320, 628, 24},
          CentreCase{2.5f, 13.5f, 320, 644, 28}, CentreCase{0.0f, 0.49f, 0, 0, 0}}) {
        auto s = std::make_unique<LodraState>();
        s->wx = c.wx;
        s->lodrapos[3][0] = {100.0f, c.y};
        s->lodrapos[3][2] = {c.x, 999.0f};  // the row's height comes from its first cell
        const lodra::VectorPoint p = VectorCentre(*s, 3, 2);
        EXPECT_EQ(p.X, c.X) << c.x;
        EXPECT_EQ(p.Y, c.Y) << c.y;
    }
}

// ---- The picture ----

TEST(VectorPictureTest, BackgroundThenOneEllipsePerCellRowByRow) {
    auto s = Built(6, 320, 277);
    s->ModeColor[10] = 0x00336699;
    const Drawn d = Render(*s);
    ASSERT_EQ(d.fills.size(), 1u);
    EXPECT_EQ(d.fills[0].rect, (draw::Box{0, 0, 1280, 1108}));
    EXPECT_EQ(d.fills[0].colour, 0x00336699u);
    const lodra::VectorQuantities q = ComputeVectorQuantities(*s);
    ASSERT_EQ(d.ellipses.size(), 21u);
    size_t i = 0;
    for (int n = 0; n < 6; ++n)
        for (int r = 0; r <= n; ++r, ++i) {
            const QPoint c = CopyCentre(*s, n, r);
            const EllipseRecord& e = d.ellipses[i];
            EXPECT_EQ(e.box, (draw::Box{c.x() - q.R, c.y() - q.R, c.x() + q.R, c.y() + q.R}))
                << n << "," << r;
            ASSERT_TRUE(e.stroke);
            EXPECT_EQ(e.stroke->width, 6);
            EXPECT_TRUE(e.fill);
        }
    // The apex of 6 rows at 320 x 277 sits at (0, 53.09): X = 640, Y = 106.
    EXPECT_EQ(d.ellipses[0].box, (draw::Box{537, 3, 743, 209}));
}

struct OutlineCase {
    const char* name;
    bool borders;
    uint32_t background, cells;
    bool ellipses;
    uint32_t pen;   // when drawn
    uint32_t text;  // white where G + B / 4 + R / 2 of the cells is below 232, else black
};
std::ostream& operator<<(std::ostream& o, const OutlineCase& c) {
    return o << c.name;
}

class VectorOutlineTest : public ::testing::TestWithParam<OutlineCase> {};

// Whether a cell gets its ellipse depends on the outline colour alone; its text stays. At 40
// rows the copy's grey level is 224, where an OR with 0x555555 would show.
TEST_P(VectorOutlineTest, EllipseUnlessTheOutlineIsTheBackground) {
    const OutlineCase c = GetParam();
    auto s = Built(40, 320, 277);
    s->bdrStyle = c.borders;
    for (int i = 0; i < 10; ++i) s->ModeColor[i] = c.cells;
    s->ModeColor[10] = c.background;
    const Drawn d = Render(*s);
    EXPECT_EQ(d.texts.size(), 820u);
    for (const TextRecord& t : d.texts) EXPECT_EQ(t.colour, c.text);
    if (!c.ellipses) {
        EXPECT_TRUE(d.ellipses.empty());
        return;
    }
    ASSERT_EQ(d.ellipses.size(), 820u);
    for (const EllipseRecord& e : d.ellipses) {
        EXPECT_EQ(e.fill, std::optional<draw::Colour>(c.cells));
        ASSERT_TRUE(e.stroke);
        EXPECT_EQ(e.stroke->colour, c.pen);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VectorOutlineTest,
    ::testing::Values(
        // On screen these cells get a dark grey ring (0x404040 at this level). Texts:
        // R=0x00, G=0x00, B=0x00 -> 0 + 0 + 0 = 0
        OutlineCase{"BlackOnBlack", true, 0x000000, 0x000000, false, 0, 0xFFFFFF},
        // R=0xFF, G=0xFF, B=0xFF -> 255 + 63 + 127 = 445
        OutlineCase{"WhiteOnWhite", true, 0xFFFFFF, 0xFFFFFF, true, 224 * 0x010101u, 0},
        // R=0x40, G=0xFF, B=0x80 -> 255 + 32 + 32 = 319
        OutlineCase{"ColourUnderTheMask", true, 0xFFFFFF, 0x0080FF40, true, 0x0080E040, 0},
        // R=0xFF, G=0x00, B=0x00 -> 0 + 0 + 127 = 127
        OutlineCase{"NoBordersLikeTheBackground", false, 0x0000FF, 0x0000FF, false, 0, 0xFFFFFF},
        // R=0x00, G=0x80, B=0xFF -> 128 + 63 + 0 = 191; with red and blue swapped 255
        OutlineCase{"NoBordersOtherColour", false, 0xFFFFFF, 0x00FF8000, true, 0x00FF8000,
                    0xFFFFFF}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VectorPictureTest, OnlyCellsOfOneResidueLikeTheBackgroundLoseTheirEllipse) {
    auto s = Built(6, 320, 277);
    s->bdrStyle = false;
    s->ModeColor[0] = 0x000000FF;  // residue 0 (row 4: 1 0 2 0 1) like the background
    s->ModeColor[10] = 0x000000FF;
    const Drawn d = Render(*s);
    EXPECT_EQ(d.ellipses.size(), 19u);
    EXPECT_EQ(d.texts.size(), 21u);
}

// ---- Text ----

struct TextCase {
    int rows, mode;
    size_t texts;
};
std::ostream& operator<<(std::ostream& o, const TextCase& c) {
    return o << c.rows << " rows, mode " << c.mode;
}

class VectorTextTest : public ::testing::TestWithParam<TextCase> {};

// The text of a cell as the user reads it: the residue modulo 4, or the value while it fits
// 64 bits; nothing in mode 0.
QString ExpectedText(int mode, int n, int r) {
    if (mode == 1) return QString::number(Binomials::Get().Residue(n, r, 4));
    if (mode == 2) return Binomials::Get().Text(n, r);
    return QString();
}

// Half again the fitted size for a residue; for a value three times it over its digits,
// counted as at least two and at most eleven. Halves go to the even neighbour.
int ExpectedSize(int mode, const QString& text, int fitted) {
    const double digits = std::clamp<int>(text.size(), 2, 11);
    return static_cast<int>(std::nearbyint(mode == 1 ? 1.5 * fitted : 3.0 * fitted / digits));
}

// The fit loop against R and the text of each cell centred on its integer centre.
TEST_P(VectorTextTest, FittedSizeAndCentredTexts) {
    const TextCase c = GetParam();
    auto s = Built(c.rows, 320, 277, c.mode);
    const Drawn d = Render(*s);
    const lodra::VectorQuantities q = ComputeVectorQuantities(*s);
    if (c.mode == 0 || q.startTextSize <= 2) {
        EXPECT_EQ(d.textSize, q.startTextSize);
    } else {
        EXPECT_LE(d.textSize, q.startTextSize);
        if (d.textSize > 2) {
            EXPECT_LT(Width77(d.textSize), q.R);
        }
        for (int k = d.textSize + 1; k <= q.startTextSize; ++k) EXPECT_GE(Width77(k), q.R) << k;
    }
    ASSERT_EQ(d.texts.size(), c.texts);
    size_t i = 0;
    for (int n = 0; n < c.rows && i < d.texts.size(); ++n)
        for (int r = 0; r <= n && i < d.texts.size(); ++r) {
            const QString text = ExpectedText(c.mode, n, r);
            if (text.isEmpty()) continue;
            SCOPED_TRACE(testing::Message() << n << "," << r);
            const TextRecord& t = d.texts[i++];
            EXPECT_EQ(t.text, text);
            vcl::TFont font;
            font.Name = "arial";
            font.SetSize(ExpectedSize(c.mode, text, d.textSize));
            EXPECT_EQ(t.fontName, font.Name);
            EXPECT_EQ(t.pixelSize, -font.Height);
            EXPECT_FALSE(t.opaque);
            vcl::TMetafile mf;
            vcl::TMetafileCanvas probe(&mf, nullptr);
            probe.Font = font;
            const QPoint p = CopyCentre(*s, n, r);
            EXPECT_EQ(t.x, p.x() - probe.TextWidth(t.text) / 2);
            EXPECT_EQ(t.y, p.y() - probe.TextHeight("7") / 2);
        }
}

INSTANTIATE_TEST_SUITE_P(Cases, VectorTextTest,
                         ::testing::Values(TextCase{6, 2, 21}, TextCase{6, 1, 21},
                                           TextCase{6, 0, 0}, TextCase{40, 2, 820},
                                           // values beyond 64 bits get no text
                                           TextCase{69, 2, 2415 - 8 - 13},
                                           // a radius of 1.875 or less: no text at all
                                           TextCase{200, 2, 0}));

// ---- Rows while the tables lag behind ----

struct LagCase {
    int built, lineNo;
    size_t cells;
};
std::ostream& operator<<(std::ostream& o, const LagCase& c) {
    return o << "built " << c.built << ", LineNo " << c.lineNo;
}

class VectorLagTest : public ::testing::TestWithParam<LagCase> {};

// A pinch changes LineNo before the next full redraw: only rows the tables hold are drawn.
TEST_P(VectorLagTest, OnlyRowsOfTheLastBuild) {
    const LagCase c = GetParam();
    auto s = c.built > 0 ? Built(c.built, 320, 277) : Built(6, 320, 277);
    if (c.built == 0) s->Blineno = 0;  // no full redraw yet
    s->LineNo = c.lineNo;
    const Drawn d = Render(*s);
    EXPECT_EQ(d.ellipses.size(), c.cells);
    EXPECT_EQ(d.texts.size(), c.cells);
    for (const EllipseRecord& e : d.ellipses)
        EXPECT_EQ(e.fill, std::optional<draw::Colour>(0x00FFFFFFu));
}

INSTANTIATE_TEST_SUITE_P(Cases, VectorLagTest,
                         ::testing::Values(LagCase{6, 40, 21}, LagCase{6, 512, 21},
                                           LagCase{40, 6, 21}, LagCase{0, 6, 0}));

}  // namespace
