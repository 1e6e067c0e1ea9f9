// Start-up scaling of the window to the monitor: the factor, what every control becomes,
// the redraws it causes, and that a factor of exactly 1 leaves everything as designed.
#include <gtest/gtest.h>

#include <QSet>
#include <QTest>
#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/artwork.h"
#include "app/display_scale.h"
#include "form_fixture.h"
#include "test_helpers.h"

using namespace vcl;

namespace {

// One monitor layout and the sizes the window must have after start-up on it. The sizes are
// written out as numbers, so the test does not repeat the scaling's own arithmetic.
struct ScaleCase {
    const char* name;
    std::vector<TMonitor> monitors;  // primary first
    float scale;
    int clientW, clientH;
    // 165 at design; at a factor of 1.5 that is 247.5, which becomes 248.
    int panel1W;
    int glyphW, glyphH;  // BtnCopy's
    int copyPt;          // BtnCopy's font, 17 pt at design
    int sbarPt;          // the status bar's, 11 pt (the window's font)
    int thumb;           // 15 at design
    int sbarH;           // 21 at design
};
std::ostream& operator<<(std::ostream& o, const ScaleCase& c) {
    return o << c.name;
}

// In each case the factor is the smaller of width / 827 and usable height / 626. The 1280 x 1024
// screen gives 1.5478 by width and 1.6358 by height, so its width decides; full HD less a 40-pixel
// task bar gives 1040 / 626 = 1.6613 by height.
const ScaleCase kScaleCases[] = {
    {"FullHdWithTaskbar",
     {Monitor(0, 0, 1920, 1080, 40)},
     1.6613419f,
     1369,
     964,
     274,
     140,
     35,
     28,
     18,
     25,
     35},
    {"LaptopWithTaskbar",
     {Monitor(0, 0, 1366, 768, 40)},
     1.1629393f,
     958,
     675,
     192,
     98,
     24,
     20,
     13,
     17,
     24},
    {"SxgaWidthBound",
     {Monitor(0, 0, 1280, 1024)},
     1.5477630f,
     1275,
     898,
     255,
     130,
     33,
     26,
     17,
     23,
     33},
    {"SvgaShrinks",
     {Monitor(0, 0, 800, 600, 30)},
     0.91054314f,
     750,
     528,
     150,
     76,
     19,
     15,
     10,
     14,
     19},
    // 939 / 626 is exactly 1.5: halves go to the even neighbour.
    {"TiesToEven", {Monitor(0, 0, 1300, 939)}, 1.5f, 1236, 870, 248, 126, 32, 26, 16, 22, 32},
    // The window's design rectangle lies on the second monitor (1600 x 900): its size
    // counts, less the task bar of the primary one: (900 - 1080 + 1040) / 626.
    {"DesignRectOnSecondMonitor",
     {Monitor(1600, 0, 1920, 1080, 40), Monitor(0, 0, 1600, 900)},
     1.3738019f,
     1132,
     797,
     227,
     115,
     29,
     23,
     15,
     21,
     29},
};

class DisplayScaleTest : public FormTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(DisplayScaleTest, WindowAndControlsFollowTheMonitor) {
    const ScaleCase c = GetParam();
    // The monitors must be in place before MakeForm, because the factor is taken while the form
    // starts up.
    system.monitors = c.monitors;
    auto f = MakeForm();

    // Compared exactly, without a tolerance: where a product lies on a half, as with the factor
    // 1.5, the smallest deviation could change a rounded size.
    EXPECT_EQ(DisplayScale, c.scale);
    EXPECT_EQ(f->ClientWidth(), c.clientW);
    EXPECT_EQ(f->ClientHeight(), c.clientH);

    // Aligned controls keep their alignment in the scaled window.
    EXPECT_EQ(f->Panel1->Width(), c.panel1W);
    // Panel1 ends at the right edge of the client area and, by the next check, fills its height.
    EXPECT_EQ(f->Panel1->Left() + f->Panel1->Width(), c.clientW);
    EXPECT_EQ(f->Panel1->Height(), c.clientH);
    EXPECT_EQ(f->Sbar->Height(), c.sbarH);
    // The 14 is the sum of insets that are not scaled. On the full HD monitor this leaves 1369 -
    // 274 - 14 = 1081 pixels of width and 964 - 35 - 14 = 915 of height.
    EXPECT_EQ(f->PImage->Width(), c.clientW - c.panel1W - 14);
    EXPECT_EQ(f->PImage->Height(), c.clientH - c.sbarH - 14);
    EXPECT_EQ(f->Sbar->Panel(0).Width, f->Sbar->Width() / 3);

