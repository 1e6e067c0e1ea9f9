// Event semantics of the platform controls that the window's handlers rely on: which
// changes fire a handler, how often, and what the handler sees when it runs.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "platform/buttons.h"
#include "platform/comctrls.h"
#include "platform/direct2d.h"
#include "platform/extctrls.h"
#include "platform/forms.h"
#include "platform/stdctrls.h"
#include "test_helpers.h"

using namespace vcl;

namespace {

// Base fixture for the control tests: each test gets a fresh form of 400 by 300 that is not yet
// shown. Tests that only assign by code can leave it hidden; those that send keys or mouse events
// call ShowActive first.
class PlatformControls : public ::testing::Test {
  protected:
    void SetUp() override {
        form = std::make_unique<TForm>(nullptr);
        form->SetBounds(0, 0, 400, 300);
    }
    // Real input needs a visible, active window.
    void ShowActive() {
        // Showing and activating are requests to the window system, so the helper waits until the
        // window really is active. ASSERT_TRUE returns from the function it stands in, which is
        // why the helper is void.
        form->ShowForm();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    // Gives a widget the focus and polls for up to 2 seconds until it has it. Call it after
    // ShowActive, since hasFocus stays false while the window is inactive.
    static void FocusOn(QWidget* w) {
        w->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([w] { return w->hasFocus(); }, 2000));
    }

    // Held by pointer so that a test can destroy the window before the fixture goes, as the last
    // of the focus tests does with reset.
    std::unique_ptr<TForm> form;
};

// ---- Track bar ----

struct PositionCase {
    // One assignment on a bar that runs from 1 to 10: the position before it, the value assigned
    // and the position read back. The flag tells whether the assignment must call the handler.
    int start, assigned, expected;
    bool fires;
};

class PlatformTrackBarPosition : public PlatformControls,
                                 public ::testing::WithParamInterface<PositionCase> {};

// The new value is clamped first and then compared with the current one. From 5, assigning 99
// gives 10 and one fire that sees 10; from 10, assigning 15 gives 10 again and no fire.
TEST_P(PlatformTrackBarPosition, ClampsAndFiresSynchronouslyOnlyOnChange) {
    const PositionCase c = GetParam();
    auto* tb = Add<TTrackBar>(form.get(), form.get(), 2, 2, 153, 25);
    tb->SetMin(1);
    tb->SetMax(10);
    // The start position is set before the handler is attached, so the move to it is not recorded.
    tb->SetPosition(c.start);
    std::vector<int> seen;
    // The handler reads the position back from the control, so the list shows what a handler finds
    // at the moment it runs: for an assigned 0 that is already the clamped 1.
    tb->OnChange = [&](TObject* s) {
        EXPECT_EQ(s, tb);
        seen.push_back(tb->Position());
    };
    tb->SetPosition(c.assigned);
    EXPECT_EQ(tb->Position(), c.expected);
    // Nothing is processed between the assignment and this check: a fire must be nested.
    EXPECT_EQ(seen, c.fires ? std::vector<int>{c.expected} : std::vector<int>{});
}

INSTANTIATE_TEST_SUITE_P(Cases, PlatformTrackBarPosition,
                         ::testing::Values(PositionCase{5, 7, 7, true},      // inside
                                           PositionCase{5, 5, 5, false},     // unchanged
                                           PositionCase{5, 0, 1, true},      // below Min
                                           PositionCase{5, 99, 10, true},    // above Max
                                           PositionCase{10, 15, 10, false},  // clamps to current
                                           PositionCase{1, -3, 1, false}));

// Position 6 lies inside both 1 to 320 and 1 to 512, so widening the range gives no reason to move
// it. The handler is attached before the second SetMax to catch a fire from the range change
// itself.
TEST_F(PlatformControls, TrackBarRaisingMaxKeepsPositionSilently) {
    auto* tb = Add<TTrackBar>(form.get(), form.get(), 2, 2, 153, 25);
    tb->SetMin(1);
    tb->SetMax(320);
    tb->SetPosition(6);
    int fired = 0;
    tb->OnChange = [&](TObject*) { ++fired; };
    tb->SetMax(512);
    EXPECT_EQ(tb->Max(), 512);
    EXPECT_EQ(tb->Position(), 6);
    EXPECT_EQ(fired, 0);
}

// An arrow key moves by one position, End goes to Max and Home to Min. A key that cannot move the
// thumb any further must not call the handler.
TEST_F(PlatformControls, TrackBarKeysFireOncePerChange) {
    auto* tb = Add<TTrackBar>(form.get(), form.get(), 2, 2, 153, 25);
    tb->SetMin(1);
    tb->SetMax(512);
    tb->SetPosition(6);
    ShowActive();
    FocusOn(tb);
    std::vector<int> seen;
    tb->OnChange = [&](TObject*) { seen.push_back(tb->Position()); };
    struct Step {
        Qt::Key key;
        std::vector<int> expected;
    };
    // The steps share one bar and build on each other, so their order matters: from 6 the position
    // runs 7, 8, 7, 512, 512, 1, 1.
    const Step steps[] = {
        {Qt::Key_Right, {7}}, {Qt::Key_Right, {8}}, {Qt::Key_Left, {7}},
        {Qt::Key_End, {512}}, {Qt::Key_End, {}},   // already at the end
        {Qt::Key_Home, {1}},  {Qt::Key_Left, {}},  // already at the start
    };
    for (const Step& s : steps) {
        // Cleared before each key, so the comparison covers the fires of that key alone and an
        // empty list means that none came.
        seen.clear();
        QTest::keyClick(tb, s.key);
        EXPECT_EQ(seen, s.expected) << "key " << s.key;
    }
}

// The 19 steps from 1 to 20 share at most 153 pixels, about 8 for each, so a mouse move of 5
// pixels does not always reach a new position. Such a move must not repeat the last value.
TEST_F(PlatformControls, TrackBarThumbDragFiresForEveryPosition) {
    auto* tb = Add<TTrackBar>(form.get(), form.get(), 2, 2, 153, 25);
    tb->SetMin(1);
    tb->SetMax(20);
    tb->SetPosition(1);
    ShowActive();
    std::vector<int> seen;
    tb->OnChange = [&](TObject*) { seen.push_back(tb->Position()); };
    // The style works out the thumb's place from this option alone, so range and position have to
    // match the bar's. Otherwise the press could miss the thumb and no drag would begin.
    QStyleOptionSlider opt;
    opt.initFrom(tb);
    opt.orientation = Qt::Horizontal;
    opt.minimum = tb->minimum();
    opt.maximum = tb->maximum();
    opt.sliderPosition = tb->value();
    opt.sliderValue = tb->value();
    const QRect handle =
        tb->style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, tb);
    QPoint at = handle.center();
    QTest::mousePress(tb, Qt::LeftButton, {}, at);
    // The pointer moves 60 pixels to the right in small steps, so that the drag passes through
    // several positions instead of jumping to the end.
    for (int i = 0; i < 12; ++i) {
        at.rx() += 5;
        QTest::mouseMove(tb, at);
    }
    QTest::mouseRelease(tb, Qt::LeftButton, {}, at);
    ASSERT_FALSE(seen.empty());
    EXPECT_GT(tb->Position(), 1);
    // The last fire already carried the final position, so nothing changed after it without the
    // handler being told.
    EXPECT_EQ(seen.back(), tb->Position());
    // Compares neighbours only: two equal values in a row would mean a fire without a change.
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_NE(seen[i], seen[i - 1]) << "repeat at " << i;
}

