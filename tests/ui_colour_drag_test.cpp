// Colouring by drag and drop with real mouse input on the shown window: every pairing of
// source and target, with and without Ctrl, and the drags that must change nothing.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <array>
#include <cmath>

#include "cells.h"
#include "colour_outcomes.h"
#include "form_fixture.h"
#include "window_mouse.h"

namespace {

using namespace colour_outcomes;

class ColourDragTest : public FormTest {
  protected:
    void SetUp() override {
        FormTest::SetUp();
        form = MakeActiveForm();
        mouse.window = form.get();
        // Every slot in a colour of its own, none of them the swatch's or white.
        const TColor start[11] = {0x00FF0000, 0x0000FF00, 0x0000FFFF, 0x00FFFF00,
                                  0x00FB00FB, 0x007F7F7F, 0x009E94D8, 0x0000C4FF,
                                  0x0080C183, 0x00FF0080, 0x00000000};
        std::copy(std::begin(start), std::end(start), form->ModeColor);
        form->Redraw();
        before = Slots();
        redraws = form->RedrawCount;
        FocusForm();
    }

    std::array<TColor, 11> Slots() const {
        std::array<TColor, 11> s;
        std::copy(std::begin(form->ModeColor), std::end(form->ModeColor), s.begin());
        return s;
    }
    int Redraws() const { return form->RedrawCount - redraws; }

    void FocusForm() {
        form->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([this] { return form->hasFocus(); }, 2000));
    }

    QPoint CellPoint(int n, int r) const { return mouse.At(form->PImage, CellPixel(*form, n, r)); }

    QPoint At(Spot s) const {
        switch (s) {
            case Swatch:
                return mouse.Centre(form->Shape1);
            case Swatch5:
                return mouse.Centre(form->Shape5);
            case Circle3:
                return mouse.Centre(form->circle3);
            case Circle5:
                return mouse.Centre(form->circle5);
            case Background:
                return mouse.At(form->rect1, QPoint(52, 100));
            case Cell31:
                return CellPoint(3, 1);
            case Cell32:
                return CellPoint(3, 2);
            case Cell52:
                return CellPoint(5, 2);
            case Empty:
                return mouse.At(form->PImage, QPoint(3, 3));
        }
        return {};
    }

    // The pixel of the picture inside a cell, above its text.
    TColor CellColour(int n, int r) const {
        const QPointF c = CellCentre(*form, n, r);
        return form->PImage->Picture()->Pixel(
            static_cast<int>(std::lround(c.x())),
            static_cast<int>(std::lround(c.y() - 0.7 * form->lodrar)));
    }

    void PressCtrl() { QTest::keyPress(form->windowHandle(), Qt::Key_Control); }
    void ReleaseCtrl() { QTest::keyRelease(form->windowHandle(), Qt::Key_Control); }

    // Nothing changed and nothing was redrawn.
    void ExpectUnchanged() {
        EXPECT_EQ(Slots(), before);
        EXPECT_EQ(Redraws(), 0);
    }

    std::unique_ptr<Tform1> form;
    WindowMouse mouse{nullptr};
    std::array<TColor, 11> before{};
    int redraws = 0;
};

class ColourDragOutcome : public ColourDragTest,
                          public ::testing::WithParamInterface<std::tuple<OutcomeCase, bool>> {};