    EXPECT_EQ(f->BtnCopy->Glyph().Width(), c.glyphW);
    EXPECT_EQ(f->BtnCopy->Glyph().Height(), c.glyphH);
    EXPECT_EQ(f->BtnCopy->NumGlyphs(), 4);
    // The strip holds four images side by side, and its scaled width need not divide by four: 130
    // gives images of 32 columns with two left over.
    EXPECT_EQ(f->BtnCopy->GlyphImage(1).width(), c.glyphW / 4);
    // A button without a glyph must still have none after scaling.
    EXPECT_TRUE(f->btninit->Glyph().Empty());
    EXPECT_EQ(f->BtnCopy->Font().Size(), c.copyPt);
    EXPECT_EQ(f->Sbar->Font().Size(), c.sbarPt);
    EXPECT_EQ(f->TrackBar1->ThumbLength(), c.thumb);

    // The track bar's range and position are values, not pixels, so only its thumb grows.
    EXPECT_EQ(f->TrackBar1->Min(), 1);
    EXPECT_EQ(f->TrackBar1->Max(), 512);
    EXPECT_EQ(f->TrackBar1->Position(), 6);

    // The defaults' height, then the scaled width, then the scaled height.
    EXPECT_EQ(f->RedrawCount, 3);
    // Stops the test here if there is no snapshot, since the next lines dereference it. The
    // snapshot must have the final size, not that of an earlier redraw.
    ASSERT_TRUE(f->Bbm);
    EXPECT_EQ(f->Bbm->Width(), f->PImage->Width());
    EXPECT_EQ(f->Bbm->Height(), f->PImage->Height());
}

INSTANTIATE_TEST_SUITE_P(Monitors, DisplayScaleTest, ::testing::ValuesIn(kScaleCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Wayland reports no work area. The whole frame must fit beside the desktop's panel: the
// client area, Qt's own title bar and border where the compositor draws none (30 + 3
// pixels, as weston shows them), and the panel. On X11 the same screens keep the formula
// with the whole screen.
struct DesktopCase {
    const char* name;
    const char* platform;
    int screenW, screenH;
    // The form is never told of this height; it enters only the sum at the end of the test.
    int panel;
    int clientW, clientH;
    // Whether panel, client area and frame together stay within the screen height: 32 + 637 + 33 =
    // 702 fits into 768, while 32 + 712 + 33 = 777 does not.
    bool frameFits;
};
std::ostream& operator<<(std::ostream& o, const DesktopCase& c) {
    return o << c.name;
}

class DesktopFitTest : public FormTest, public ::testing::WithParamInterface<DesktopCase> {};

TEST_P(DesktopFitTest, WholeFrameFitsWhereNoWorkAreaIsReported) {
    const DesktopCase c = GetParam();
    system.monitors = {Monitor(0, 0, c.screenW, c.screenH)};
    // Must be set before MakeForm, as the size chosen at start-up depends on the platform name.
    vcl::Sys().platformName = [&c] { return QString(c.platform); };
    auto f = MakeForm();
    EXPECT_EQ(f->ClientWidth(), c.clientW);
    EXPECT_EQ(f->ClientHeight(), c.clientH);
    constexpr int kTitleBarAndBorder = 33;
    EXPECT_EQ(c.panel + f->ClientHeight() + kTitleBarAndBorder <= c.screenH, c.frameFits);
}

// Each Wayland case has an X11 twin with the same screen and panel, so the platform name alone
// accounts for the different sizes. On X11, 768 / 626 = 1.2268 turns the design height of 580 into
// 712.
INSTANTIATE_TEST_SUITE_P(
    Desktops, DesktopFitTest,
    ::testing::Values(DesktopCase{"WaylandLaptopTopPanel", "wayland", 1366, 768, 32, 906, 637,
                                  true},
                      DesktopCase{"WaylandFullHdPanel", "wayland", 1920, 1080, 48, 1316, 927, true},
                      // The formula as it is, with what the X server reports.
                      DesktopCase{"X11LaptopNoWorkArea", "xcb", 1366, 768, 32, 1011, 712, false},
                      DesktopCase{"X11FullHdNoWorkArea", "xcb", 1920, 1080, 48, 1422, 1001, false}),
    [](const auto& info) { return std::string(info.param.name); });

// What scaling may change of one control.
struct ControlFacts {
    QString name;
    TAlign align;
    TRect bounds;
    TFont font;
    bool parentFont;
    // These stay 0 for a control that is not a speed button, and 0 scaled is 0, so the glyph
    // checks hold for it too.
    int glyphW = 0, glyphH = 0;
};

// Copies the facts out in component order. The copies outlive the form, which matters where a
// temporary form is passed, and the fixed order lets two lists be compared index by index.
std::vector<ControlFacts> Facts(const Tform1& f) {
    std::vector<ControlFacts> out;
    for (int i = 0; i < f.ComponentCount(); ++i) {
        auto* c = dynamic_cast<TControl*>(f.Components(i));
        // Components that are not controls have no bounds or font to record.
        if (!c) continue;
        ControlFacts facts{c->Name, c->Align(), c->BoundsRect(), c->Font(), c->ParentFont()};
        if (auto* b = dynamic_cast<TSpeedButton*>(c)) {
            facts.glyphW = b->Glyph().Width();
            facts.glyphH = b->Glyph().Height();
        }
        out.push_back(facts);
    }
    return out;
}

// Rounds to the nearest whole number, halves to the even one in the default rounding mode: 11 at
// 1.5 is 16.5 and gives 16, 17 at 1.5 is 25.5 and gives 26. The product is formed in double, so it
// is not first rounded to float.
int Scaled(int v, float s) {
    return static_cast<int>(std::nearbyint(v * static_cast<double>(s)));
}

// Decides by name whether a control must get a scaled font. A new control counts as scaled unless
// its name matches here, so one that keeps its design font has to be added.
bool HasScaledFont(const QString& name) {
    return !(name.startsWith("Panel") || name.startsWith("Shape") || name.startsWith("circle") ||
             name == "rect1" || name.startsWith("Image") || name == "PImage" ||
             name == "TrackBar1");
}

// Compares each control on a full HD monitor with the same control at design size. One that the
// scaling reached twice would come out about 2.76 times as large instead of 1.66.
TEST_F(FormTest, EveryControlIsScaledExactlyOnce) {
    // Taken first, while the fixture's own monitors still give a factor of 1.
    const std::vector<ControlFacts> design = Facts(*MakeForm());
    const float s = 1.6613419f;
    system.monitors = {Monitor(0, 0, 1920, 1080, 40)};
    const std::vector<ControlFacts> scaled = Facts(*MakeForm());
    ASSERT_EQ(design.size(), scaled.size());

    for (size_t i = 0; i < design.size(); ++i) {
        const ControlFacts& d = design[i];
        const ControlFacts& g = scaled[i];
        SCOPED_TRACE(d.name.toStdString());
        // The comparison by index means something only if both forms list their controls in the
        // same order.
        ASSERT_EQ(d.name, g.name);
        // Aligned controls take part of their bounds from their parent, so the plain product holds
        // only for the others.
        if (d.align == TAlign::alNone) {
            EXPECT_EQ(g.bounds.Left, Scaled(d.bounds.Left, s));
            EXPECT_EQ(g.bounds.Top, Scaled(d.bounds.Top, s));
            EXPECT_EQ(g.bounds.Width(), Scaled(d.bounds.Width(), s));
            EXPECT_EQ(g.bounds.Height(), Scaled(d.bounds.Height(), s));
        }
        if (HasScaledFont(d.name)) {
            EXPECT_EQ(g.font.Size(), Scaled(d.font.Size(), s));
            // With ParentFont still on, the control would follow its parent's font rather than
            // keep its own scaled one.
            EXPECT_FALSE(g.parentFont);
        } else {
            EXPECT_EQ(g.font.Height, d.font.Height);
        }
        // A font taken from the parent keeps the parent's face and style.
        EXPECT_EQ(g.font.Name, d.font.Name);
        EXPECT_EQ(g.font.Style, d.font.Style);
        EXPECT_EQ(g.glyphW, Scaled(d.glyphW, s));
        EXPECT_EQ(g.glyphH, Scaled(d.glyphH, s));
    }
}

TEST_F(FormTest, AlignedControlsKeepOnlyTheirFreeDimensionScaled) {
    system.monitors = {Monitor(0, 0, 1920, 1080, 40)};
    auto f = MakeForm();
    EXPECT_EQ(f->Panel2->Height(), 88);
    EXPECT_EQ(f->Panel3->Height(), 701);
    EXPECT_EQ(f->Panel3->Top(), f->Panel2->Top() + 88);
    // Bevels (2 + 2 on Panel1) and PImage's margins stay as designed.
    EXPECT_EQ(f->Panel2->Width(), 274 - 8);
    // 7 is the design margin; scaled by 1.6613 it would be 12.
    EXPECT_EQ(f->PImage->Left(), 7);
    // The lowest panel ends at the inner edge of Panel1: the client height of 964 less 4 pixels of
    // bevel at the bottom.
    EXPECT_EQ(f->Panel7->Top() + f->Panel7->Height(), 964 - 4);
}

// Checks that enlarging only repeats existing pixels. Blending neighbours would create colours
// absent from the design, and blended key pixels would no longer match the transparent colour.
TEST_F(FormTest, ScaledGlyphsKeepTheirColoursAndTransparentKey) {
    TBitmap design;
    lodra::CopyGlyph(design);
    system.monitors = {Monitor(0, 0, 1920, 1080, 40)};
    auto f = MakeForm();
    const QImage& big = f->BtnCopy->Glyph().Image();
    const QImage& small = design.Image();
    ASSERT_FALSE(big.isNull());

    QSet<QRgb> colours;
    int smallKeys = 0;
    // The bottom left pixel of the strip names the transparent colour.
    const QRgb key = small.pixel(0, small.height() - 1);
    for (int y = 0; y < small.height(); ++y)
        for (int x = 0; x < small.width(); ++x) {
            colours.insert(small.pixel(x, y));
            smallKeys += small.pixel(x, y) == key;
        }
    int bigKeys = 0;
    for (int y = 0; y < big.height(); ++y)
        for (int x = 0; x < big.width(); ++x) {
            ASSERT_TRUE(colours.contains(big.pixel(x, y))) << x << "," << y;
            bigKeys += big.pixel(x, y) == key;
        }
    // The corner must still hold the key after scaling, or another colour would become the
    // transparent one.
    EXPECT_EQ(big.pixel(0, big.height() - 1), key);
    // Counts grow with the area, so shares are compared. The tolerance allows for rows and columns
    // that an uneven factor repeats more often than others.
    const double smallShare = double(smallKeys) / (small.width() * small.height());
    const double bigShare = double(bigKeys) / (big.width() * big.height());
    EXPECT_NEAR(bigShare, smallShare, 0.05);
}

TEST_F(FormTest, ScaleOfExactlyOneChangesNothingAndRedrawsNothing) {
    auto f = MakeForm();
    EXPECT_EQ(DisplayScale, 1.0f);
    EXPECT_EQ(f->RedrawCount, 1);
    EXPECT_EQ(f->TrackBar1->Max(), 512);

    const std::vector<ControlFacts> before = Facts(*f);
    // Runs the scaling once more by hand. The redraw count at the end must still be 1, the redraw
    // from start-up.
    f->ScaleControls(f.get(), f.get());
    const std::vector<ControlFacts> after = Facts(*f);
    ASSERT_EQ(before.size(), after.size());
    for (size_t i = 0; i < before.size(); ++i) {
        SCOPED_TRACE(before[i].name.toStdString());
        EXPECT_EQ(after[i].bounds, before[i].bounds);
        EXPECT_EQ(after[i].font, before[i].font);
        EXPECT_EQ(after[i].glyphW, before[i].glyphW);
        EXPECT_EQ(after[i].glyphH, before[i].glyphH);
    }
    EXPECT_EQ(f->ClientWidth(), 824);
    EXPECT_EQ(f->ClientHeight(), 580);
    EXPECT_EQ(f->RedrawCount, 1);
}

TEST_F(FormTest, ShowsCentredOnTheScreenAtTheScaledSize) {
    system.monitors = {Monitor(0, 0, 1920, 1080, 40)};
    auto f = MakeForm();
    f->ShowForm();
    // The frame's geometry is dependable only once the window is really on the screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get()));
    EXPECT_EQ(f->size(), QSize(1369, 964));
    // The frame is centred; offscreen windows have one of a few pixels.
    const QRect frame = f->frameGeometry();
    // Without a frame wider than the client area, the next check could not tell centring the frame
    // from centring the client area.
    ASSERT_GT(frame.width(), 1369);
    // Centred on the full height of 1080, not on the 1040 that the task bar leaves.
    EXPECT_EQ(frame.topLeft(), QPoint((1920 - frame.width()) / 2, (1080 - frame.height()) / 2));
}

}  // namespace