// The tip follows the thumb while it is dragged, as the box beside it does; Qt tells of
// the move before the value has followed it.
TEST_F(PlatformControls, TrackBarTipShowsThePositionTheThumbWasDraggedTo) {
    auto* tb = Add<TTrackBar>(form.get(), form.get(), 2, 40, 153, 25);
    tb->SetMin(1);
    tb->SetMax(512);
    tb->SetPosition(6);
    // The tip is switched on for this bar and placed above it; the test then reads it through Qt's
    // QToolTip.
    tb->PositionToolTip = TPositionToolTip::ptTop;
    ShowActive();
    QStyleOptionSlider opt;
    opt.initFrom(tb);
    opt.orientation = Qt::Horizontal;
    opt.minimum = tb->minimum();
    opt.maximum = tb->maximum();
    // Both fields get the current value, since the style needs the thumb's real place for the
    // press to land on it.
    opt.sliderPosition = opt.sliderValue = tb->value();
    QPoint at =
        tb->style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, tb).center();
    QTest::mousePress(tb, Qt::LeftButton, {}, at);
    int moves = 0;
    for (int i = 0; i < 8; ++i) {
        at.rx() += 9;
        // Remembered before each move, because a move that leaves the position as it was says
        // nothing about the tip and is skipped below.
        const int before = tb->Position();
        QTest::mouseMove(tb, at);
        if (tb->Position() == before) continue;
        ++moves;
        // The tip is checked straight after the move, with no wait. With 511 steps on 153 pixels a
        // move of 9 pixels shifts the position by about 30, so a tip one move behind would show a
        // clearly different number.
        ASSERT_TRUE(QToolTip::isVisible());
        EXPECT_EQ(QToolTip::text(), QString::number(tb->Position())) << "move " << i;
    }
    QTest::mouseRelease(tb, Qt::LeftButton, {}, at);
    // Without this the test would pass if the drag had never started, since each move would then
    // be skipped.
    EXPECT_GT(moves, 3);
    // Qt has one tip for the whole application, so it is hidden here rather than left visible for
    // the tests that follow.
    QToolTip::hideText();
}

// The groove looks the same on both sides of the thumb: a fill up to the thumb would read
// as a selection range from the start, which the track bar never shows.
TEST_F(PlatformControls, TrackBarGrooveIsNotFilledUpToTheThumb) {
    auto* tb = Add<TTrackBar>(form.get(), form.get(), 2, 40, 254, 25);
    tb->SetMin(1);
    tb->SetMax(512);
    tb->SetThumbLength(15);
    tb->SetTickMarks(TTickMark::tmTopLeft);
    tb->SetFrequency(20);
    // The middle first, then a thumb well to the left and one well to the right, so that a fill on
    // either side would show.
    for (int position : {256, 100, 400}) {
        SCOPED_TRACE(position);
        tb->SetPosition(position);
        // The picture is taken after the position is set; the option below repeats that position
        // and the ticks so that its rectangles fit what was painted.
        const QImage img = tb->grab().toImage();
        QStyleOptionSlider opt;
        opt.initFrom(tb);
        opt.orientation = Qt::Horizontal;
        opt.minimum = tb->minimum();
        opt.maximum = tb->maximum();
        opt.sliderPosition = opt.sliderValue = position;
        opt.tickPosition = QSlider::TicksAbove;
        const QRect groove =
            tb->style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderGroove, tb);
        const QRect handle =
            tb->style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, tb);
        // More than 20 free pixels on each side leave enough columns to compare. With 21, k runs
        // from 6 to 18, which gives 13 columns and satisfies the check for more than 10 below.
        ASSERT_GT(handle.left() - groove.left(), 20);
        ASSERT_GT(groove.right() - handle.right(), 20);
        // Columns as far from the groove's two ends, each clear of the thumb.
        int compared = 0;
        // Starts 6 columns in, so the groove's ends are left out, and stops 2 pixels short of the
        // thumb on whichever side is reached first.
        for (int k = 6;
             groove.left() + k < handle.left() - 2 && groove.right() - k > handle.right() + 2;
             ++k, ++compared)
            for (int y = groove.top(); y <= groove.bottom(); ++y)
                ASSERT_EQ(img.pixel(groove.left() + k, y), img.pixel(groove.right() - k, y))
                    << "column " << k << " from each end, row " << y;
        // Makes sure that the loop did compare columns, as a loop that never ran would find no
        // difference either.
        EXPECT_GT(compared, 10);
    }
}

// ---- Combo box ----

class PlatformCombo : public PlatformControls {
  protected:
    // Fills the box with nine items, so that index i holds the text i + 2: index 2 is "4" and
    // index 7 is "9". The handler is attached after the filling, so adding items leaves no record.
    void SetUp() override {
        PlatformControls::SetUp();
        combo = Add<TComboBox>(form.get(), form.get(), 80, 12, 73, 33);
        for (const char* item : {"2", "3", "4", "5", "6", "7", "8", "9", "10"})
            combo->AddItem(item);
        combo->OnChange = [this](TObject* s) {
            EXPECT_EQ(s, combo);
            // Records the text as the handler sees it, which shows whether the new item is already
            // in place when it runs.
            seen.push_back(combo->Text());
        };
    }
    TComboBox* combo = nullptr;
    std::vector<QString> seen;
};

