// Drag and drop inside one window, as the colour handlers rely on it: which control gets
// the drag-over, drop and end-of-drag events, in which order, with which coordinates.
#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "platform/dragdrop.h"
#include "platform/extctrls.h"
#include "platform/forms.h"
#include "platform/stdctrls.h"
#include "test_helpers.h"
#include "window_mouse.h"

using namespace vcl;

namespace {

// Wraps the global helper of the same name and gives the new control a name, because the log
// entries are built from names. The call needs its leading `::`, since inside this namespace the
// local template would hide the other one.
template <class C>
C* Add(TForm* owner, TWinControl* parent, const char* name, int l, int t, int w, int h) {
    C* c = ::Add<C>(owner, parent, l, t, w, h);
    c->Name = name;
    return c;
}

// A panel with two overlapping shapes, a label over the second, a shape that refuses
// drags and one without any drag handler.
class DragTest : public ::testing::Test {
  protected:
    // Builds the scene in an order that matters, since a control created later lies in front. In
    // panel coordinates a covers 10 to 50, b 30 to 70, and the label 60 to 90 across by 60 to 80
    // down. So a and b share the square 30 to 50, and the label hides only b's last 10 pixels at
    // the lower right.
    void SetUp() override {
        form = std::make_unique<TForm>(nullptr);
        form->SetBounds(0, 0, 400, 300);
        panel = Add<TPanel>(form.get(), form.get(), "panel", 10, 10, 300, 200);
        a = Add<TShape>(form.get(), panel, "a", 10, 10, 40, 40);
        b = Add<TShape>(form.get(), panel, "b", 30, 30, 40, 40);  // over a's corner
        label = Add<TLabel>(form.get(), panel, "label", 60, 60, 30, 20);
        refuses = Add<TShape>(form.get(), panel, "refuses", 150, 10, 40, 40);
        plain = Add<TShape>(form.get(), panel, "plain", 200, 10, 40, 40);
        // plain is left out on purpose: the tests need one control that has no drag-over handler
        // at all.
        for (TControl* c : {static_cast<TControl*>(panel), static_cast<TControl*>(a),
                            static_cast<TControl*>(b), static_cast<TControl*>(label)})
            Accepting(c);
        // Logs under "over", a prefix that Outcome() drops, so these entries show up only where a
        // test compares the whole log.
        refuses->OnDragOver = [this](TObject* s, TObject*, int, int, TDragState, bool& accept) {
            log.push_back("over " + Name(s));
            accept = false;
        };
        // Only these three start a drag on a mere press. The panel and the label accept drags but
        // get no drop handler, so a release over them logs the end event alone.
        for (TShape* s : {a, b, refuses}) {
            s->DragMode = TDragMode::dmAutomatic;
            s->OnDragDrop = [this](TObject* s, TObject* src, int x, int y) {
                log.push_back("drop " + Name(s) + " from " + Name(src) + " at " +
                              std::to_string(x) + "," + std::to_string(y));
            };
            // The second argument is the control that took the drop, or null when there was none,
            // which Name() turns into "none".
            s->OnEndDrag = [this](TObject* s, TObject* target, int, int) {
                log.push_back("end " + Name(s) + " on " + Name(target));
            };
        }
        form->ShowForm();
        form->activateWindow();
        // The tests send real window events, among them an Escape key press, so the window has to
        // be active first. If this fails, gtest skips the test body.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        mouse.window = form.get();
    }
    // Ends a drag that a failed test left running while the fixture is still whole. Members are
    // destroyed in reverse order, so log goes before form, and an end event arriving that late
    // would write into a destroyed vector.
    void TearDown() override { CancelDrag(); }

