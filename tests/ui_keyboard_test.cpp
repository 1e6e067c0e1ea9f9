// The window by keys alone on the shown window: colouring by picking a swatch or slot up
// and dropping it elsewhere, every pairing with and without Ctrl; the palette and legend
// as single Tab stops the arrows move in; the buttons pressed by Space and Enter; the tab
// order of the window's own controls as it was, and the focus drawn.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <array>
#include <vector>

#include "colour_outcomes.h"
#include "form_fixture.h"

namespace {

using namespace colour_outcomes;
using vcl::TShape;

class KeyboardTest : public FormTest {
  protected:
    void SetUp() override {
        FormTest::SetUp();
        form = MakeActiveForm();
        const TColor start[11] = {0x00FF0000, 0x0000FF00, 0x0000FFFF, 0x00FFFF00,
                                  0x00FB00FB, 0x007F7F7F, 0x009E94D8, 0x0000C4FF,
                                  0x0080C183, 0x00FF0080, 0x00000000};
        std::copy(std::begin(start), std::end(start), form->ModeColor);
        form->Redraw();
        before = Slots();
        redraws = form->RedrawCount;
    }

    std::array<TColor, 11> Slots() const {
        std::array<TColor, 11> s;
        std::copy(std::begin(form->ModeColor), std::end(form->ModeColor), s.begin());
        return s;
    }
    int Redraws() const { return form->RedrawCount - redraws; }

    TShape* Shape(Spot s) const {
        TShape* const shapes[] = {form->Shape1, form->Shape5, form->circle3, form->circle5,
                                  form->rect1};
        return shapes[s];
    }
    void Focus(QWidget* w) {
        w->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([w] { return w->hasFocus(); }, 2000));
    }
    // A key as the window gets it: to whatever has the focus.
    void Key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(form->windowHandle(), k, mods);
    }
    QWidget* Focused() const { return QApplication::focusWidget(); }

    std::unique_ptr<Tform1> form;
    std::array<TColor, 11> before{};
    int redraws = 0;
};

// The keys reach the swatches, the legend circles and the background slot, not the cells.
std::vector<OutcomeCase> KeyCases() {
    std::vector<OutcomeCase> cases;
    for (const OutcomeCase& c : kOutcomes)
        if (c.from <= Background && c.to <= Background) cases.push_back(c);
    return cases;
}

class KeyOutcome : public KeyboardTest,
                   public ::testing::WithParamInterface<std::tuple<OutcomeCase, bool, Qt::Key>> {};

TEST_P(KeyOutcome, ChangesTheSlotsAsTheDragDoes) {
    const auto [c, ctrl, key] = GetParam();
    Focus(Shape(c.from));
    Key(key);
    EXPECT_TRUE(Shape(c.from)->Marked());
    EXPECT_EQ(Redraws(), 0) << "picking up changes nothing";
    Focus(Shape(c.to));
    Key(key, ctrl ? Qt::ControlModifier : Qt::NoModifier);
    EXPECT_FALSE(Shape(c.from)->Marked());

    const std::array<TColor, 11> expected = SlotsAfter(c, ctrl, before);
    EXPECT_EQ(Slots(), expected);
    EXPECT_EQ(Redraws(), c.result == Nothing ? 0 : 1);
    for (int i = 0; i <= 10; ++i) EXPECT_EQ(form->colorImg[i]->Brush().Color, expected[i]) << i;
    EXPECT_FALSE(form->CtrlOn) << "the mouse's Ctrl state is left as it was";
}

std::string KeyCaseName(const ::testing::TestParamInfo<std::tuple<OutcomeCase, bool, Qt::Key>>& info) {
    const auto& [c, ctrl, key] = info.param;
    return std::string(kSpotNames[c.from]) + "To" + kSpotNames[c.to] + (ctrl ? "WithCtrl" : "") +
           (key == Qt::Key_Space ? "BySpace" : "ByEnter");
}

INSTANTIATE_TEST_SUITE_P(Table, KeyOutcome,
                         ::testing::Combine(::testing::ValuesIn(KeyCases()), ::testing::Bool(),
                                            ::testing::Values(Qt::Key_Space, Qt::Key_Return)),
                         KeyCaseName);

TEST_F(KeyboardTest, EscapeOrLeavingTheColoursPutsThePickUpBack) {
    Focus(form->circle3);
    Key(Qt::Key_Space);
    Key(Qt::Key_Escape);
    EXPECT_FALSE(form->circle3->Marked());
    Focus(form->circle5);
    Key(Qt::Key_Space);
    EXPECT_TRUE(form->circle3 != Focused() && !form->circle3->Marked());
    EXPECT_TRUE(form->circle5->Marked()) << "a second key on another shape picked that one up";
    Key(Qt::Key_Escape);

    Focus(form->Shape1);
    Key(Qt::Key_Space);
    Focus(form->ComboBox1);
    EXPECT_FALSE(form->Shape1->Marked());
    Focus(form->circle5);
    Key(Qt::Key_Space);
    EXPECT_TRUE(form->circle5->Marked()) << "picked up anew, not dropped";
    Key(Qt::Key_Escape);
    EXPECT_EQ(Slots(), before);
    EXPECT_EQ(Redraws(), 0);
}