// Selecting by code is silent, in contrast to the track bar, radio buttons and check box, whose
// handlers also run for changes made by code.
TEST_F(PlatformCombo, AssigningItemIndexFiresNothing) {
    combo->SetItemIndex(2);
    EXPECT_EQ(combo->Text(), "4");
    combo->SetItemIndex(5);
    EXPECT_EQ(combo->ItemIndex(), 5);
    // Gives a fire that was queued instead of called directly the chance to arrive before the list
    // is checked.
    QApplication::processEvents();
    EXPECT_TRUE(seen.empty());
}

// Each key picks the neighbouring item without opening the list. From index 2, Down gives "5",
// then Up twice gives "4" and "3", which ends at index 1.
TEST_F(PlatformCombo, KeyboardPickFiresWithTheNewItem) {
    combo->SetItemIndex(2);
    ShowActive();
    FocusOn(combo);
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(seen, std::vector<QString>{"5"});
    QTest::keyClick(combo, Qt::Key_Up);
    QTest::keyClick(combo, Qt::Key_Up);
    EXPECT_EQ(seen, (std::vector<QString>{"5", "4", "3"}));
    EXPECT_EQ(combo->ItemIndex(), 1);
}

TEST_F(PlatformCombo, PopupPickFiresWithTheNewItem) {
    combo->SetItemIndex(2);
    ShowActive();
    combo->showPopup();
    QAbstractItemView* view = combo->view();
    // The list opens in a window of its own, which has to be on screen before a click can be aimed
    // at one of its rows.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
    const QModelIndex index = combo->model()->index(7, 0);
    // Row 7 may lie outside the visible part of the list, so it is scrolled into view before its
    // rectangle is asked for.
    view->scrollTo(index);
    // The click goes to the viewport, because visualRect gives its rectangle in the viewport's
    // coordinates.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    EXPECT_EQ(seen, std::vector<QString>{"9"});
    EXPECT_EQ(combo->ItemIndex(), 7);
}

// ---- Radio buttons and check box ----

// Where a user's click lands on a check-like button: on its indicator.
QPoint IndicatorCentre(QAbstractButton* b, QStyle::SubElement indicator) {
    // Asks the style where it places the indicator for this button's size and state. The result is
    // in the button's own coordinates, as QTest::mouseClick expects.
    QStyleOptionButton opt;
    opt.initFrom(b);
    return b->style()->subElementRect(indicator, &opt, b).center();
}

// Three radio buttons on one panel and a fourth on another panel of the same form. This lets the
// tests tell apart what happens inside a group and what must not cross over to the next.
class PlatformRadio : public PlatformControls {
  protected:
    void SetUp() override {
        PlatformControls::SetUp();
        group = Add<TPanel>(form.get(), form.get(), 0, 0, 200, 100);
        other = Add<TPanel>(form.get(), form.get(), 200, 0, 200, 100);
        for (int i = 0; i < 3; ++i) {
            radios[i] = Add<TRadioButton>(form.get(), group, 10, 10 + 20 * i, 120, 17);
            radios[i]->SetCaption(QString("radio %1").arg(i));
            // The index is captured by value, since the loop variable is gone when the handler
            // runs. The handler itself checks that its own button is already set.
            radios[i]->OnClick = [this, i](TObject* s) {
                EXPECT_EQ(s, radios[i]);
                EXPECT_TRUE(radios[i]->Checked());
                // The siblings are already cleared when the handler runs.
                for (int j = 0; j < 3; ++j) {
                    if (j == i) continue;
                    EXPECT_FALSE(radios[j]->Checked()) << j << " still set";
                }
                ++clicks[i];
            };
        }
        lone = Add<TRadioButton>(form.get(), other, 10, 10, 120, 17);
        lone->SetChecked(true);
        radios[0]->SetChecked(true);
        // Selecting button 0 just above ran its handler once, so the counts are put back to zero.
        // Each test starts with button 0 and the lone button selected and no clicks counted.
        clicks = {0, 0, 0};
    }
    std::vector<bool> States() const {
        return {radios[0]->Checked(), radios[1]->Checked(), radios[2]->Checked()};
    }
    TPanel* group = nullptr;
    TPanel* other = nullptr;
    TRadioButton* radios[3] = {};
    // The button on the other panel. It has no handler and is there to show that a choice in the
    // first group leaves it selected.
    TRadioButton* lone = nullptr;
    std::vector<int> clicks = {0, 0, 0};
};

// The button that loses the selection must stay silent. The counts add up from row to row: after
// button 2 and then button 1 they read 0, 1, 1, and selecting button 1 again leaves them there.
TEST_F(PlatformRadio, CheckingByCodeFiresOnlyTheNewlySelected) {
    struct Case {
        int target;
        std::vector<int> clicks;
        std::vector<bool> states;
    };
    const Case cases[] = {
        {0, {0, 0, 0}, {true, false, false}},  // already selected
        {2, {0, 0, 1}, {false, false, true}},
        {1, {0, 1, 1}, {false, true, false}},
        {1, {0, 1, 1}, {false, true, false}},
    };
    for (const Case& c : cases) {
        radios[c.target]->SetChecked(true);
        EXPECT_EQ(clicks, c.clicks) << "target " << c.target;
        EXPECT_EQ(States(), c.states) << "target " << c.target;
    }
    // Another parent is another group.
    EXPECT_TRUE(lone->Checked());
}

// Clearing a radio button is a change of state but not a selection, so the handler does not run.
// Setting it again is a new selection and counts once.
TEST_F(PlatformRadio, UncheckingByCodeFiresNothing) {
    radios[0]->SetChecked(false);
    EXPECT_EQ(clicks, (std::vector<int>{0, 0, 0}));
    // The group is left with no selection, and selecting again still works.
    EXPECT_EQ(States(), (std::vector<bool>{false, false, false}));
    radios[0]->SetChecked(true);
    EXPECT_EQ(clicks, (std::vector<int>{1, 0, 0}));
    radios[1]->SetChecked(true);
    EXPECT_EQ(States(), (std::vector<bool>{false, true, false}));
}

