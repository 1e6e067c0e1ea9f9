// The main window after start-up, the system-version gate, and the drawing area that
// every resize derives from the picture's size.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>

#include "cells.h"
#include "form_fixture.h"
#include "platform/comctrls.h"
#include "render/screen_renderer.h"

namespace {

// Panel1 (165) and Panel5's bevels plus PImage's margins (2 * 7) take this much of the
// client width; Sbar (21) and the same insets (2 * 7) this much of its height.
constexpr int kWidthAround = 165 + 14;
// With the width constant this turns a wanted picture size into a client size: the start-up client
// area of 824 x 580 leaves 824 - 179 = 645 by 580 - 35 = 545.
constexpr int kHeightAround = 21 + 14;

class StartupTest : public FormTest {};

TEST_F(StartupTest, SettingsAndControlsAfterCreate) {
    auto f = MakeForm();

    EXPECT_EQ(f->LineNo, 6);
    EXPECT_EQ(f->ModeNo, 4);
    EXPECT_TRUE(f->bdrStyle);
    EXPECT_EQ(f->ShowvalMode, 2);
    EXPECT_FALSE(f->CtrlOn);
    EXPECT_EQ(f->initdistance, 100);
    // Slots 0 to 9 belong to the legend circles and slot 10 to the background rectangle, hence
    // eleven of them.
    for (int i = 0; i <= 10; ++i) EXPECT_EQ(f->ModeColor[i], 0x00FFFFFFu) << "slot " << i;

    EXPECT_EQ(f->Edit1->Text(), "6");
    // The index is not the modulus: the entry at index 2 reads 4.
    EXPECT_EQ(f->ComboBox1->ItemIndex(), 2);
    EXPECT_EQ(f->ComboBox1->Text(), "4");
    EXPECT_EQ(f->TrackBar1->Position(), 6);
    EXPECT_EQ(f->TrackBar1->Min(), 1);
    EXPECT_TRUE(f->RadioButton1->Checked());
    EXPECT_FALSE(f->RadioButton2->Checked());
    EXPECT_FALSE(f->RadioButton3->Checked());
    EXPECT_TRUE(f->cbBdr->Checked());
    // A modulus of 4 leaves the residues 0 to 3, so the labels from 4 up are disabled.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(f->Modelbl[i]->Enabled(), i < 4) << "label " << i;

    EXPECT_EQ(f->Sbar->Panel(0).Width, f->Sbar->Width() / 3);
    EXPECT_EQ(f->Sbar->Panel(1).Width, 50);
}

TEST_F(StartupTest, LegendIsBoundAndLinedUp) {
    auto f = MakeForm();
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        auto* shape = f->colorImg[i];
        auto* label = f->Modelbl[i];
        ASSERT_NE(shape, nullptr);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(shape, f->FindComponent("circle" + QString::number(i)));
        // The labels' component names run four ahead of their index: residue 0 is Label4 and
        // residue 9 is Label13.
        EXPECT_EQ(label, f->FindComponent("Label" + QString::number(i + 4)));
        EXPECT_EQ(shape->Tag, i);
        EXPECT_EQ(shape->Left(), 20);
        EXPECT_EQ(shape->Top(), 30 * i + 12);
        EXPECT_EQ(shape->Width(), 28);
        EXPECT_EQ(shape->Height(), 28);
        EXPECT_EQ(label->Left(), 4);
        EXPECT_EQ(label->Top(), 30 * i + 14);
        EXPECT_EQ(label->Width(), 20);
        EXPECT_EQ(label->Height(), 25);
        EXPECT_EQ(label->Caption(), QString::number(i));
    }
    // The background shares the circles' array, and its Tag is its colour slot. The picture's Tag,
    // 11, lies one past the last slot.
    EXPECT_EQ(f->colorImg[10], f->rect1);
    EXPECT_EQ(f->rect1->Tag, 10);
    EXPECT_EQ(f->PImage->Tag, 11);
}

