// The screen renderer's drawing calls, recorded by a canvas that speaks the screen canvas's
// calls and measures text by a rule of its own: where each circle and each text goes, exactly.
#include <gtest/gtest.h>

#include <QString>
#include <cstdint>
#include <memory>
#include <ostream>
#include <vector>

#include "platform/direct2d.h"
#include "render/screen_renderer.h"

namespace {

using lodra::LodraState;

// Text is len x size + 1 pixels wide ("77": 3 x size) and "7" is 2 x size + 1 high, so
// that halves are truncated and a measure at the wrong size or of the wrong text shows.
class RecordingCanvas {
  public:
    struct Call {
        enum Kind { FillRect, FillEllipse, DrawEllipse, TextOut } kind = FillRect;
        vcl::D2D1_ELLIPSE ellipse{};
        vcl::TRect rect{};
        int x = 0, y = 0;
        QString text;
        int fontSize = 0;
        vcl::TBrush brush;
        vcl::TPen pen;
        uint32_t fontColor = 0;
    };

    vcl::TBrush Brush;
    vcl::TPen Pen;

    void SetFontName(const QString& name) { fontName = name; }
    void SetFontSize(int points) { fontSize_ = points; }
    int FontSize() const { return fontSize_; }
    void SetFontColor(uint32_t c) { fontColor_ = c; }

    void FillRect(const vcl::TRect& r) {
        Call c = Make(Call::FillRect);
        c.rect = r;
        calls.push_back(c);
    }
    void FillEllipse(const vcl::D2D1_ELLIPSE& e) {
        Call c = Make(Call::FillEllipse);
        c.ellipse = e;
        calls.push_back(c);
    }
    void DrawEllipse(const vcl::D2D1_ELLIPSE& e) {
        Call c = Make(Call::DrawEllipse);
        c.ellipse = e;
        calls.push_back(c);
    }
    int TextWidth(const QString& text) const {
        return text == "77" ? 3 * fontSize_ : static_cast<int>(text.size()) * fontSize_ + 1;
    }
    int TextHeight(const QString& text) const { return text == "7" ? 2 * fontSize_ + 1 : 1000; }
    void TextOut(int x, int y, const QString& text) {
        Call c = Make(Call::TextOut);
        c.x = x;
        c.y = y;
        c.text = text;
        calls.push_back(c);
    }

    std::vector<Call> Of(Call::Kind kind) const {
        std::vector<Call> out;
        for (const Call& c : calls)
            if (c.kind == kind) out.push_back(c);
        return out;
    }

    QString fontName;
    std::vector<Call> calls;