// Qt sends its clicked signal for a click on a selected radio button too. The counts staying at
// zero after the first click show that OnClick follows the selection and not the mouse.
TEST_F(PlatformRadio, UserClickFiresOnlyOnAnUnselectedButton) {
    ShowActive();
    const QPoint at = IndicatorCentre(radios[0], QStyle::SE_RadioButtonIndicator);
    QTest::mouseClick(radios[0], Qt::LeftButton, {}, at);
    EXPECT_EQ(clicks, (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(States(), (std::vector<bool>{true, false, false}));

    // The point was worked out for button 0 and fits button 2 as well, since both have the same
    // size and the point is relative to the button.
    QTest::mouseClick(radios[2], Qt::LeftButton, {}, at);
    EXPECT_EQ(clicks, (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(States(), (std::vector<bool>{false, false, true}));
    EXPECT_TRUE(lone->Checked());
}

// Unlike a radio button, a check box reports being cleared as well as being set, and does so for
// code and mouse alike.
TEST_F(PlatformControls, CheckBoxFiresOnEveryChangeByCodeOrClick) {
    auto* cb = Add<TCheckBox>(form.get(), form.get(), 68, 297, 89, 17);
    cb->SetCaption("box");
    std::vector<bool> seen;
    cb->OnClick = [&](TObject* s) {
        EXPECT_EQ(s, cb);
        seen.push_back(cb->Checked());
    };
    cb->SetChecked(true);
    cb->SetChecked(true);  // no change
    cb->SetChecked(false);
    // Three assignments give two records, because the second one set the state that the box
    // already had.
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));

    ShowActive();
    seen.clear();
    const QPoint at = IndicatorCentre(cb, QStyle::SE_CheckBoxIndicator);
    QTest::mouseClick(cb, Qt::LeftButton, {}, at);
    QTest::mouseClick(cb, Qt::LeftButton, {}, at);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

// ---- Edit box ----

class PlatformEdit : public PlatformControls {
  protected:
    void SetUp() override {
        PlatformControls::SetUp();
        edit = Add<TEdit>(form.get(), form.get(), 66, 26, 57, 33);
        second = Add<TEdit>(form.get(), form.get(), 66, 80, 57, 33);
        edit->OnExit = [this](TObject* s) {
            EXPECT_EQ(s, edit);
            ++exits;
        };
        // This is Qt's own signal, separate from the OnKeyPress handler. It shows whether an Enter
        // that the handler saw also reached the edit box.
        QObject::connect(edit, &QLineEdit::returnPressed, edit, [this] { ++returns; });
    }
    TEdit* edit = nullptr;
    TEdit* second = nullptr;
    int exits = 0;
    int returns = 0;
};

// The handler gets the key by reference before the box acts on it. Left alone the key takes
// effect, set to 0 it is dropped, and set to another character that one is typed instead.
TEST_F(PlatformEdit, KeyPressSeesCharactersAndKeyZeroSwallows) {
    struct Case {
        const char* name;
        std::vector<char16_t> swallowed;
        std::vector<Qt::Key> keys;
        QString text;
        std::vector<char16_t> seen;
        int returns;
    };
    // The seen lists hold the keys as they arrived, so a swallowed key is listed too. Enter
    // arrives as 13 and Backspace as 8; for the typed q the handler sees 'q' while the text gets
    // "Z".
    const Case cases[] = {
        {"enter swallowed", {13}, {Qt::Key_1, Qt::Key_0, Qt::Key_Return}, "10", {'1', '0', 13}, 0},
        {"enter passed", {}, {Qt::Key_7, Qt::Key_Return}, "7", {'7', 13}, 1},
        {"letter swallowed", {'x'}, {Qt::Key_A, Qt::Key_X, Qt::Key_B}, "ab", {'a', 'x', 'b'}, 0},
        {"backspace", {}, {Qt::Key_4, Qt::Key_2, Qt::Key_Backspace}, "4", {'4', '2', 8}, 0},
        {"replaced", {}, {Qt::Key_Q, Qt::Key_5}, "Z5", {'q', '5'}, 0},
    };
    ShowActive();
    FocusOn(edit);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        edit->SetText("");
        returns = 0;
        std::vector<char16_t> seen;
        // Assigned anew for each row, because it refers to that row's case and to its own list.
        edit->OnKeyPress = [&](TObject* s, char16_t& key) {
            EXPECT_EQ(s, edit);
            seen.push_back(key);
            for (char16_t k : c.swallowed)
                if (key == k) key = 0;
            if (key == 'q') key = 'Z';
        };
        for (Qt::Key k : c.keys) QTest::keyClick(edit, k);
        EXPECT_EQ(edit->Text(), c.text);
        EXPECT_EQ(seen, c.seen);
        EXPECT_EQ(returns, c.returns);
        // Neither Enter nor a swallowed key may move the focus away from the box.
        EXPECT_TRUE(edit->hasFocus());
    }
}

// Takes the three ways out of the box in turn: by code, with Tab and by a click on the other box.
// The count adds up, one exit for each, and returning to the box adds nothing.
TEST_F(PlatformEdit, ExitFiresWhenFocusMovesInsideTheWindow) {
    ShowActive();
    FocusOn(edit);
    second->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(exits, 1);

    FocusOn(edit);
    // Qt's tab order follows the order of creation, so Tab leads from the first box to the second.
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_TRUE(second->hasFocus());
    EXPECT_EQ(exits, 2);

    FocusOn(edit);
    QTest::mouseClick(second, Qt::LeftButton);
    EXPECT_TRUE(second->hasFocus());
    EXPECT_EQ(exits, 3);
}

// The box loses the keyboard when another window becomes active, yet it stays the form's chosen
// control. So neither the loss nor the return counts as an exit, and the next move to the second
// box counts once.
TEST_F(PlatformEdit, NoExitWhenTheWindowIsDeactivated) {
    ShowActive();
    FocusOn(edit);
    QWidget elsewhere;
    elsewhere.resize(100, 100);
    elsewhere.show();
    elsewhere.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
    EXPECT_FALSE(edit->hasFocus());
    EXPECT_EQ(exits, 0);

    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    // The focus comes back by itself with the window's activation, possibly a little later, so it
    // is waited for and not requested.
    EXPECT_TRUE(QTest::qWaitFor([this] { return edit->hasFocus(); }, 2000));
    EXPECT_EQ(exits, 0);
    second->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(exits, 1);
}

// Three ways to lose the focus without another control of the form gaining it: clearing it,
// closing the window and destroying the window. None may call the handler.
TEST_F(PlatformEdit, NoExitWhenTheFocusGoesNowhereOrTheWindowGoesAway) {
    ShowActive();
    FocusOn(edit);
    edit->clearFocus();
    EXPECT_EQ(exits, 0);

    FocusOn(edit);
    form->close();
    EXPECT_EQ(exits, 0);

    form->ShowForm();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    FocusOn(edit);
    // Destroys the form while the box still has the focus. The counter belongs to the fixture, so
    // it can be read after the box is gone.
    form.reset();
    EXPECT_EQ(exits, 0);
}

// ---- Timer ----

class PlatformTimer : public PlatformControls {
  protected:
    void SetUp() override {
        PlatformControls::SetUp();
        timer = new TTimer(form.get(), form.get());
    }
    void Attach() {
        timer->SetOnTimer([this](TObject* s) {
            EXPECT_EQ(s, timer);
            ++ticks;
        });
    }
    TTimer* timer = nullptr;
    int ticks = 0;
};

// A timer runs only if it has a handler, is enabled and has a positive interval; each row after
// the first takes one of these away. A plain QTimer would fire continually at interval 0, whereas
// here 0 means stopped.
TEST_F(PlatformTimer, TicksOnlyWithHandlerEnabledAndInterval) {
    struct Case {
        const char* name;
        bool handler, enabled;
        int interval;
        bool ticks;
    };
    const Case cases[] = {
        {"all set", true, true, 20, true},
        {"no handler", false, true, 20, false},
        {"disabled", true, false, 20, false},
        {"zero interval", true, true, 0, false},
        {"negative interval", true, true, -5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets a new timer, so no handler or setting from the row before can keep it
        // running.
        delete timer;
        timer = new TTimer(form.get(), form.get());
        ticks = 0;
        timer->SetEnabled(c.enabled);
        timer->SetInterval(c.interval);
        if (c.handler) Attach();
        // Checked before events are processed: the state has to be right as soon as the properties
        // are set, in whatever order they came.
        EXPECT_EQ(timer->Pending(), c.ticks);
        if (c.ticks) {
            EXPECT_TRUE(QTest::qWaitFor([this] { return ticks >= 2; }, 2000)) << "it repeats";
        } else {
            EXPECT_FALSE(HappenedWithin(60, [this] { return ticks > 0; })) << "in 3 intervals";
        }
    }
}

// The interval runs out several times with no handler attached, and nothing is pending as a
// result. The later attachment has to arm the timer itself, with no further call.
TEST_F(PlatformTimer, AttachingTheHandlerStartsIt) {
    timer->SetInterval(20);
    QTest::qWait(60);
    Attach();
    EXPECT_TRUE(timer->Pending());
    EXPECT_TRUE(QTest::qWaitFor([this] { return ticks > 0; }, 2000));
}

TEST_F(PlatformTimer, ZeroIntervalStopsAPendingTick) {
    timer->SetInterval(20);
    Attach();
    ASSERT_TRUE(QTest::qWaitFor([this] { return ticks > 0; }, 2000));
    timer->SetInterval(0);
    EXPECT_FALSE(timer->Pending());
    // Taken after the stop, so only a tick that slips through later can raise the count above it.
    const int before = ticks;
    EXPECT_FALSE(HappenedWithin(60, [&] { return ticks > before; }));
    // A positive interval arms it again.
    timer->SetInterval(20);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks > before; }, 2000));
}