    // Installs a handler that accepts by leaving the flag as it came in, and checks that it came
    // in true. Plain moves are not logged, so the expected logs do not depend on how many move
    // events a drag produces. It replaces any earlier handler, which lets a test put the normal
    // one back.
    void Accepting(TControl* c) {
        c->OnDragOver = [this](TObject* s, TObject*, int, int, TDragState st, bool& accept) {
            EXPECT_TRUE(accept) << "a handler starts out accepting";
            if (st != TDragState::dsDragMove)
                log.push_back((st == TDragState::dsDragEnter ? "enter " : "leave ") + Name(s));
        };
    }
    static std::string Name(TObject* o) { return o ? o->Name.toStdString() : "none"; }
    // The drop and end events only, in order.
    std::vector<std::string> Outcome() const {
        std::vector<std::string> out;
        // The prefix "end" does not match "enter", which differs in its third letter, so the enter
        // entries stay out.
        for (const std::string& e : log)
            if (e.starts_with("drop") || e.starts_with("end")) out.push_back(e);
        return out;
    }
    // Takes a point relative to the control and gives the position the mouse helper works with.
    // The point may lie outside the control, as in the case that reaches the form past the panel's
    // edge.
    QPoint In(TControl* c, int x, int y) const { return mouse.At(c->Widget(), QPoint(x, y)); }