TEST_F(KeyboardTest, ArrowsMoveInsideAGroupAndTabLeavesIt) {
    // The palette row by row: Shape8, Shape20, Shape19 on top; Shape24 starts the next.
    Focus(form->ComboBox1);
    Key(Qt::Key_Tab);
    EXPECT_EQ(Focused(), form->Shape8) << "the palette's first swatch";
    Key(Qt::Key_Right);
    EXPECT_EQ(Focused(), form->Shape20);
    Key(Qt::Key_Right);
    Key(Qt::Key_Right);
    EXPECT_EQ(Focused(), form->Shape19) << "the end of the row holds";
    Key(Qt::Key_Down);
    EXPECT_EQ(Focused(), form->Shape14);
    Key(Qt::Key_Left);
    Key(Qt::Key_Left);
    EXPECT_EQ(Focused(), form->Shape24);
    Key(Qt::Key_Up);
    Key(Qt::Key_Up);
    EXPECT_EQ(Focused(), form->Shape8) << "the top holds";

    Key(Qt::Key_Tab);
    EXPECT_EQ(Focused(), form->circle0) << "one stop for all the palette";
    for (int i = 0; i < 12; ++i) Key(Qt::Key_Down);
    EXPECT_EQ(Focused(), form->rect1) << "the background after circle 9";
    Key(Qt::Key_Up);
    EXPECT_EQ(Focused(), form->circle9);
    // Out and back in: the group's stop is the shape it was left on.
    Key(Qt::Key_Tab);
    Key(Qt::Key_Backtab);
    EXPECT_EQ(Focused(), form->circle9);
    Key(Qt::Key_Backtab);
    EXPECT_EQ(Focused(), form->Shape8);
}

// The Tab order of every stop from the modulus box on, once round.
std::vector<QWidget*> TabOrder(Tform1& form) {
    std::vector<QWidget*> order;
    form.ComboBox1->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.ComboBox1->hasFocus(); }, 2000));
    for (int i = 0; i < 40; ++i) {
        order.push_back(QApplication::focusWidget());
        QTest::keyClick(form.windowHandle(), Qt::Key_Tab);
        if (QApplication::focusWidget() == form.ComboBox1) break;
    }
    return order;
}

TEST_F(KeyboardTest, TabKeepsTheWindowsOrderAndAddsTheNewStops) {
    const std::vector<QWidget*> order = TabOrder(*form);
    const std::vector<QWidget*> expected = {
        form->ComboBox1, form->Shape8, form->circle0, form->RadioButton1, form->cbBdr,
        form->Edit1, form->btnUp, form->btnDwn, form->TrackBar1, form->BtnCopy, form->btninit};
    // Radio buttons are one stop, Qt's own; the others follow the window's order.
    EXPECT_EQ(order, expected);
}

// Every redraw takes the focus from the modulus box to the window itself; Tab from there
// starts again at the box, so the keys go on where they were.
TEST_F(KeyboardTest, AfterTheModulusChangesTabReturnsToItsBox) {
    Focus(form->ComboBox1);
    Key(Qt::Key_Up);
    EXPECT_EQ(form->ModeNo, 3);
    EXPECT_EQ(Focused(), form.get());
    Key(Qt::Key_Tab);
    EXPECT_EQ(Focused(), form->ComboBox1);
    Key(Qt::Key_Tab);
    EXPECT_EQ(Focused(), form->Shape8);
}

TEST_F(KeyboardTest, ButtonsArePressedBySpaceAndEnterNotByOtherKeys) {
    // The lower button adds a row, the upper one takes one away.
    ASSERT_EQ(form->LineNo, 6);
    Focus(form->btnDwn);
    Key(Qt::Key_Space);
    EXPECT_EQ(form->LineNo, 7);
    Key(Qt::Key_Return);
    Key(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(form->LineNo, 9);
    Key(Qt::Key_A);
    Key(Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(form->LineNo, 9);
    Focus(form->btnUp);
    Key(Qt::Key_Space);
    EXPECT_EQ(form->LineNo, 8);
    EXPECT_EQ(form->Edit1->Text(), "8");

    form->ModeColor[3] = kSwatch;
    Focus(form->btninit);
    Key(Qt::Key_Return);
    EXPECT_EQ(form->ModeColor[3], kWhite);
    EXPECT_EQ(form->LineNo, 6);
}

TEST_F(KeyboardTest, TheFocusIsDrawn) {
    for (QWidget* w : std::initializer_list<QWidget*>{form->Shape1, form->circle3, form->rect1,
                                                      form->BtnCopy, form->btnUp}) {
        SCOPED_TRACE(w->objectName().toStdString());
        Focus(form->Edit1);
        const QImage without = w->grab().toImage();
        Focus(w);
        EXPECT_NE(w->grab().toImage(), without);
    }
}

}  // namespace