// Changing the interval after 200 of 400 ms starts a full new countdown of 360 ms. The window of
// 300 ms lies between the 200 ms left of the old countdown and the 360 ms of the new one.
TEST_F(PlatformTimer, NewIntervalRestartsTheCountdown) {
    timer->SetInterval(400);
    Attach();
    QTest::qWait(200);
    // If the wait overran so far that the tick already came, the measurement below would mean
    // nothing, so the test ends here.
    ASSERT_EQ(ticks, 0);
    timer->SetInterval(360);
    // Without a restart the tick would come about 200 ms from here.
    EXPECT_FALSE(HappenedWithin(300, [this] { return ticks > 0; }));
    EXPECT_TRUE(QTest::qWaitFor([this] { return ticks > 0; }, 2000));
}

// The counterpart of the test above: assigning the value already set must not start again. About
// 200 ms are left, so the tick falls within 340 ms, while a restart would need 400.
TEST_F(PlatformTimer, SameIntervalKeepsTheCountdown) {
    timer->SetInterval(400);
    Attach();
    QTest::qWait(200);
    ASSERT_EQ(ticks, 0);
    timer->SetInterval(400);
    // A restart would put the tick about 400 ms from here.
    EXPECT_TRUE(HappenedWithin(340, [this] { return ticks > 0; }));
}

// The deferred redraw waits for the pause after the last wheel event, so its tick may come
// neither early nor late. Never early by more than the clocks' rounding in any of a few
// tries; late by no more than a few ms in the best of them and by 15 ms in three of four, so
// that a loaded machine does not fail it (a coarse timer is 25 ms off at 500 ms). An event
// loop of its own waits, since qWaitFor sleeps between its polls.
TEST_F(PlatformTimer, TicksNeitherEarlyNorLate) {
    constexpr int kInterval = 500;
    constexpr qint64 kEarlyNs = 1'000'000, kLateNs = 4'000'000, kVeryLateNs = 15'000'000;
    qint64 bestLateNs = std::numeric_limits<qint64>::max();
    int tries = 0, veryLate = 0;
    // Minus one stands for no tick yet. It is also what remains if the guard ends the wait.
    qint64 tickNs = -1;
    QElapsedTimer clock;
    QEventLoop loop;
    QTimer guard;
    // Ends the event loop after 2500 ms if the timer stays silent, so a missing tick gives a
    // failed check and not a test that hangs.
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer->SetOnTimer([&](TObject*) {
        // Only the first tick of a try is timed, since the timer goes on repeating until it is
        // stopped.
        if (tickNs < 0) tickNs = clock.nsecsElapsed();
        loop.quit();
    });
    // Runs at least 5 tries, and up to 10 as long as the best one is still more than 4 ms late.
    for (; tries < 5 || (tries < 10 && bestLateNs > kLateNs); ++tries) {
        SCOPED_TRACE(testing::Message() << "try " << tries);
        // The timer is still running from the try before, and assigning the same interval would
        // keep that countdown. Passing through 0 stops it, so the assignment below starts a full
        // one.
        timer->SetInterval(0);
        tickNs = -1;
        guard.start(5 * kInterval);
        // The clock starts just before the timer is armed, so the cost of arming counts as
        // lateness and cannot make a tick look early.
        clock.start();
        timer->SetInterval(kInterval);
        loop.exec();
        ASSERT_GE(tickNs, 0) << "no tick";
        const qint64 lateNs = tickNs - qint64{kInterval} * 1'000'000;
        EXPECT_GE(lateNs, -kEarlyNs) << "early by " << -lateNs / 1000 << " us";
        bestLateNs = std::min(bestLateNs, lateNs);
        if (lateNs > kVeryLateNs) ++veryLate;
    }
    EXPECT_LE(bestLateNs, kLateNs) << "late by " << bestLateNs / 1000 << " us at best";
    // Allows one very late tick in 5 tries, as 4 is not above 5, and two in 10, as 8 is not above
    // 10.
    EXPECT_LE(4 * veryLate, tries) << veryLate << " of " << tries << " ticks late by over 15 ms";
}