    std::unique_ptr<TForm> form;
    // Plain pointers into the form's controls, set in SetUp() and valid only while form lives.
    TPanel* panel;
    TShape *a, *b, *refuses, *plain;
    TLabel* label;
    // Has no window until the end of SetUp(), when the form has been shown and is active.
    WindowMouse mouse{nullptr};
    std::vector<std::string> log;
};

// An automatic control starts its drag on the press, with no movement needed, so a click runs the
// full sequence with a as both source and target. The leave event comes before the drop.
TEST_F(DragTest, APlainClickIsADropOnTheControlItself) {
    mouse.Click(In(a, 5, 6));
    EXPECT_EQ(log, (std::vector<std::string>{"enter a", "leave a", "drop a from a at 5,6",
                                             "end a on a"}));
    EXPECT_FALSE(a->Dragging());
}

TEST_F(DragTest, DropsInTheTargetsCoordinatesThenEndsOnTheSource) {
    mouse.Press(In(a, 5, 5));
    EXPECT_TRUE(a->Dragging());
    EXPECT_EQ(DragSource(), a);
    mouse.Move(In(panel, 100, 150));
    // The point 20,25 in b is 50,55 in the panel, left of and above the label at 60,60, so b is
    // frontmost there.
    mouse.Move(In(b, 20, 25));
    EXPECT_TRUE(Outcome().empty()) << "nothing drops before the release";
    mouse.Release(In(b, 20, 25));
    // The whole log is compared to pin the order: the old target is left before the new one is
    // entered, the target is left before it gets the drop, and the source hears of the end last.
    EXPECT_EQ(log, (std::vector<std::string>{"enter a", "leave a", "enter panel", "leave panel",
                                             "enter b", "leave b", "drop b from a at 20,25",
                                             "end a on b"}));
}

struct TopCase {
    const char* what;
    int x, y;  // in the panel
    // What Outcome() must return. Drop coordinates are the panel point less the target's corner:
    // 45,45 over b, whose corner is 30,30, gives 15,15.
    std::vector<std::string> outcome;
};

TEST_F(DragTest, TheFrontmostControlUnderThePointerTakesTheDrop) {
    // b was created after a, so it lies in front where they overlap, and the label in
    // front of b. The label and the panel accept but have no drop handler.
    const TopCase cases[] = {
        {"a alone", 15, 15, {"drop a from a at 5,5", "end a on a"}},
        {"a and b overlap", 45, 45, {"drop b from a at 15,15", "end a on b"}},
        {"label over b", 65, 65, {"end a on label"}},
        {"panel between", 120, 150, {"end a on panel"}},
        {"panel's bevel", 0, 0, {"end a on panel"}},
        {"refusing shape", 160, 20, {"end a on none"}},
        {"shape without handlers", 210, 20, {"end a on none"}},
        {"the form around the panel", 320, 250, {"end a on none"}},
    };
    for (const TopCase& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        // The start, 12,12 in the panel, lies in a and clear of b, so a is the source in every
        // row.
        mouse.Drag(In(a, 2, 2), In(panel, c.x, c.y));
        EXPECT_EQ(Outcome(), c.outcome);
        EXPECT_EQ(DragSource(), nullptr);
    }
}

TEST_F(DragTest, TheCursorTellsWhetherTheControlUnderItAccepts) {
    // The drag shows its cursor as the application's override cursor. With none set the pointer is
    // null, and the arrow stands for that case.
    auto shape = [] {
        const QCursor* c = QGuiApplication::overrideCursor();
        return c ? c->shape() : Qt::ArrowCursor;
    };
    mouse.Press(In(a, 5, 5));
    EXPECT_EQ(shape(), Qt::DragMoveCursor);
    mouse.Move(In(refuses, 5, 5));
    EXPECT_EQ(shape(), Qt::ForbiddenCursor);
    // Having no drag-over handler counts as a refusal, just like a handler that clears the flag.
    mouse.Move(In(plain, 5, 5));
    EXPECT_EQ(shape(), Qt::ForbiddenCursor);
    mouse.Move(In(b, 5, 5));
    EXPECT_EQ(shape(), Qt::DragMoveCursor);
    mouse.Release(In(b, 5, 5));
    // The override must be gone after the drop, or the drag cursor would stay on over the whole
    // application.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// What takes a drop at the label's spot over b, and inside b beside it, as the label and
// b are enabled or not, shown or not.
struct SeenCase {
    const char* what;
    bool labelEnabled, labelVisible, bEnabled;
    // Outcomes for releases at 65,65, inside the label, and at 55,55, in b but outside the label.
    // Both points lie beyond a, which ends at 50, so with b disabled the panel is next beneath.
    std::vector<std::string> onLabel, besideLabel;
};

TEST_F(DragTest, HiddenAndDisabledControlsAreSeenThrough) {
    const SeenCase cases[] = {
        {"all enabled",
         true,
         true,
         true,
         {"end a on label"},
         {"drop b from a at 25,25", "end a on b"}},
        {"label disabled",
         false,
         true,
         true,
         {"drop b from a at 35,35", "end a on b"},
         {"drop b from a at 25,25", "end a on b"}},
        {"label hidden",
         true,
         false,
         true,
         {"drop b from a at 35,35", "end a on b"},
         {"drop b from a at 25,25", "end a on b"}},
        // a lies beneath b's corner, the panel beneath the rest
        {"label and b disabled", false, true, false, {"end a on panel"}, {"end a on panel"}},
        {"b disabled", true, true, false, {"end a on label"}, {"end a on panel"}},
    };
    for (const SeenCase& c : cases) {
        SCOPED_TRACE(c.what);
        // All three states are set for each row, so nothing carries over from the row before.
        label->SetEnabled(c.labelEnabled);
        label->SetVisible(c.labelVisible);
        b->SetEnabled(c.bEnabled);
        log.clear();
        mouse.Drag(In(a, 2, 2), In(panel, 65, 65));
        EXPECT_EQ(Outcome(), c.onLabel);
        log.clear();
        mouse.Drag(In(a, 2, 2), In(panel, 55, 55));
        EXPECT_EQ(Outcome(), c.besideLabel);
    }
    // Where b covers a's corner, a disabled b lets a take the drop.
    log.clear();
    // Relies on the last row having left b disabled. The point 45,45 less a's corner at 10,10
    // gives the 35,35 expected below.
    mouse.Drag(In(a, 2, 2), In(panel, 45, 45));
    EXPECT_EQ(Outcome(), (std::vector<std::string>{"drop a from a at 35,35", "end a on a"}));
}

TEST_F(DragTest, EndsWithoutATargetOutsideTheWindowOnEscapeAndOnAnotherButton) {
    const std::vector<std::string> none{"end a on none"};
    mouse.Press(In(a, 5, 5));
    // A position in window coordinates, 30 pixels left of the window's edge.
    mouse.Move(QPoint(-30, 40));
    mouse.Release(QPoint(-30, 40));
    EXPECT_EQ(Outcome(), none) << "released outside the window";

    log.clear();
    mouse.Press(In(a, 5, 5));
    mouse.Move(In(b, 5, 5));
    QTest::keyClick(form->windowHandle(), Qt::Key_Escape);
    EXPECT_EQ(Outcome(), none) << "Escape";
    EXPECT_FALSE(a->Dragging());
    // The left button is still down after Escape. Its release must add neither a drop nor a second
    // end event, so the outcome stays at one entry.
    mouse.Release(In(b, 5, 5));
    EXPECT_EQ(Outcome(), none) << "the release after Escape drops nothing";

    log.clear();
    mouse.Press(In(a, 5, 5));
    mouse.Move(In(b, 5, 5));
    // The second button goes down while the left one is held. That alone ends the drag, and the
    // two releases that follow must add nothing.
    mouse.Press(In(b, 5, 5), Qt::RightButton);
    EXPECT_EQ(Outcome(), none) << "a right-button press";
    mouse.Release(In(b, 5, 5), Qt::RightButton);
    mouse.Release(In(b, 5, 5));
    EXPECT_EQ(Outcome(), none);

    log.clear();
    mouse.Drag(In(a, 5, 5), In(b, 5, 5));
    EXPECT_EQ(Outcome(), (std::vector<std::string>{"drop b from a at 5,5", "end a on b"}))
        << "the next drag works as usual";
}

TEST_F(DragTest, AnotherWindowTakingOverCancelsTheDrag) {
    mouse.Press(In(a, 5, 5));
    mouse.Move(In(b, 5, 5));
    QWidget other;
    other.show();
    other.activateWindow();
    // No button is released here: the drag has to end through the change of active window, which
    // is handled while this waits.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_EQ(Outcome(), (std::vector<std::string>{"end a on none"}));
    EXPECT_EQ(DragSource(), nullptr);
}

TEST_F(DragTest, ControlsSeeNoMouseEventsWhileADragRuns) {
    int moves = 0, presses = 0;
    auto* image = Add<TImage>(form.get(), panel, "image", 100, 100, 40, 40);
    image->OnMouseMove = [&](TObject*, TShiftState, int, int) { ++moves; };
    // Made manual so that a press on it would reach its handler instead of starting a drag. A
    // count of zero then shows that the running drag kept the press away.
    refuses->DragMode = TDragMode::dmManual;
    refuses->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++presses; };
    mouse.Press(In(a, 5, 5));
    mouse.Move(In(image, 5, 5));
    mouse.Move(In(image, 9, 9));
    mouse.Press(In(refuses, 5, 5), Qt::RightButton);  // ends the drag, reaches no control
    EXPECT_EQ(moves, 0);
    EXPECT_EQ(presses, 0);
    mouse.Release(In(refuses, 5, 5), Qt::RightButton);
    mouse.Release(In(refuses, 5, 5));
    // Both buttons are up by now, so this is an ordinary move, and the only one the image may
    // count.
    mouse.Move(In(image, 6, 6));
    EXPECT_EQ(moves, 1) << "after the drag the control sees moves again";
}

TEST_F(DragTest, ManualControlsStartFromTheirPressHandler) {
    // A press on a manual control reaches its handler and starts no drag by itself.
    int presses = 0;
    plain->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++presses; };
    mouse.Click(In(plain, 5, 5));
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(log.empty());