TEST_F(StartupTest, TrackBarLosesItsSelectionRange) {
    // A form built directly, without MakeForm, still has the style bit. Without this check the one
    // below would also pass if the bit had never been set.
    auto raw = std::make_unique<Tform1>(nullptr);
    ASSERT_NE(raw->TrackBar1->Style() & vcl::TBS_ENABLESELRANGE, 0u);
    auto f = MakeForm();
    EXPECT_EQ(f->TrackBar1->Style() & vcl::TBS_ENABLESELRANGE, 0u);
}

TEST_F(StartupTest, DrawingAreaAndFirstRedraw) {
    auto f = MakeForm();
    EXPECT_EQ(f->ClientWidth(), 824);
    EXPECT_EQ(f->ClientHeight(), 580);
    EXPECT_EQ(f->PImage->Width(), 645);
    EXPECT_EQ(f->PImage->Height(), 545);
    // The centre is half the picture, rounded down. The half height bounds the box: 272 * 2 /
    // sqrt(3) = 314.08 gives wx = 314, which fits within 322.
    EXPECT_EQ(f->cx, 322);
    EXPECT_EQ(f->cy, 272);
    EXPECT_EQ(f->wx, 314);
    EXPECT_EQ(f->wy, 272);
    // Only the height change of the defaults redraws; nothing else alters the size.
    EXPECT_EQ(f->RedrawCount, 1);
    // The snapshot must exist before the lines below dereference it.
    ASSERT_TRUE(f->Bbm);
    EXPECT_EQ(f->Bbm->Width(), 645);
    EXPECT_EQ(f->Bbm->Height(), 545);
    EXPECT_EQ(f->Blineno, 6);

    // That redraw already saw the defaults: white cells on white, grey rings, black values.
    const vcl::TBitmap& shot = *f->Bbm;
    EXPECT_EQ(shot.Pixel(0, 0), 0x00FFFFFFu);
    const lodra::ScreenQuantities q = lodra::ComputeScreenQuantities(*f);
    const QPoint c = CellPixel(*f, 5, 0);
    // Straight down from the cell's centre by the border radius lies a point on its ring, away
    // from the value written in the middle.
    const uint32_t ring = shot.Pixel(c.x(), static_cast<int>(c.y() + q.borderRadius));
    // Comparing the lowest channel is enough for a grey. The tolerance of 3 levels leaves room for
    // blending at the ring's edge.
    EXPECT_NEAR(static_cast<int>(ring & 0xFF), static_cast<int>(q.mask & 0xFF), 3)
        << std::hex << ring;
    // The darkest pixel of a 21 x 21 block around the centre is sought, so the check does not
    // depend on where the digit's strokes fall.
    int darkest = 255;
    for (int dy = -10; dy <= 10; ++dy)
        for (int dx = -10; dx <= 10; ++dx)
            darkest =
                std::min(darkest, static_cast<int>(shot.Pixel(c.x() + dx, c.y() + dy) & 0xFF));
    EXPECT_LT(darkest, 32) << "no value written";
}

// The window starts with all four tables zero-filled; the first builds write only the
// start-up triangle of 6 rows, its markers up to row and position 6, and copies of row 0.
TEST_F(StartupTest, TablesBeyondTheFirstTriangleStayZero) {
    auto f = MakeForm();
    struct Entry {
        int n, r;
    };
    // The entries lie in row 5 past its end, just past the last marker at (6, 6), in the first row
    // after the markers, and far out. Index 512 needs tables of at least 513 by 513.
    for (const Entry e : {Entry{5, 511}, Entry{6, 7}, Entry{7, 0}, Entry{100, 50},
                          Entry{511, 511}, Entry{512, 512}}) {
        SCOPED_TRACE(testing::Message() << "n=" << e.n << " r=" << e.r);
        EXPECT_EQ(f->lodraval[e.n][e.r], 0);
        EXPECT_EQ(f->lodranum[e.n][e.r], 0);
        EXPECT_EQ(f->lodralog[e.n][e.r], 0);
        EXPECT_EQ(f->lodrapos[e.n][e.r].x, 0.0f);
        EXPECT_EQ(f->lodrapos[e.n][e.r].y, 0.0f);
    }
}