// ---- Status bar ----

// The columns of the painted bar that hold dark ink, as runs [first, last].
std::vector<std::pair<int, int>> InkRuns(QWidget* w) {
    // Grabbing renders the widget into an image, so the window need not be shown.
    const QImage img = w->grab().toImage();
    std::vector<std::pair<int, int>> runs;
    for (int x = 0; x < img.width(); ++x) {
        bool ink = false;
        // A column counts as soon as one of its pixels has a grey value below 100. Lighter pixels
        // such as the bar's face are passed over.
        for (int y = 0; y < img.height() && !ink; ++y) ink = qGray(img.pixel(x, y)) < 100;
        if (!ink) continue;
        // Up to 5 blank columns are bridged, so the letters and spaces of one text make one run.
        // After a run that ends at 10, ink at 16 extends it and ink at 17 begins a new one.
        if (!runs.empty() && runs.back().second >= x - 6)
            runs.back().second = x;
        else
            runs.push_back({x, x});
    }
    return runs;
}

// Each panel's text is drawn from 3 pixels into the panel; the panels lie side by side
// at their widths, the last one to the end of the bar.
TEST_F(PlatformControls, StatusBarDrawsEachTextInItsPanel) {
    auto* bar = Add<TStatusBar>(form.get(), form.get(), 4, 262, 351, 21);
    bar->AddPanel(200);
    bar->AddPanel(50);
    ASSERT_EQ(bar->PanelCount(), 2);
    bar->SetPanelText(0, "(3, 1)");
    bar->SetPanelText(1, "3");
    // Panel 1 begins at 200, so its text may not start before 203. The limit of 210 leaves a few
    // pixels for the blank edge of the first character.
    auto runs = InkRuns(bar);
    ASSERT_EQ(runs.size(), 2u) << "two texts";
    EXPECT_GE(runs[0].first, 3);
    EXPECT_LT(runs[0].second, 197);
    EXPECT_GE(runs[1].first, 203);
    EXPECT_LT(runs[1].first, 210);

    // 351 / 3 gives 117, which moves the second text along: it now has to start from 117 + 3 =
    // 120.
    bar->SetPanelWidth(0, bar->Width() / 3);
    EXPECT_EQ(bar->Panel(0).Width, 117);
    runs = InkRuns(bar);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_LT(runs[0].second, 114);
    EXPECT_GE(runs[1].first, 120);
    EXPECT_LT(runs[1].first, 127);
    // Kept to compare with the run after the first text is emptied, when the second must be drawn
    // in exactly the same columns.
    const auto value = runs[1];

    bar->SetPanelText(0, "");
    EXPECT_EQ(bar->Panel(0).Text, "");
    EXPECT_EQ(bar->Panel(1).Text, "3");
    runs = InkRuns(bar);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0], value) << "the other panel stays";
}

// Each panel sits in a sunken frame, shadow above and left, light below and right, with
// the bar's face between neighbours, so one can see where the first panel ends.
TEST_F(PlatformControls, StatusBarPanelsAreSunkenFramesWithADivider) {
    auto* bar = Add<TStatusBar>(form.get(), form.get(), 4, 262, 351, 21);
    bar->AddPanel(117);
    bar->AddPanel(50);
    bar->SetPanelText(0, "(3, 1)");
    bar->SetPanelText(1, "3");
    const QImage img = bar->grab().toImage();
    const QRgb face = bar->palette().color(QPalette::Window).rgb();
    // The row at half height crosses the upright frame edges. The searches along it stay within a
    // few pixels of the panel borders, so the texts do not disturb them.
    const int y = bar->Height() / 2, b = bar->Panel(0).Width;
    // A frame pixel is one that differs from the bar's face colour, which leaves the exact shades
    // to the style.
    auto framed = [&](int x) { return img.pixel(x, y) != face; };
    auto lightness = [&](int x) { return QColor(img.pixel(x, y)).lightness(); };
    // Panel 0's right edge, the gap, panel 1's left edge.
    int right0 = b - 1;
    while (right0 > b - 5 && !framed(right0)) --right0;
    int left1 = b;
    while (left1 < b + 3 && !framed(left1)) ++left1;
    // The searches also stop at their limits when they find nothing, so it has to be checked that
    // they ended on a frame pixel.
    ASSERT_TRUE(framed(right0));
    ASSERT_TRUE(framed(left1));
    EXPECT_GE(left1 - right0, 2) << "the bar's face between the panels";
    for (int x = right0 + 1; x < left1; ++x) EXPECT_EQ(img.pixel(x, y), face) << x;
    EXPECT_GT(lightness(right0), lightness(left1)) << "sunken: light right, dark left";
    // Both panels have their frames at the outer ends too, and a plain inside.
    EXPECT_TRUE(framed(0));
    int right1 = bar->Width() - 1;
    while (right1 > bar->Width() - 5 && !framed(right1)) --right1;
    EXPECT_TRUE(framed(right1));
    // Column 157 lies inside the second panel, well past its one-character text, so the plain face
    // must show there.
    EXPECT_EQ(img.pixel(b + 40, y), face);
    // The top edge is the shadow, the bottom edge the light, along each panel.
    for (int x : {20, b + 20}) {
        int top = 0, bottom = bar->Height() - 1;
        while (top < 3 && img.pixel(x, top) == face) ++top;
        while (bottom > bar->Height() - 4 && img.pixel(x, bottom) == face) --bottom;
        EXPECT_LT(QColor(img.pixel(x, top)).lightness(), QColor(img.pixel(x, bottom)).lightness())
            << x;
    }
}

// ---- Speed button ----