    // Set only after the first click, because SetUp() gives plain no end handler. Without it the
    // drags below would log no end for their source.
    plain->OnEndDrag = [this](TObject*, TObject* target, int, int) {
        log.push_back("end plain on " + Name(target));
    };
    plain->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) {
        plain->BeginDrag(true, -1);
    };
    mouse.Drag(In(plain, 5, 5), In(b, 5, 5));
    EXPECT_EQ(Outcome(), (std::vector<std::string>{"drop b from plain at 5,5", "end plain on b"}));

    // Not immediate: a release before the pointer moved past the threshold drops nothing.
    log.clear();
    // The pointer goes from 5,5 to 10,10, which is 5 pixels each way and short of the threshold of
    // 10. The whole log is compared, so an enter event would fail the test too; the end event
    // still comes, without a target. The later drag to b covers far more than 10 pixels and drops
    // as usual.
    plain->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) {
        plain->BeginDrag(false, 10);
    };
    mouse.Press(In(plain, 5, 5));
    mouse.Move(In(plain, 10, 10));
    mouse.Release(In(plain, 10, 10));
    EXPECT_EQ(log, (std::vector<std::string>{"end plain on none"}));
    log.clear();
    mouse.Drag(In(plain, 5, 5), In(b, 5, 5));
    EXPECT_EQ(Outcome(), (std::vector<std::string>{"drop b from plain at 5,5", "end plain on b"}));
}