struct OsCase {
    int major;
    bool answered;  // whether the query succeeds
    bool refused;
};
std::ostream& operator<<(std::ostream& o, const OsCase& c) {
    return c.answered ? o << "major " << c.major : o << "no answer";
}

class OsGateTest : public FormTest, public ::testing::WithParamInterface<OsCase> {};

TEST_P(OsGateTest, RefusesOnlyOldSystems) {
    const OsCase c = GetParam();
    uint32_t askedSize = 0;
    // The hook refers to locals of this test, so it must not be called once the body has ended. It
    // has to be in place before MakeForm, which runs the version check.
    vcl::Sys().getVersion = [&](vcl::OSVERSIONINFOW* info) {
        askedSize = info->dwOSVersionInfoSize;
        if (c.answered) info->dwMajorVersion = static_cast<uint32_t>(c.major);
        return c.answered;
    };
    auto f = MakeForm();
    // The size must be filled in before the query: five 32-bit fields and 128 UTF-16 units make 20
    // + 256 = 276 bytes.
    EXPECT_EQ(askedSize, 276u);
    if (c.refused) {
        ASSERT_EQ(system.boxes.size(), 1u);
        EXPECT_EQ(system.boxes[0].text, QString::fromUtf8("win7以前のOSでは使えません"));
        EXPECT_EQ(system.boxes[0].caption, "Lodra");
        // A refusal still yields a form: it only asks to close, and the DPI call is not made.
        EXPECT_TRUE(f->CloseRequested());
        EXPECT_EQ(vcl::Sys().dpiAwareCalls, 0);
    } else {
        EXPECT_TRUE(system.boxes.empty());
        EXPECT_FALSE(f->CloseRequested());
        EXPECT_EQ(vcl::Sys().dpiAwareCalls, 1);
    }
}

// A failed query, which leaves the answer as it was, counts as major 0.
INSTANTIATE_TEST_SUITE_P(Versions, OsGateTest,
                         ::testing::Values(OsCase{5, true, true}, OsCase{6, true, false},
                                           OsCase{0, false, true}));

TEST_F(StartupTest, TheSystemsOwnAnswerLetsTheProgramStart) {
    vcl::SystemHooks real;
    real.Reset();
    // Only the version query is replaced by the one Reset installs; the message boxes are still
    // counted through the fixture.
    vcl::Sys().getVersion = real.getVersion;
    auto f = MakeForm();
    EXPECT_TRUE(system.boxes.empty());
    EXPECT_FALSE(f->CloseRequested());
    EXPECT_EQ(vcl::Sys().dpiAwareCalls, 1);
}

struct AreaCase {
    int width, height;  // of PImage
    int cx, cy, wx, wy;
};
std::ostream& operator<<(std::ostream& o, const AreaCase& c) {
    return o << c.width << "x" << c.height;
}

class ResizeAreaTest : public FormTest, public ::testing::WithParamInterface<AreaCase> {};

TEST_P(ResizeAreaTest, HalvesAndFitsTheTwoToRootThreeBox) {
    const AreaCase c = GetParam();
    auto f = MakeForm();
    f->SetClientWidth(c.width + kWidthAround);
    f->SetClientHeight(c.height + kHeightAround);
    // If the surroundings did not take exactly the assumed space, the expected areas below would
    // mean nothing, so the test stops here.
    ASSERT_EQ(f->PImage->Width(), c.width);
    ASSERT_EQ(f->PImage->Height(), c.height);
    EXPECT_EQ(f->cx, c.cx);
    EXPECT_EQ(f->cy, c.cy);
    EXPECT_EQ(f->wx, c.wx);
    EXPECT_EQ(f->wy, c.wy);
    // This is 2 / sqrt(3), the box's width over its height, and is the same for all the sizes
    // tried.
    EXPECT_FLOAT_EQ(f->wd, 1.1547005f);
    EXPECT_EQ(f->PImage->Picture()->Width(), c.width);
    EXPECT_EQ(f->PImage->Picture()->Height(), c.height);
}