class PlatformSpeedButton : public PlatformControls {
  protected:
    void SetUp() override {
        PlatformControls::SetUp();
        button = Add<TSpeedButton>(form.get(), form.get(), 5, 88, 72, 25);
        button->OnClick = [this](TObject* s) {
            EXPECT_EQ(s, button);
            ++clicks;
        };
    }
    TSpeedButton* button = nullptr;
    int clicks = 0;
};

TEST_F(PlatformSpeedButton, ClickFiresOnlyOnReleaseInside) {
    ShowActive();
    const QPoint inside(30, 12);
    QTest::mouseClick(button, Qt::LeftButton, {}, inside);
    EXPECT_EQ(clicks, 1);

    QTest::mousePress(button, Qt::LeftButton, {}, inside);
    // The button is 72 wide, so x = 100 is outside it: a press that is released there must not
    // count as a click.
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(100, 12));
    EXPECT_EQ(clicks, 1);

    QTest::mouseClick(button, Qt::RightButton, {}, inside);
    EXPECT_EQ(clicks, 1);

    // A release outside leaves no press behind for the next click.
    QTest::mouseClick(button, Qt::LeftButton, {}, inside);
    EXPECT_EQ(clicks, 2);

    button->SetEnabled(false);
    QTest::mouseClick(button, Qt::LeftButton, {}, inside);
    EXPECT_EQ(clicks, 2);
}

// The colour in the bottom-left corner of each image is that image's own key: pixels of this
// colour become transparent. The next image's key at (5, 5) must stay opaque, which shows that the
// keys are not mixed up.
TEST_F(PlatformSpeedButton, GlyphImageIsOneStateWithItsKeyColourCleared) {
    // Four 21 x 21 images side by side; each has its own fill and its own key colour in
    // the bottom-left corner, and also carries the next image's key colour.
    const QRgb fills[4] = {0xFF102030, 0xFF405060, 0xFF708090, 0xFFA0B0C0};
    const QRgb keys[4] = {0xFFFF00FF, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00};
    TBitmap glyph;
    glyph.SetSize(84, 21);
    // Image i covers columns 21 * i to 21 * i + 20. Its key is set in the corner and once more in
    // the middle, to show that the clearing is not limited to the corner.
    for (int i = 0; i < 4; ++i) {
        QImage& img = glyph.Image();
        for (int y = 0; y < 21; ++y)
            for (int x = 0; x < 21; ++x) img.setPixel(21 * i + x, y, fills[i]);
        img.setPixel(21 * i, 20, keys[i]);
        img.setPixel(21 * i + 10, 10, keys[i]);
        img.setPixel(21 * i + 5, 5, keys[(i + 1) % 4]);
    }
    button->SetNumGlyphs(4);
    button->SetGlyph(glyph);
    // Painting the source black after the assignment must not show in the button's images.
    glyph.Image().fill(Qt::black);  // the button holds its own copy

    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const QImage g = button->GlyphImage(i);
        ASSERT_EQ(g.size(), QSize(21, 21));
        EXPECT_EQ(qAlpha(g.pixel(0, 20)), 0);
        EXPECT_EQ(qAlpha(g.pixel(10, 10)), 0);
        EXPECT_EQ(g.pixel(5, 5), keys[(i + 1) % 4]);
        EXPECT_EQ(g.pixel(20, 0), fills[i]);
        EXPECT_EQ(g.pixel(20, 20), fills[i]);
    }

    // The count may change after the glyph is set. The strip is then one image of 84 by 21, whose
    // key comes from its own corner at (0, 20).
    button->SetNumGlyphs(1);
    const QImage whole = button->GlyphImage(0);
    ASSERT_EQ(whole.size(), QSize(84, 21));
    EXPECT_EQ(qAlpha(whole.pixel(0, 20)), 0);
    EXPECT_EQ(qAlpha(whole.pixel(10, 10)), 0);
    EXPECT_EQ(whole.pixel(21, 20), keys[1]);  // another image's key is just a colour now
}

// ---- Copies of bitmaps ----

// A copy shares the pixels until either side is drawn on: whatever draws on one, in
// whatever order, the other keeps its picture.
TEST(PlatformBitmapCopy, EachSideKeepsItsPixelsWhateverDrawsOnTheOther) {
    using Draw = std::function<void(TBitmap&)>;
    // Makes a drawing function for a filled rectangle without an outline. It captures rectangle
    // and colour by value, because the function is stored in the table and called later.
    auto gdiRect = [](TRect r, TColor c) {
        return [r, c](TBitmap& b) {
            b.Canvas()->Brush.Color = c;
            b.Canvas()->Brush.Style = TBrushStyle::bsSolid;
            b.Canvas()->Pen.Style = TPenStyle::psClear;
            b.Canvas()->Rectangle(r.Left, r.Top, r.Right, r.Bottom);
        };
    };
    // A redraw's order: the canvas begins, a rectangle over everything, then circles.
    const Draw redraw = [](TBitmap& b) {
        TDirect2DCanvas canvas(b.Canvas(), Rect(0, 0, 20, 10));
        canvas.BeginDraw();
        b.Canvas()->Brush.Color = 0x00FFFF;
        b.Canvas()->Pen.Style = TPenStyle::psClear;
        b.Canvas()->Rectangle(0, 0, 20, 10);
        canvas.Brush.Color = 0xFF0000;
        canvas.FillEllipse(Ellipse(5, 5, 3, 3));
        canvas.EndDraw();
    };
    const Draw circle = [](TBitmap& b) {
        TDirect2DCanvas canvas(b.Canvas(), Rect(0, 0, 20, 10));
        canvas.BeginDraw();
        canvas.Brush.Color = 0xFF0000;
        canvas.FillEllipse(Ellipse(5, 5, 3, 3));
        canvas.EndDraw();
    };
    // Covers the whole bitmap through the device handles instead of a canvas method, so this way
    // of writing pixels has to separate shared ones as well.
    const Draw stretch = [](TBitmap& b) {
        TBitmap from;
        from.SetSize(2, 2);
        from.Image().fill(0xFF123456);
        StretchBlt(b.Canvas()->Handle(), 0, 0, 20, 10, from.Canvas()->Handle(), 0, 0, 2, 2,
                   SRCCOPY);
    };
    // The full rectangles replace every pixel, while the partial one and the circle keep some of
    // the old ones. In those cases the drawn side has to start from the old picture and not from
    // an empty buffer.
    const struct {
        const char* name;
        Draw draw;
    } cases[] = {{"rectangle over all", gdiRect(Rect(0, 0, 20, 10), 0x0000FF)},
                 {"rectangle past all", gdiRect(Rect(-3, -3, 30, 30), 0x0000FF)},
                 {"rectangle in part", gdiRect(Rect(2, 2, 6, 6), 0x0000FF)},
                 {"redraw", redraw},
                 {"circle", circle},
                 {"stretch", stretch}};
    for (const auto& c : cases)
        for (bool onCopy : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (onCopy ? ", on the copy" : ""));
            TBitmap original;
            original.SetSize(20, 10);
            original.Image().fill(0xFF00FF00);
            // One pixel that differs from the plain fill, so that old content that is lost or
            // moved shows up in the comparison.
            original.Image().setPixel(7, 3, 0xFFFFFFFF);
            // A deep copy, so the reference picture cannot change along with the bitmaps under
            // test.
            const QImage before = original.Image().copy();
            TBitmap copy;
            copy.Assign(original);
            TBitmap& drawn = onCopy ? copy : original;
            TBitmap& kept = onCopy ? original : copy;
            // The same drawing on a bitmap of its own, for the pixels it must leave.
            TBitmap alone;
            alone.SetSize(20, 10);
            alone.Image() = before.copy();
            c.draw(drawn);
            c.draw(alone);
            EXPECT_EQ(kept.Image(), before);
            EXPECT_EQ(drawn.Image(), alone.Image());
            // Guards against a drawing that does nothing, which would let the two checks above
            // pass without testing the separation.
            EXPECT_NE(drawn.Image(), before);
        }
}