TEST_F(DragTest, HandlersMayEndTheDragOrStartAnother) {
    // Cancelling from inside a drag-over handler, and a new drag from an end handler.
    b->OnDragOver = [](TObject*, TObject*, int, int, TDragState, bool&) { CancelDrag(); };
    mouse.Press(In(a, 5, 5));
    mouse.Move(In(b, 5, 5));
    EXPECT_EQ(Outcome(), (std::vector<std::string>{"end a on none"}));
    // Brings the left button up again before the next click; the drag is already over.
    mouse.Release(In(b, 5, 5));

    Accepting(b);
    log.clear();
    bool restarted = false;
    // Runs while a's drag is being closed. The drag it starts on b must survive that closing, so b
    // has to be dragging still once the click returns, with no button held. The flag limits this
    // to one restart.
    a->OnEndDrag = [&](TObject*, TObject*, int, int) {
        if (!restarted) b->BeginDrag(true);
        restarted = true;
    };
    mouse.Click(In(a, 5, 5));
    EXPECT_TRUE(b->Dragging());
    // Ends b's drag inside the test body; b still has the end handler from SetUp(), which only
    // logs.
    CancelDrag();
    EXPECT_FALSE(b->Dragging());
}

// ---- Key messages ----

struct KeyCase {
    Qt::Key key;
    // The character code the message must carry; 0 for F5, whose messages still arrive.
    uint16_t code;
};

// Keys are sent to the window, so the focus decides who receives them. The first half gives the
// focus to the form and expects one down and one up message per key; the second gives it to the
// edit box and expects none.
TEST(KeyMessages, ReachTheFormOnlyWhileItHasTheFocusWithTheVirtualKeyCode) {
    TForm form(nullptr);
    form.SetBounds(0, 0, 200, 100);
    auto* edit = Add<TEdit>(&form, &form, "edit", 10, 10, 80, 24);
    std::vector<std::pair<uint32_t, uint16_t>> seen;
    std::vector<int32_t> data;
    // One handler serves both messages, and the recorded Msg tells them apart.
    for (uint32_t msg : {WM_KEYDOWN, WM_KEYUP})
        form.SetMessageHandler(msg, [&](TWMKey& m) {
            seen.emplace_back(m.Msg, m.CharCode);
            data.push_back(m.KeyData);
        });
    form.ShowForm();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.hasFocus(); }, 2000));

    // Letters and digits carry their ASCII value, 65 for A and 55 for 7.
    const KeyCase cases[] = {{Qt::Key_Control, 17},
                             {Qt::Key_Shift, 16},
                             {Qt::Key_A, 65},
                             {Qt::Key_7, 55},
                             {Qt::Key_F5, 0}};
    for (const KeyCase& c : cases) {
        seen.clear();
        QTest::keyPress(form.windowHandle(), c.key);
        QTest::keyRelease(form.windowHandle(), c.key);
        EXPECT_EQ(seen, (std::vector<std::pair<uint32_t, uint16_t>>{{WM_KEYDOWN, c.code},
                                                                    {WM_KEYUP, c.code}}))
            << "key " << c.key;
    }
    // Unlike seen, data is not cleared between keys, so its last two entries are the press and
    // release of F5. A press carries a repeat count of 1. A release also sets the two top bits,
    // for a key that was down and is now going up, which makes the signed field negative and needs
    // the cast.
    EXPECT_EQ(data.end()[-2], 1);
    EXPECT_EQ(static_cast<uint32_t>(data.back()), 0xC0000001u);

    edit->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return edit->hasFocus(); }, 2000));
    // Drops what the first half recorded, so that the final check covers only keys sent while the
    // edit box has the focus.
    seen.clear();
    QTest::keyPress(form.windowHandle(), Qt::Key_Control);
    QTest::keyRelease(form.windowHandle(), Qt::Key_Control);
    QTest::keyClick(form.windowHandle(), Qt::Key_F5);  // unused by the box, travels up
    EXPECT_TRUE(seen.empty()) << "keys of a focused control are not the form's messages";
}

}  // namespace