  private:
    Call Make(Call::Kind kind) const {
        Call c;
        c.kind = kind;
        c.fontSize = fontSize_;
        c.brush = Brush;
        c.pen = Pen;
        c.fontColor = fontColor_;
        return c;
    }
    int fontSize_ = 0;
    uint32_t fontColor_ = 0;
};

// Three rows laid out by hand on a centre line at cx 10, radius 15, wx 320: pen width 2,
// grey level 224; "77" is 3 x size wide, so the fit stops at 4 (15 at size 5 is not narrower).
std::unique_ptr<LodraState> Laid(int mode, bool borders) {
    auto s = std::make_unique<LodraState>();
    s->LineNo = 3;
    s->cx = 10;
    s->wx = 320;
    s->lodrar = 15;
    s->ShowvalMode = mode;
    s->bdrStyle = borders;
    s->ModeColor[0] = 0x00000000;
    s->ModeColor[1] = 0x00FFFFFF;
    s->ModeColor[10] = 0x00336699;
    struct Cell {
        int n, r;
        float x, y;
        int64_t value, digits;
        int32_t residue;
    };
    // A row's cells sit on its first cell's line; the later y values are never read.
    const Cell cells[] = {
        {0, 0, 0.5f, 20.5f, 5, 2, 0},    {1, 0, 1.5f, 31.5f, 12, 3, 1},
        {1, 1, -3.5f, 99.0f, 345, 4, 0}, {2, 0, 2.5f, 42.49f, -1, 1, 1},
        {2, 1, 3.5f, 99.0f, 8, 2, 1},    {2, 2, -4.5f, 99.0f, 0, 2, 0},
    };
    for (const Cell& c : cells) {
        s->lodrapos[c.n][c.r] = {c.x, c.y};
        s->lodraval[c.n][c.r] = c.value;
        s->lodralog[c.n][c.r] = c.digits;
        s->lodranum[c.n][c.r] = c.residue;
    }
    return s;
}

RecordingCanvas Record(const LodraState& s) {
    RecordingCanvas canvas;
    lodra::DrawScreen(s, canvas, 64, 48);
    return canvas;
}

struct TextCase {
    QString text;
    int size;
    int x, y;  // the top-left corner
    uint32_t ink;
};
std::ostream& operator<<(std::ostream& o, const TextCase& c) {
    return o << c.text.toStdString();
}

// Value texts at 3 x 4 / digits points, on the centre rounded ties to even, less half the
// width and half the height of "7", both halves truncated.
TEST(ScreenCallsTest, ValueTextsOnTheRoundedCentre) {
    const auto s = Laid(2, true);
    const RecordingCanvas canvas = Record(*s);
    const TextCase expected[] = {
        // centre 10.5 -> 10, 20.5 -> 20; size 6: width 7, height 13
        {"5", 6, 10 - 3, 20 - 6, 0xFFFFFF},
        // 11.5 -> 12, 31.5 -> 32; size 4: width 9, height 9
        {"12", 4, 12 - 4, 32 - 4, 0x000000},
        // 6.5 -> 6 on its row's line; size 3: width 10, height 7
        {"345", 3, 6 - 5, 32 - 3, 0xFFFFFF},
        // the overflow marker and 0 have no text; 13.5 -> 14, 42.49 -> 42; size 6
        {"8", 6, 14 - 3, 42 - 6, 0x000000},
    };
    const std::vector<RecordingCanvas::Call> texts = canvas.Of(RecordingCanvas::Call::TextOut);
    ASSERT_EQ(texts.size(), std::size(expected));
    for (size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(expected[i]);
        EXPECT_EQ(texts[i].text, expected[i].text);
        EXPECT_EQ(texts[i].fontSize, expected[i].size);
        EXPECT_EQ(texts[i].x, expected[i].x);
        EXPECT_EQ(texts[i].y, expected[i].y);
        EXPECT_EQ(texts[i].fontColor, expected[i].ink);
        EXPECT_EQ(texts[i].brush.Style, vcl::TBrushStyle::bsClear);
    }
    EXPECT_EQ(canvas.fontName, "arial");
}

// Residue texts at 3 x 4 / 2 = 6 points, whatever their digit counts.
TEST(ScreenCallsTest, ResidueTextsOneSize) {
    const auto s = Laid(1, false);
    const RecordingCanvas canvas = Record(*s);
    const std::vector<RecordingCanvas::Call> texts = canvas.Of(RecordingCanvas::Call::TextOut);
    const int xs[] = {10, 12, 6, 12, 14, 6};
    const int ys[] = {20, 32, 32, 42, 42, 42};
    const char* digits = "010110";
    ASSERT_EQ(texts.size(), 6u);
    for (size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(texts[i].text, QString(QChar(digits[i])));
        EXPECT_EQ(texts[i].fontSize, 6);
        EXPECT_EQ(texts[i].x, xs[i] - 3);
        EXPECT_EQ(texts[i].y, ys[i] - 6);
    }
}

// Without a text mode nothing is measured against the radius and nothing is written.
TEST(ScreenCallsTest, NoTextModeKeepsTheStartingSize) {
    const auto s = Laid(0, true);
    const RecordingCanvas canvas = Record(*s);
    EXPECT_TRUE(canvas.Of(RecordingCanvas::Call::TextOut).empty());
    EXPECT_EQ(canvas.FontSize(), 10);  // 15 x 2 / 3
}

struct CircleCase {
    const char* name;
    bool borders;
    uint32_t background;
    // per cell, in drawing order: 1 where it has a circle
    const char* drawn;
};

std::ostream& operator<<(std::ostream& o, const CircleCase& c) {
    return o << c.name;
}

class ScreenCirclesTest : public ::testing::TestWithParam<CircleCase> {};

// With borders a disc of r - 0.9 pen and a ring at r - pen / 2 in the fill lifted by
// 0x555555 under the grey mask; without, one disc of r. No circle where the outline is the
// background.
TEST_P(ScreenCirclesTest, DiscAndRingAboutTheCentre) {
    const CircleCase c = GetParam();
    auto s = Laid(2, c.borders);
    s->ModeColor[10] = c.background;
    const RecordingCanvas canvas = Record(*s);

    ASSERT_FALSE(canvas.calls.empty());
    const RecordingCanvas::Call& first = canvas.calls.front();
    EXPECT_EQ(first.kind, RecordingCanvas::Call::FillRect);
    EXPECT_EQ(first.rect, vcl::Rect(0, 0, 64, 48));
    EXPECT_EQ(first.brush.Color, c.background);
    EXPECT_EQ(first.pen.Style, vcl::TPenStyle::psClear);

    const float xs[] = {10.5f, 11.5f, 6.5f, 12.5f, 13.5f, 5.5f};
    const float ys[] = {20.5f, 31.5f, 31.5f, 42.49f, 42.49f, 42.49f};
    const uint32_t fills[] = {0x000000, 0xFFFFFF, 0x000000, 0xFFFFFF, 0xFFFFFF, 0x000000};
    const std::vector<RecordingCanvas::Call> discs = canvas.Of(RecordingCanvas::Call::FillEllipse);
    const std::vector<RecordingCanvas::Call> rings = canvas.Of(RecordingCanvas::Call::DrawEllipse);
    size_t k = 0;
    for (size_t i = 0; c.drawn[i]; ++i) {
        if (c.drawn[i] == '0') continue;
        SCOPED_TRACE(testing::Message() << "cell " << i);
        ASSERT_LT(k, discs.size());
        const vcl::D2D1_ELLIPSE d = discs[k].ellipse;
        EXPECT_EQ(d.x, xs[i]);
        EXPECT_EQ(d.y, ys[i]);
        EXPECT_FLOAT_EQ(d.radiusX, c.borders ? 13.2f : 15.0f);
        EXPECT_EQ(d.radiusY, d.radiusX);
        EXPECT_EQ(discs[k].brush.Color, fills[i]);
        EXPECT_EQ(discs[k].brush.Style, vcl::TBrushStyle::bsSolid);
        if (c.borders) {
            ASSERT_LT(k, rings.size());
            const vcl::D2D1_ELLIPSE e = rings[k].ellipse;
            EXPECT_EQ(e.x, xs[i]);
            EXPECT_EQ(e.y, ys[i]);
            EXPECT_EQ(e.radiusX, 14.0f);
            EXPECT_EQ(e.radiusY, 14.0f);
            EXPECT_EQ(rings[k].pen.Width, 2);
            EXPECT_EQ(rings[k].pen.Style, vcl::TPenStyle::psSolid);
            // (0x000000 | 0x555555) & 0xE0E0E0, and 0xFFFFFF & 0xE0E0E0
            EXPECT_EQ(rings[k].pen.Color, fills[i] ? 0xE0E0E0u : 0x404040u);
        }
        ++k;
    }
    EXPECT_EQ(discs.size(), k);
    EXPECT_EQ(rings.size(), c.borders ? k : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScreenCirclesTest,
    ::testing::Values(CircleCase{"Borders", true, 0x336699, "111111"},
                      CircleCase{"NoBorders", false, 0x336699, "111111"},
                      // black cells' outline is the background: white ones alone
                      CircleCase{"DarkOutlineLikeBackground", true, 0x404040, "010110"},
                      // white cells' fill is the background
                      CircleCase{"FillLikeBackground", false, 0xFFFFFF, "101001"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