// Redraw after redraw, each followed by a new copy as the snapshot, the old one let go:
// every copy keeps the picture of its own round, while the buffers are taken in turns.
TEST(PlatformBitmapCopy, RoundsOfFullPaintsAndCopiesKeepEachRoundsPicture) {
    TBitmap picture;
    picture.SetSize(20, 10);
    std::unique_ptr<TBitmap> snapshot;
    std::vector<std::unique_ptr<TBitmap>> kept;
    for (int round = 0; round < 5; ++round) {
        // A colour of its own for each round. Even times 5 no byte overflows, as 0x102030 becomes
        // 0x50A0F0.
        const TColor colour = 0x102030 * TColor(round + 1);
        picture.Canvas()->Brush.Color = colour;
        picture.Canvas()->Brush.Style = TBrushStyle::bsSolid;
        picture.Canvas()->Pen.Style = TPenStyle::psClear;
        picture.Canvas()->Rectangle(0, 0, 20, 10);
        // A white pixel in column 0 to 4 marks the round, written straight into the image after
        // the canvas has drawn.
        picture.Image().setPixel(round, 0, 0xFFFFFFFF);
        auto next = std::make_unique<TBitmap>();
        next->Assign(picture);
        // In rounds 1 and 3 the snapshot of the round before is kept; in the other rounds the
        // assignment below destroys it. That frees some buffers and leaves others in use.
        if (round % 2) kept.push_back(std::move(snapshot));  // some copies outlive their turn
        snapshot = std::move(next);
        EXPECT_EQ(snapshot->Image(), picture.Image());
    }
    for (size_t i = 0; i < kept.size(); ++i) {
        // The kept copies come from rounds 0 and 2, so entry i belongs to round 2 * i.
        const int round = int(2 * i);
        SCOPED_TRACE(round);
        EXPECT_EQ(kept[i]->Image().pixel(round, 0), 0xFFFFFFFFu);
        // The far corner also shows that the fill reached the last column and row. FromRgb32 turns
        // the image's pixel into a TColor for the comparison.
        EXPECT_EQ(FromRgb32(kept[i]->Image().pixel(19, 9)), 0x102030 * TColor(round + 1));
    }
}

// ---- Stretched bitmaps and the track bar's thumb ----

TEST(PlatformStretchDraw, EveryPixelIsASourcePixelAndOnlyTheRectChanges) {
    TBitmap src;
    src.SetSize(2, 1);
    src.Image().setPixel(0, 0, 0xFFFF0000);
    src.Image().setPixel(1, 0, 0xFF0000FF);
    TBitmap dst;
    dst.SetSize(8, 3);
    dst.Image().fill(0xFF00FF00);
    // The target covers columns 1 to 5 and rows 0 to 1, as right and bottom are exclusive. Two
    // source pixels over 5 columns meet at 3.5, in the middle of column 3.
    dst.Canvas()->StretchDraw(Rect(1, 0, 6, 2), src);
    // A reference to the live image, so the check after the second StretchDraw sees its effect.
    const QImage& img = dst.Image();
    const QRgb red = 0xFFFF0000, blue = 0xFF0000FF, green = 0xFF00FF00;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 8; ++x) {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            const QRgb p = img.pixel(x, y);
            if (x < 1 || x >= 6 || y >= 2)
                EXPECT_EQ(p, green);
            else if (x < 3)
                EXPECT_EQ(p, red);
            else if (x > 3)
                EXPECT_EQ(p, blue);
            else  // the seam may fall either way, but blends nothing
                EXPECT_TRUE(p == red || p == blue) << std::hex << p;
        }

    // A bitmap without a size has no pixels to stretch, and drawing it must leave the target as it
    // was.
    TBitmap empty;
    dst.Canvas()->StretchDraw(Rect(0, 0, 8, 3), empty);
    EXPECT_EQ(img.pixel(0, 0), green);
}

// On a horizontal bar the thumb length is the handle's height, not its extent along the groove.
// Two lengths are tried, so a fixed handle size cannot pass.
TEST_F(PlatformControls, ThumbLengthIsTheHandlesExtentAcrossTheGroove) {
    auto* tb = Add<TTrackBar>(form.get(), form.get(), 2, 2, 254, 42);
    for (int length : {15, 25}) {
        SCOPED_TRACE(length);
        tb->SetThumbLength(length);
        // The slider's position is left at its default, since only the size of the handle is
        // checked here and not its place.
        QStyleOptionSlider opt;
        opt.initFrom(tb);
        opt.orientation = Qt::Horizontal;
        opt.minimum = tb->Min();
        opt.maximum = tb->Max();
        opt.tickPosition = QSlider::TicksAbove;
        const QRect handle =
            tb->style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, tb);
        EXPECT_EQ(handle.height(), length);
        EXPECT_LT(handle.width(), length);
    }
}

}  // namespace