TEST_P(ColourDragOutcome, ChangesTheSlotsAndRedrawsOnce) {
    const auto [c, ctrl] = GetParam();
    ASSERT_EQ(form->HitTest(3, 3).r, -1) << "the empty spot lies on no cell";
    if (ctrl) {
        PressCtrl();
        ASSERT_TRUE(form->CtrlOn);
    }
    if (c.from == c.to)
        mouse.Click(At(c.from));
    else
        mouse.Drag(At(c.from), At(c.to));
    if (ctrl) ReleaseCtrl();
    EXPECT_FALSE(form->CtrlOn);

    const std::array<TColor, 11> expected = SlotsAfter(c, ctrl, before);
    EXPECT_EQ(Slots(), expected);
    EXPECT_EQ(Redraws(), c.result == Nothing ? 0 : 1);
    // The redraw shows the slots in the legend and in the picture.
    for (int i = 0; i <= 10; ++i) EXPECT_EQ(form->colorImg[i]->Brush().Color, expected[i]) << i;
    EXPECT_EQ(CellColour(5, 2), expected[2]);
    EXPECT_EQ(CellColour(3, 1), expected[3]);
    EXPECT_EQ(form->PImage->Picture()->Pixel(3, 3), expected[10]);
    EXPECT_TRUE(form->hasFocus()) << "shapes and the picture take no focus";
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<OutcomeCase, bool>>& info) {
    const auto& [c, ctrl] = info.param;
    return std::string(kSpotNames[c.from]) + "To" + kSpotNames[c.to] + (ctrl ? "WithCtrl" : "");
}

INSTANTIATE_TEST_SUITE_P(Table, ColourDragOutcome,
                         ::testing::Combine(::testing::ValuesIn(kOutcomes), ::testing::Bool()),
                         CaseName);

TEST_F(ColourDragTest, DropsWhereNothingTakesThemChangeNothing) {
    // A move first, so that what an earlier drag left behind is in play.
    mouse.Drag(At(Circle3), At(Circle5));
    ASSERT_EQ(Redraws(), 1);
    before = Slots();
    redraws = form->RedrawCount;

    const QPoint panel = mouse.At(form->Panel3, QPoint(64, 320));
    ASSERT_EQ(form->Panel3->ControlAtPos(64, 320), form->Panel3) << "a bare spot of the panel";
    const QPoint places[] = {
        panel,
        mouse.Centre(form->Label6),  // digit 2, in front of rect1
        mouse.Centre(form->Label4),  // digit 0
        mouse.Centre(form->Sbar),
        QPoint(-40, 200),                 // left of the window
        QPoint(form->width() + 40, 100),  // right of it
    };
    for (Spot from : {Swatch, Circle5, Background, Cell52, Empty}) {
        for (QPoint p : places) {
            SCOPED_TRACE(testing::Message() << "from " << from << " to " << p.x() << "," << p.y());
            mouse.Drag(At(from), p);
            ExpectUnchanged();
        }
        // Escape over a target that would take the drop.
        mouse.Press(At(from));
        mouse.Move(At(Circle3));
        QTest::keyClick(form->windowHandle(), Qt::Key_Escape);
        mouse.Release(At(Circle3));
        ExpectUnchanged();
    }
}

// A digit at or above the modulus is greyed out and takes no drop: the circle its box
// overlaps, or the background slot behind the rest of it, takes it instead.
TEST_F(ColourDragTest, DropsOnGreyedDigitsReachWhatLiesBeneath) {
    struct Case {
        int modulus, digit;
    };
    const Case cases[] = {{4, 0}, {4, 3}, {4, 4}, {4, 9}, {7, 5}, {7, 6}, {7, 7}, {10, 9}};
    for (const Case& c : cases) {
        const bool greyed = c.digit >= c.modulus;
        SCOPED_TRACE(testing::Message() << "digit " << c.digit << " at modulus " << c.modulus);
        form->ModeNo = c.modulus;
        form->Redraw();  // greys the digits
        vcl::TLabel* label = form->Modelbl[c.digit];
        vcl::TShape* circle = form->colorImg[c.digit];
        ASSERT_EQ(label->Enabled(), !greyed);
        const QRect box = label->geometry(), disc = circle->geometry();
        const QRect strip = box & disc;
        ASSERT_FALSE(strip.isEmpty()) << "the digit's box overlaps its circle";
        const QPoint clear(box.left() + 2, box.center().y());
        ASSERT_FALSE(disc.contains(clear));
        ASSERT_TRUE(form->rect1->geometry().contains(clear));

        struct Drop {
            QPoint at;  // in the legend's panel
            int slot;   // that takes the swatch's colour once the digit is greyed
        };
        for (const Drop& d : {Drop{strip.center(), c.digit}, Drop{clear, 10}}) {
            std::copy(before.begin(), before.end(), form->ModeColor);
            form->Redraw();
            redraws = form->RedrawCount;
            mouse.Drag(At(Swatch), mouse.At(form->Panel3, d.at));
            std::array<TColor, 11> want = before;
            if (greyed) want[size_t(d.slot)] = kSwatch;
            EXPECT_EQ(Slots(), want) << "dropped at " << d.at.x() << "," << d.at.y();
            EXPECT_EQ(Redraws(), greyed ? 1 : 0);
        }
    }
}