// The bounded side is rounded to nearest, not cut off: for 303 x 1003 the half width 151 gives 151
// / 1.1547 = 130.77, so wy is 131. For 400 x 600, 200 / 1.1547 = 173.2 gives 173. A 1 x 1 picture
// halves to nothing and must give zeros.
INSTANTIATE_TEST_SUITE_P(
    Sizes, ResizeAreaTest,
    ::testing::Values(AreaCase{645, 545, 322, 272, 314, 272},   // wide: height bound
                      AreaCase{400, 600, 200, 300, 200, 173},   // tall: width bound
                      AreaCase{1003, 303, 501, 151, 174, 151},  // odd, wide
                      AreaCase{303, 1003, 151, 501, 151, 131},  // odd, tall
                      AreaCase{1, 1, 0, 0, 0, 0}, AreaCase{0, 0, 0, 0, 0, 0}));

struct SizeChange {
    const char* name;
    int dw, dh;
    int redraws;
};

class ResizeRedrawTest : public FormTest, public ::testing::WithParamInterface<SizeChange> {};

TEST_P(ResizeRedrawTest, RedrawsOncePerChangedDimension) {
    const SizeChange c = GetParam();
    auto f = MakeForm();
    // Start-up has already redrawn once, so only the difference from here counts.
    const int before = f->RedrawCount;
    f->SetClientWidth(f->ClientWidth() + c.dw);
    f->SetClientHeight(f->ClientHeight() + c.dh);
    EXPECT_EQ(f->RedrawCount - before, c.redraws);
}

// Setting the size it already has must not redraw. The names become part of the test names, so
// they must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Changes, ResizeRedrawTest,
                         ::testing::Values(SizeChange{"Same", 0, 0, 0},
                                           SizeChange{"WidthOnly", 10, 0, 1},
                                           SizeChange{"HeightOnly", 0, -10, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ExtremeSize {
    int width, height;  // of PImage
    int rows;
};
std::ostream& operator<<(std::ostream& o, const ExtremeSize& c) {
    return o << c.width << "x" << c.height << ", " << c.rows << " rows";
}

class ExtremeResizeTest : public FormTest, public ::testing::WithParamInterface<ExtremeSize> {};

TEST_P(ExtremeResizeTest, SnapshotFollowsTheImage) {
    const ExtremeSize c = GetParam();
    auto f = MakeForm();
    // The row count is set directly and redraws nothing by itself; the resize below has to pick it
    // up, so it must come first.
    f->LineNo = c.rows;
    f->SetClientWidth(c.width + kWidthAround);
    f->SetClientHeight(c.height + kHeightAround);
    ASSERT_EQ(f->PImage->Width(), c.width);
    ASSERT_EQ(f->PImage->Height(), c.height);
    // All the sizes differ from the start-up picture, so a snapshot left over from start-up would
    // fail the size checks, even where the row count is still 6.
    ASSERT_TRUE(f->Bbm);
    EXPECT_EQ(f->Bbm->Width(), c.width);
    EXPECT_EQ(f->Bbm->Height(), c.height);
    EXPECT_EQ(f->Blineno, c.rows);
}

// An empty picture, the largest triangle squeezed into one pixel, and a picture far larger than
// the start-up one.
INSTANTIATE_TEST_SUITE_P(Sizes, ExtremeResizeTest,
                         ::testing::Values(ExtremeSize{0, 0, 6}, ExtremeSize{1, 1, 512},
                                           ExtremeSize{4000, 3000, 6}));

TEST_F(StartupTest, NothingIsDrawnBeforeTheDefaults) {
    // Built without MakeForm, the form has not been given its defaults. A direct redraw, a timer
    // tick and a height change must then all leave the counter, the snapshot and its row count
    // untouched.
    auto f = std::make_unique<Tform1>(nullptr);
    f->Redraw();
    f->Timer1Timer(f.get());
    f->SetClientHeight(500);  // the window is not created yet: no resize handling
    EXPECT_EQ(f->RedrawCount, 0);
    EXPECT_FALSE(f->Bbm);
    EXPECT_EQ(f->Blineno, 0);
}

}  // namespace