TEST_F(ColourDragTest, CtrlCountsOnlyWhileTheWindowItselfHasTheFocus) {
    form->Edit1->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([this] { return form->Edit1->hasFocus(); }, 2000));
    PressCtrl();
    EXPECT_FALSE(form->CtrlOn) << "the edit box has the key";
    mouse.Drag(At(Circle3), At(Circle5));
    ReleaseCtrl();
    EXPECT_EQ(form->ModeColor[5], before[3]);
    EXPECT_EQ(form->ModeColor[3], kWhite) << "moved, not copied";
    EXPECT_TRUE(form->Edit1->hasFocus()) << "the drag leaves the focus where it was";

    // Pressed while the window had the focus, the key stays held for the window until the
    // window itself sees it released.
    FocusForm();
    PressCtrl();
    form->Edit1->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([this] { return form->Edit1->hasFocus(); }, 2000));
    ReleaseCtrl();
    EXPECT_TRUE(form->CtrlOn);
    mouse.Drag(At(Circle5), At(Background));
    EXPECT_EQ(form->ModeColor[10], before[3]);
    EXPECT_EQ(form->ModeColor[5], before[3]) << "copied";
    FocusForm();
    PressCtrl();
    ReleaseCtrl();
    EXPECT_FALSE(form->CtrlOn);
}

TEST_F(ColourDragTest, LegendCirclesAboveTheModulusKeepTheirColoursForLater) {
    ASSERT_FALSE(form->Label9->Enabled()) << "digit 5 is greyed out at modulus 4";
    mouse.Drag(At(Swatch), At(Circle5));
    EXPECT_EQ(form->ModeColor[5], kSwatch);
    EXPECT_EQ(Redraws(), 1);
    mouse.Drag(At(Circle5), mouse.Centre(form->circle7));
    EXPECT_EQ(form->ModeColor[7], kSwatch);
    EXPECT_EQ(form->ModeColor[5], kWhite);
    mouse.Drag(mouse.Centre(form->circle7), At(Circle5));
    EXPECT_EQ(form->ModeColor[5], kSwatch);
    EXPECT_EQ(Redraws(), 3);
    // At modulus 8 the cell (5, 1), whose value is 5, takes slot 5.
    form->ModeNo = 8;
    form->Redraw();
    EXPECT_EQ(CellColour(5, 1), kSwatch);
}

TEST_F(ColourDragTest, CellsTooSmallToHitStandForTheBackground) {
    form->LineNo = 512;
    form->Redraw();
    ASSERT_LT(form->lodrar, 2.0f);
    const QPoint onACell = CellPoint(5, 2);
    before = Slots();
    redraws = form->RedrawCount;
    mouse.Drag(onACell, At(Circle5));
    EXPECT_EQ(form->ModeColor[5], before[10]);
    EXPECT_EQ(form->ModeColor[10], kWhite);
    mouse.Drag(At(Swatch), onACell);
    EXPECT_EQ(form->ModeColor[10], kSwatch);
    EXPECT_EQ(form->ModeColor[2], before[2]);
    EXPECT_EQ(Redraws(), 2);
}

TEST_F(ColourDragTest, OtherButtonsOnThePictureStartNoDrag) {
    for (Qt::MouseButton b : {Qt::RightButton, Qt::MiddleButton}) {
        mouse.Press(At(Cell52), b);
        EXPECT_EQ(form->Stag, 2) << "the press still records its slot";
        mouse.Move(At(Circle5));
        mouse.Release(At(Circle5), b);
        EXPECT_FALSE(form->PImage->Dragging());
    }
    ExpectUnchanged();
}

}  // namespace
