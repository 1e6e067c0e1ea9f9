// Long random sequences of user actions on the shown window, with the state checked after
// every action. The sequence follows from a seed, so a failure reproduces:
//   LODRA_RANDOM_SEED    the seed of the first sequence
//   LODRA_RANDOM_ACTIONS how many actions each runs
//   LODRA_RANDOM_SECONDS stop early after this long, saying so (unset or 0: run them all)
// The build sets how many sequences there are and the defaults of the first two; the
// sanitizer build runs more and longer sequences than the normal one, on seeds of its own.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMimeData>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QRegularExpression>
#include <QTest>
#include <QWheelEvent>
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "binomials.h"
#include "cells.h"
#include "form_fixture.h"
#include "platform/clipbrd.h"
#include "platform/dispatch.h"
#include "platform/dragdrop.h"
#include "platform/system_calls.h"
#include "test_helpers.h"
#include "window_mouse.h"

namespace {

using lodra::kMaxLines;

#ifndef LODRA_RANDOM_SEQUENCES
// The number of test instances. Instance i adds i to the base seed, so with the defaults 4 and 1
// the runs use the seeds 1, 2, 3 and 4.
#define LODRA_RANDOM_SEQUENCES 4
#endif
#ifndef LODRA_RANDOM_DEFAULT_SEED
#define LODRA_RANDOM_DEFAULT_SEED 1
#endif
#ifndef LODRA_RANDOM_DEFAULT_ACTIONS
#define LODRA_RANDOM_DEFAULT_ACTIONS 600
#endif
// A run this long reaches every kind of action the user has; a shorter one, as for a
// reproduction, need not.
constexpr uint64_t kActionsForEveryKind = 600;

// Reads a decimal number from the environment. An unset or empty variable gives the fallback, but
// text that does not start as a number gives 0, not the fallback: "abc" as the action count runs
// no actions at all.
uint64_t EnvNumber(const char* name, uint64_t fallback) {
    const char* v = std::getenv(name);
    if (!v || !*v) return fallback;
    return std::strtoull(v, nullptr, 10);
}

// Row counts as users type them, or paste them.
const std::vector<QString>& HostileTexts() {
    static const std::vector<QString> texts = {
        "",
        " ",
        "   ",
        "+",
        "-",
        "+-3",
        "--3",
        "1.5",
        "0.5",
        "12,5",
        "1e3",
        "0x1F",
        "0X200",
        "0x",
        "$ff",
        "$",
        "-$10",
        QString::fromUtf8("１２"),  // full-width digits
        QString::fromUtf8("٣"),     // an Arabic-Indic three
        QString::fromUtf8("12\u00a0"),
        "2147483647",
        "2147483648",
        "-2147483648",
        "-2147483649",
        "4294967302",
        "99999999999999999999",
        QString(5000, QChar('9')),
        QString(3000, QChar(' ')) + "7",
        " 12",
        "12 ",
        "\t5",
        "0",
        "1",
        "512",
        "513",
        "-5",
        "007",
        "abc",
        QString::fromUtf8("😀"),
        QString(1, QChar(0xD800)),  // half a surrogate pair
    };
    return texts;
}

// The fixture holds three parts that work together: wrappers around the form's handlers that note
// what ran, actions that draw their choices from rng and return a line describing themselves, and
// Check, which compares the form with the notes. The first word of an action's description is also
// its kind, which the test counts at the end, so rewording one means changing the list there too.
class RandomUseTest : public FormTest {
  protected:
    void SetUp() override {
        FormTest::SetUp();
        QGuiApplication::clipboard()->clear();
        form = MakeActiveForm();
        elsewhere.resize(60, 40);
        mouse.window = form.get();
        // The start-up tick runs as it does in the program.
        form->Timer1->SetEnabled(true);
        // The colours that may turn up in ModeColor: white and the brushes of the 24 shapes, taken
        // before the first action. Check fails on a slot with another colour, so a new source of
        // colours has to be added here.
        palette.insert(0x00FFFFFF);
        for (int i = 1; i <= 24; ++i) palette.insert(Shape(i)->Brush().Color);
        // Comes last, because the wrappers keep a copy of the handler they find in each slot; a
        // handler assigned afterwards would replace the wrapper and its notes.
        Hook();
    }

    void TearDown() override {
        // The drag is ended and Ctrl released while the form still exists, since the key event
        // goes to the form's own window handle. The events left over after the form is gone are
        // handled before the base fixture shuts down.
        vcl::CancelDrag();
        QTest::keyRelease(form->windowHandle(), Qt::Key_Control);
        form.reset();
        QCoreApplication::processEvents();
        FormTest::TearDown();
    }

    // Gives null when the component found is not a TShape. The callers use the result unchecked,
    // so Shape1 to Shape24 must exist on the form.
    vcl::TShape* Shape(int i) const {
        return dynamic_cast<vcl::TShape*>(form->FindComponent("Shape" + QString::number(i)));
    }

    // Follows which handlers ran: the row-count controls show LineNo unless a pinch step
    // changed it since the last handler that writes all three.
    void Hook() {
        // Replaces a handler by one that runs the old handler and then the note. The old one is
        // copied into the closure before the slot is overwritten, so it does not call itself. If
        // it throws, the note is not made.
        auto after = [](vcl::TNotifyEvent& slot, std::function<void()> then) {
            slot = [inner = slot, then](vcl::TObject* s) {
                inner(s);
                then();
            };
        };
        const auto synced = [this] { mirrored = true; };
        after(form->TrackBar1->OnChange, synced);
        after(form->btninit->OnClick, synced);
        after(form->Edit1->OnExit, synced);  // not reached when the text is no integer
        // A click that leaves LineNo as it was, as at the end of the range, is no proof that the
        // controls were written, so mirrored then keeps its value.
        for (vcl::TSpeedButton* b : {form->btnUp, form->btnDwn})
            b->OnClick = [this, inner = b->OnClick](vcl::TObject* s) {
                const int before = form->LineNo;
                inner(s);
                if (form->LineNo != before) mirrored = true;
            };
        form->Edit1->OnKeyPress = [this, inner = form->Edit1->OnKeyPress](vcl::TObject* s,
                                                                          char16_t& key) {
            // Read before the handler runs, because the key is passed by reference and the handler
            // may change it.
            const bool enter = key == 13;
            inner(s, key);
            if (enter) mirrored = true;
        };
        form->OnMouseWheel = [this, inner = form->OnMouseWheel](vcl::TObject* s,
                                                                vcl::TShiftState sh, int d,
                                                                vcl::TPoint p, bool& h) {
            mirrored = true;  // also when the handler fails: it writes the controls first
            inner(s, sh, d, p, h);
        };
        // A click that lands on the button (it may lie outside a small window).
        form->BtnCopy->OnClick = [this, inner = form->BtnCopy->OnClick](vcl::TObject* s) {
            inner(s);
            // Noted here and not in Copy, so that a click which misses the button asks for
            // nothing: 1 stands for a bitmap, 2 for a metafile, and 0 for no copy to check. The
            // size is taken at once, while the picture is still the one that was copied.
            copyWanted = copyShift ? 2 : 1;
            copiedSize = copyShift ? QSize(4 * form->wx, 4 * form->wy)
                                   : form->PImage->Picture()->Image().size();
        };
        // What the readout saw when it last ran.
        form->PImage->OnMouseMove = [this, inner = form->PImage->OnMouseMove](
                                        vcl::TObject* s, vcl::TShiftState sh, int x, int y) {
            // The position and both row counts are stored before the handler runs, so they are the
            // values it works with. CheckReadout uses them right after it and clears hoverFresh;
            // only the first failure is kept, and Check reports it.
            hover = QPoint(x, y);
            hoverFresh = true;
            hoverRows = form->LineNo;
            hoverBuilt = form->Blineno;
            inner(s, sh, x, y);
            // Against the tables as they are now: later in the same action they may change.
            if (const auto r = CheckReadout(); !r && readoutFailure.empty())
                readoutFailure = r.message();
        };
        form->PImage->OnGesture = [this, inner = form->PImage->OnGesture](
                                      vcl::TComponent* s, const vcl::TGestureEventInfo& e,
                                      bool& h) {
            inner(s, e, h);
            // A record without distance, of another gesture, or with just the begin flag leaves
            // the controls as they were, so mirrored stays too.
            if (e.Distance == 0 || e.GestureID != vcl::igiZoom || e.Flags == vcl::gfBegin) return;
            // A step with no flags may change LineNo without writing the controls, so the
            // comparison in Check is suspended; a record with flags counts as writing them. For
            // example, a zoom with distance 5 and flags 0 clears mirrored, and the same zoom with
            // an end flag sets it again.
            mirrored = e.Flags != 0;
        };
    }

    // ---- Actions ----

    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    // The random choices of the actions come from the one generator, in the order they are drawn.
    // Adding, removing or moving a draw therefore changes what an existing seed does from that
    // point on.
    bool Chance(double p) { return std::bernoulli_distribution(p)(rng); }
    template <class T>
    const T& Pick(const std::vector<T>& v) {
        // The list must not be empty: the upper bound would be -1, below the lower one, which the
        // distribution does not allow.
        return v[static_cast<size_t>(Int(0, static_cast<int>(v.size()) - 1))];
    }

    QPoint ImagePoint() {
        // An image without width or height is treated as one pixel, giving 0 for that coordinate,
        // because a range from 0 to -1 would be invalid.
        const int w = std::max(form->PImage->Width(), 1), h = std::max(form->PImage->Height(), 1);
        return QPoint(Int(0, w - 1), Int(0, h - 1));
    }

    // A point of the window over one of its controls, or outside the window.
    QPoint Spot(std::string& what) {
        // Ten equal chances, two of them for the image; 9 falls to the default, a point outside
        // the window. The name goes back through the parameter for the action's description.
        const int kind = Int(0, 9);
        auto centre = [&](vcl::TControl* c, const char* name) {
            what = name;
            return mouse.Centre(c->Widget());
        };
        switch (kind) {
            case 0: {
                const int i = Int(1, 24);
                what = "Shape" + std::to_string(i);
                return mouse.Centre(Shape(i));
            }
            case 1: {
                const int i = Int(0, 9);
                what = "circle" + std::to_string(i);
                return mouse.Centre(form->colorImg[i]);
            }
            case 2:
                return centre(form->rect1, "rect1");
            case 3:
            case 4: {
                const QPoint p = ImagePoint();
                what = "PImage(" + std::to_string(p.x()) + "," + std::to_string(p.y()) + ")";
                return mouse.At(form->PImage, p);
            }
            case 5:
                return centre(form->Panel3, "Panel3");
            case 6: {
                const int i = Int(0, 9);
                // The ten labels are named from Label4 on in the description: index 0 is Label4
                // and index 9 is Label13.
                what = "Label" + std::to_string(i + 4);
                return mouse.Centre(form->Modelbl[i]);
            }
            case 7:
                return centre(form->Sbar, "Sbar");
            case 8:
                return centre(form->Edit1, "Edit1");
            default: {
                // The point may lie within the window's width, but its height is at least one
                // pixel above the top edge or below the bottom one, so it is outside either way.
                const QPoint p(Int(-300, form->width() + 300),
                               Chance(0.5) ? -Int(1, 200) : form->height() + Int(1, 200));
                what = "outside(" + std::to_string(p.x()) + "," + std::to_string(p.y()) + ")";
                return p;
            }
        }
    }

    std::string Resize() {
        // Twenty equal chances: 7 to 19, or 65 in 100, give an ordinary size, while the others try
        // no area, a single pixel, tiny, very large and very narrow or flat windows.
        int w, h;
        // A very large window makes every redraw slow, so it comes seldom.
        switch (Int(0, 19)) {
            case 0:
                w = h = 0;
                break;
            case 1:
                w = h = 1;
                break;
            case 2:
            case 6:
                w = Int(1, 60), h = Int(1, 60);
                break;
            case 3:
                w = Int(2000, 3840), h = Int(1500, 2160);
                break;
            case 4:
                w = Int(1, 5000), h = Int(1, 20);
                break;
            case 5:
                w = Int(1, 20), h = Int(1, 4000);
                break;
            default:
                w = Int(200, 1400), h = Int(150, 1000);
                break;
        }
        // The qualified call goes to QWidget's own resize, whatever the form class declares under
        // that name.
        form->QWidget::resize(w, h);
        QCoreApplication::processEvents();
        return "resize " + std::to_string(w) + "x" + std::to_string(h);
    }

    std::string Wheel() {
        // The extremes are those of a signed 16-bit number. Half of the events take a listed
        // value, so that the limits and the single steps are hit far more often than an even draw
        // over 65536 values would do.
        static const std::vector<int> deltas = {-32768, 32767, 1, -1, 120, -120, 4000, -4000, 2000};
        const int delta = Chance(0.5) ? Pick(deltas) : Int(-32768, 32767);
        QWidget* targets[] = {form->PImage, form->ComboBox1, form->TrackBar1, form->Edit1,
                              form->Panel3, form.get(),      form->Sbar};
        QWidget* target = targets[Int(0, 6)];
        SendWheel(target, QPoint(0, delta));
        return "wheel " + std::to_string(delta) + " over " + target->objectName().toStdString();
    }

    // One event of a pinch: a touchpad event in any order, or the handler's record with
    // any flags and distance. A pinch goes on for a few actions, others mixed in.
    std::string Pinch() {
        // A new pinch gets 1 to 8 events, counted down here. While some are left, Action prefers
        // to come back to this method, so that a pinch is mostly continuous but can be
        // interrupted.
        if (pinchLeft == 0) pinchLeft = Int(1, 8);
        --pinchLeft;
        if (Chance(0.5)) {
            // Zoom is listed twice to come up in two of five draws. Begin and end are drawn like
            // the others, so an end without a begin, or a second begin, does occur.
            static const std::vector<Qt::NativeGestureType> types = {
                Qt::BeginNativeGesture, Qt::ZoomNativeGesture, Qt::ZoomNativeGesture,
                Qt::EndNativeGesture, Qt::RotateNativeGesture};
            static const std::vector<double> values = {-1.0, -2.0, -0.5, 0.0,   0.25,
                                                       1.0,  9.0,  1e6,  1e300, -1e300};
            const Qt::NativeGestureType type = Pick(types);
            const double value =
                Chance(0.5) ? Pick(values) : std::uniform_real_distribution<>(-1.5, 3.0)(rng);
            const QPointF at = ImagePoint();
            QNativeGestureEvent e(type, QPointingDevice::primaryPointingDevice(), 2, at, at,
                                  form->PImage->mapToGlobal(at), value, QPointF());
            QApplication::sendEvent(form->PImage, &e);
            return "touchpad " + std::to_string(static_cast<int>(type)) + " " +
                   std::to_string(value);
        }
        // Half of the distances come from this list, with zero, the limits of int and values near
        // them in sign, to reach overflow and division cases an ordinary pinch would hardly meet.
        static const std::vector<int> distances = {0,  -1,  -100,   1,       5,
                                                   10, 200, 100000, INT_MAX, INT_MIN};
        vcl::TGestureEventInfo info;
        info.GestureID = Chance(0.9) ? vcl::igiZoom : Int(256, 262);
        info.Flags = static_cast<unsigned>(Chance(0.5) ? 0 : Int(0, 7));
        info.Distance = Chance(0.5) ? Pick(distances) : Int(-1000, 2000);
        bool handled = false;
        // Calls the handler in the slot without a Qt event. The slot holds the wrapper from Hook,
        // so mirrored follows these records just as it follows the touchpad events.
        vcl::Dispatch(form->PImage->OnGesture, form->PImage, info, handled);
        return "gesture " + std::to_string(info.GestureID) + " flags " +
               std::to_string(info.Flags) + " distance " + std::to_string(info.Distance);
    }

    std::string Drag() {
        std::string from, to;
        const QPoint a = Spot(from), b = Spot(to);
        const bool ctrl = Chance(0.3);
        // Six equal chances: 0 ends the drag by Escape, 1 by the right button, and 2 to 5 by an
        // ordinary release.
        const int ending = Int(0, 5);
        if (ctrl) QTest::keyPress(form->windowHandle(), Qt::Key_Control);
        mouse.Press(a);
        // Divides the way into n equal moves, the last of them exactly on b: from (0,0) to
        // (100,40) with n = 4 the first move goes to (25,10). With n = 0 there is no move, so the
        // button is released at b without the window having seen the way there.
        for (int i = 1, n = Int(0, 4); i <= n; ++i) mouse.Move(a + (b - a) * i / n);
        std::string how = "released";
        if (Chance(0.1)) how = Wheel() + " on the way, " + how;
        if (ending == 0) {
            QTest::keyClick(form->windowHandle(), Qt::Key_Escape);
            how = "cancelled by Escape";
        } else if (ending == 1) {
            QTest::mousePress(form->windowHandle(), Qt::RightButton, Qt::NoModifier, b);
            QTest::mouseRelease(form->windowHandle(), Qt::RightButton, Qt::NoModifier, b);
            how = "given up by the right button";
        }
        // The left button is released after a cancelled drag too; otherwise the next action would
        // start with it held down. Ctrl follows for the same reason. Check then demands that no
        // drag is still running.
        mouse.Release(b);
        if (ctrl) QTest::keyRelease(form->windowHandle(), Qt::Key_Control);
        return std::string("drag ") + (ctrl ? "with Ctrl " : "") + from + " -> " + to + ", " + how;
    }

    std::string Hover() {
        const QPoint p = ImagePoint();
        mouse.Move(mouse.At(form->PImage, p));
        return "move to PImage(" + std::to_string(p.x()) + "," + std::to_string(p.y()) + ")";
    }

    std::string TypeRowCount() {
        // The plain numbers go past both ends of the valid range 1 to 512, so that the limits are
        // tested with ordinary text as well.
        const QString text = Chance(0.6) ? Pick(HostileTexts()) : QString::number(Int(-20, 600));
        form->Edit1->setFocus(Qt::OtherFocusReason);
        // Without the focus, leaving the box would not be a real exit. A failed wait is only noted
        // here, and Check turns it into a failure.
        if (!QTest::qWaitFor([this] { return form->Edit1->hasFocus(); }, 2000)) unfocused = true;
        form->Edit1->selectAll();
        // Typed characters replace the selected text, but an empty text has none to do so, and the
        // old number would stay.
        if (text.isEmpty()) QTest::keyClick(form->Edit1, Qt::Key_Delete);
        // Sent one UTF-16 unit at a time as text without a key code, which lets characters through
        // that no key stands for. An emoji therefore arrives as its two halves, in two events.
        for (QChar ch : text)
            QTest::sendKeyEvent(QTest::Click, form->Edit1, Qt::Key_unknown, QString(ch),
                                Qt::NoModifier);
        const bool enter = Chance(0.6);
        if (enter)
            QTest::keyClick(form->Edit1, Qt::Key_Return);
        else
            QTest::keyClick(form->Edit1, Chance(0.5) ? Qt::Key_Tab : Qt::Key_Backtab);
        // Allows the next Check to accept error boxes about text that is no integer. Check clears
        // it again, so an action without typing may not raise one.
        typed = true;
        std::string shown = text.left(24).toStdString();
        if (text.size() > 24) shown += "... (" + std::to_string(text.size()) + " characters)";
        return "type \"" + shown + "\" and " + (enter ? "Enter" : "leave");
    }

    std::string Modulus() {
        form->ComboBox1->setFocus(Qt::OtherFocusReason);
        if (Chance(0.5)) {
            // The key is the last digit of the modulus, so 10 is chosen with 0 and the others, 2
            // to 9, with their own digit.
            const int m = Int(2, 10);
            QTest::keyClicks(form->ComboBox1, QString::number(m % 10));
            return "modulus key " + std::to_string(m % 10);
        }
        const bool down = Chance(0.5);
        QTest::keyClick(form->ComboBox1, down ? Qt::Key_Down : Qt::Key_Up);
        return std::string("modulus ") + (down ? "down" : "up");
    }

    std::string Click() {
        struct Button {
            QWidget* w;
            const char* name;
        };
        const Button buttons[] = {{form->RadioButton1, "RadioButton1"},
                                  {form->RadioButton2, "RadioButton2"},
                                  {form->RadioButton3, "RadioButton3"},
                                  {form->cbBdr, "cbBdr"},
                                  {form->btninit, "btninit"},
                                  {form->btnUp, "btnUp"},
                                  {form->btnDwn, "btnDwn"}};
        // The bound must match the length of the table above: seven entries, indices 0 to 6.
        const Button& b = buttons[Int(0, 6)];
        QTest::mouseClick(b.w, Qt::LeftButton);
        return std::string("click ") + b.name;
    }

    std::string Slider() {
        static const std::vector<Qt::Key> keys = {Qt::Key_Left,     Qt::Key_Right, Qt::Key_PageUp,
                                                  Qt::Key_PageDown, Qt::Key_Home,  Qt::Key_End};
        form->TrackBar1->setFocus(Qt::OtherFocusReason);
        const Qt::Key k = Pick(keys);
        QTest::keyClick(form->TrackBar1, k);
        return "slider key " + QKeySequence(k).toString().toStdString();
    }

    std::string Copy() {
        const bool shift = Chance(0.5);
        // The click below carries no modifier itself; Shift is reported through this replaced
        // system call. It is taken out again after the click, so that later actions do not see a
        // held Shift key.
        vcl::Sys().keyboardModifiers = [shift] {
            return shift ? Qt::KeyboardModifiers(Qt::ShiftModifier) : Qt::KeyboardModifiers();
        };
        // Emptied first, so that the contents of an earlier copy cannot pass for this one in
        // CheckCopy.
        QGuiApplication::clipboard()->clear();
        copyShift = shift;
        QTest::mouseClick(form->BtnCopy, Qt::LeftButton);
        vcl::Sys().keyboardModifiers = nullptr;
        // The two forms start with different words, so that the test counts a Shift copy as a kind
        // of its own.
        return std::string(shift ? "Shift copy" : "copy") + (mirrored ? "" : " during a pinch");
    }

    std::string Tick() {
        const int interval = form->Timer1->Interval();
        // Waits only when the timer is armed, and for a second longer than its interval to allow
        // for a slow machine. A tick that still has not come is reported by Check.
        if (form->Timer1->Pending() &&
            !QTest::qWaitFor([this] { return !form->Timer1->Pending(); }, interval + 1000))
            tickMissed = true;
        return "wait for the timer (" + std::to_string(interval) + " ms)";
    }

    // Qt hides a window without area; the user makes it larger again and clicks it.
    std::string Restore() {
        std::string what;
        if (form->width() == 0 || form->height() == 0) {
            form->QWidget::resize(Int(200, 1400), Int(150, 1000));
            QCoreApplication::processEvents();
            what = "resize " + std::to_string(form->width()) + "x" +
                   std::to_string(form->height()) + " and ";
        }
        // Qt may still count the window as focused and not activate it again; the user
        // clicks another window first, and again if that did not do.
        for (int attempt = 0; attempt < 3 && !form->isActiveWindow(); ++attempt) {
            elsewhere.show();
            elsewhere.activateWindow();
            (void)QTest::qWaitForWindowActive(&elsewhere);
            elsewhere.hide();
            form->activateWindow();
            (void)QTest::qWaitFor([this] { return form->isActiveWindow(); }, 1000);
        }
        // Three attempts were not enough. Check fails on this, since otherwise the rest of the
        // sequence would consist of nothing but attempts to restore the window.
        if (!form->isActiveWindow()) inactive = true;
        return what + "activate";
    }

    std::string Act() {
        // While the window is hidden or inactive, the user can only bring it back.
        return form->isActiveWindow() ? Action() : Restore();
    }

    std::string Action() {
        // Weights: the cheap actions often, the slow ones now and then.
        if (pinchLeft > 0 && Chance(0.8)) return Pinch();
        // Of 100 draws: resize 5, wheel 15, pinch 12, drag 15, hover 13, row count 8, modulus 6,
        // click 12, slider 5 and 2 more at the end, copy 6 and timer 1. The timer is rare because
        // it really waits out the interval.
        const int k = Int(0, 99);
        if (k < 5) return Resize();
        if (k < 20) return Wheel();
        if (k < 32) return Pinch();
        if (k < 47) return Drag();
        if (k < 60) return Hover();
        if (k < 68) return TypeRowCount();
        if (k < 74) return Modulus();
        if (k < 86) return Click();
        if (k < 91) return Slider();
        if (k < 97) return Copy();
        if (k < 98) return Tick();
        return Slider();
    }

    // ---- Invariants ----

    static bool IsNumber(const QString& s, int v) { return s == QString::number(v); }

    // Runs once at the start and then after each action. It also uses up the notes of that action
    // (typed, the wanted copy, the counts of redraws and boxes), so calling it twice for one
    // action checks less the second time.
    testing::AssertionResult Check() {
        auto fail = [](const std::string& m) { return testing::AssertionFailure() << m; };
        const Tform1& f = *form;
        if (inactive) return fail("the window does not become active again");
        if (unfocused) return fail("the box does not take the focus");
        if (f.LineNo < 1 || f.LineNo > 512) return fail("LineNo " + std::to_string(f.LineNo));
        if (f.ModeNo < 2 || f.ModeNo > 10) return fail("ModeNo " + std::to_string(f.ModeNo));
        // During a pinch LineNo may run ahead of the controls, so they are compared only while the
        // last noted handler is known to have written them.
        if (mirrored) {
            if (!IsNumber(f.Edit1->Text(), f.LineNo))
                return fail("the box shows " + f.Edit1->Text().left(40).toStdString() +
                            ", LineNo " + std::to_string(f.LineNo) + ", focus on " +
                            (QApplication::focusWidget()
                                 ? QApplication::focusWidget()->objectName().toStdString()
                                 : "nothing"));
            if (f.TrackBar1->Position() != f.LineNo || f.TrackBar1->SelEnd() != f.LineNo)
                return fail("track bar " + std::to_string(f.TrackBar1->Position()) + "/" +
                            std::to_string(f.TrackBar1->SelEnd()) + ", LineNo " +
                            std::to_string(f.LineNo));
        }
        for (int i = 0; i <= 10; ++i)
            if (!palette.count(f.ModeColor[i]))
                return fail("slot " + std::to_string(i) + " holds " +
                            std::to_string(f.ModeColor[i]));
        // The snapshot is compared only when a redraw has happened since the last check; until
        // then it may rightly still have the former size and row count.
        if (f.RedrawCount != redraws) {
            // A bitmap without area has no height either.
            const bool noArea = f.PImage->Width() == 0 || f.PImage->Height() == 0;
            if (!f.Bbm || (noArea ? !f.Bbm->Empty()
                                  : f.Bbm->Width() != f.PImage->Width() ||
                                        f.Bbm->Height() != f.PImage->Height()))
                return fail("the snapshot is " + std::to_string(f.Bbm ? f.Bbm->Width() : -1) + "x" +
                            std::to_string(f.Bbm ? f.Bbm->Height() : -1) + ", the image " +
                            std::to_string(f.PImage->Width()) + "x" +
                            std::to_string(f.PImage->Height()));
            if (f.Blineno != f.LineNo)
                return fail("Blineno " + std::to_string(f.Blineno) + ", LineNo " +
                            std::to_string(f.LineNo));
            redraws = f.RedrawCount;
        }
        if (vcl::DragSource()) return fail("a drag is still running");
        if (tickMissed) return fail("the armed timer did not tick");
        // Error boxes come only from typed text that is no integer.
        if (system.boxes.size() != boxes) {
            if (!typed) return fail("an error box: " + system.boxes.back().text.toStdString());
            // Only the boxes added since the last check are examined, and one action may add
            // several.
            for (size_t i = boxes; i < system.boxes.size(); ++i)
                if (!system.boxes[i].text.contains(QString::fromUtf8("は整数ではありません")))
                    return fail("an error box: " + system.boxes[i].text.toStdString());
            boxes = system.boxes.size();
        }
        typed = false;
        // A failure noted during the mouse move comes first, as it was found against the tables of
        // that moment. The call after it looks at the text left standing now, usually no longer
        // fresh, and so checks its form and value but not the pointer.
        if (!readoutFailure.empty()) return fail(readoutFailure);
        if (const auto r = CheckReadout(); !r) return r;
        if (const auto r = CheckCopy(); !r) return r;
        return testing::AssertionSuccess();
    }

    // The status bar is empty or names a cell with its exact value and residue.
    testing::AssertionResult CheckReadout() {
        // Taken and cleared together, so one mouse move is checked against the pointer only once.
        // Text that is not fresh may name a row or modulus from before a later change.
        const bool fresh = hoverFresh;
        hoverFresh = false;
        const QString where = form->Sbar->Panel(0).Text, what = form->Sbar->Panel(1).Text;
        if (where.isEmpty() != what.isEmpty())
            return testing::AssertionFailure() << "one panel empty: '" << where.toStdString()
                                               << "' '" << what.toStdString() << "'";
        if (where.isEmpty()) {
            // Only right after a move over a fresh picture is emptiness checked: then no
            // cell of a picture large enough to hit may lie clearly under the pointer.
            if (fresh && hoverRows == hoverBuilt && form->lodrar >= 2.5f)
                for (int n = 0; n < hoverRows; ++n)
                    for (int r = 0; r <= n; ++r)
                        if (DistanceSquared(n, r) < 0.9 * form->lodrarSqr)
                            return testing::AssertionFailure()
                                   << "the readout is empty over the cell (" << n << ", " << r
                                   << ")";
            return testing::AssertionSuccess();
        }
        static const QRegularExpression cellText(R"(^ \( n , r \) = \( (\d+) , (\d+) \)$)");
        // The groups are the value, the 17 dashes shown in its place, the residue and the modulus.
        // For C(5, 2) modulo 7 the text reads " nCr=10 , nCr ≡ 3 (mod 7)", giving 10, nothing, 3
        // and 7.
        static const QRegularExpression valueText(
            QString::fromUtf8(R"(^ nCr=(?:(\d+)| (-{17})) , nCr ≡ (\d+) \(mod (\d+)\)$)"));
        const auto c = cellText.match(where), v = valueText.match(what);
        if (!c.hasMatch() || !v.hasMatch())
            return testing::AssertionFailure()
                   << "readout '" << where.toStdString() << "' '" << what.toStdString() << "'";
        const int n = c.captured(1).toInt(), r = c.captured(2).toInt();
        if (r > n || n >= kMaxLines)
            return testing::AssertionFailure() << "no such cell: " << where.toStdString();
        // With dashes the first group is empty, so they pass only for a cell whose text in the
        // table is empty as well; a cell with a stored value has to show it digit for digit.
        if (v.captured(1) != Binomials::Get().Text(n, r))
            return testing::AssertionFailure()
                   << "C(" << n << ", " << r << ") shown as " << what.toStdString();
        if (fresh) {
            // Rows count from 0, so with 6 rows the last valid one is 5.
            if (n >= hoverRows)
                return testing::AssertionFailure() << "row " << n << " of " << hoverRows;
            const int m = v.captured(4).toInt();
            if (m != form->ModeNo)
                return testing::AssertionFailure() << "modulus " << m << " shown";
            // Rows the last build made have residues of the current modulus.
            if (n < hoverBuilt && v.captured(3).toInt() != Binomials::Get().Residue(n, r, m))
                return testing::AssertionFailure()
                       << "residue of C(" << n << ", " << r << ") shown as " << what.toStdString();
            // The limits leave a band for rounding at the cell's edge. With a squared radius of
            // 100, a pointer at less than 90 must get a cell, one at more than 111 must not get
            // this one, and between them both answers pass.
            if (hoverRows == hoverBuilt && DistanceSquared(n, r) > 1.1 * form->lodrarSqr + 1)
                return testing::AssertionFailure()
                       << "the pointer lies outside the cell (" << n << ", " << r << ")";
        }
        return testing::AssertionSuccess();
    }

    // From the last noted pointer position to the cell's centre, both in the image's coordinates.
    // It stays squared to be compared with lodrarSqr without a root.
    double DistanceSquared(int n, int r) const {
        const QPointF d = QPointF(hover) - CellCentre(*form, n, r);
        const double dx = d.x(), dy = d.y();
        return dx * dx + dy * dy;
    }

    // A copy puts the image's bitmap, or a metafile with its SVG twin, on the clipboard;
    // a picture without pixels puts nothing there.
    testing::AssertionResult CheckCopy() {
        // Cleared at once, so that a copy is checked only after the action that made it; later
        // actions may change the clipboard or the picture.
        const int wanted = copyWanted;
        copyWanted = 0;
        if (!wanted || copiedSize.isEmpty()) return testing::AssertionSuccess();
        const QMimeData* clip = QGuiApplication::clipboard()->mimeData();
        if (wanted == 1) {
            if (!clip || !clip->hasImage() ||
                qvariant_cast<QImage>(clip->imageData()).size() != copiedSize)
                return testing::AssertionFailure() << "no bitmap of the image's size copied";
        } else if (!clip || !clip->hasFormat(vcl::kEmfMime) || !clip->hasFormat(vcl::kSvgMime)) {
            return testing::AssertionFailure() << "no metafile copied";
        }
        return testing::AssertionSuccess();
    }

    std::unique_ptr<Tform1> form;
    WindowMouse mouse{nullptr};
    // Seeded in the test body, after SetUp, so nothing in SetUp may draw from it if a seed is to
    // give the same sequence.
    std::mt19937_64 rng;
    std::set<vcl::TColor> palette;
    // True while the box and the track bar must agree with LineNo. The wrappers from Hook maintain
    // it and Check reads it.
    bool mirrored = true;
    bool typed = false;
    int redraws = 0;
    size_t boxes = 0;
    int copyWanted = 0;
    bool copyShift = false;
    QSize copiedSize;
    bool tickMissed = false;
    int pinchLeft = 0;
    bool inactive = false;
    bool unfocused = false;
    std::string readoutFailure;
    QWidget elsewhere;
    QPoint hover;
    bool hoverFresh = false;
    int hoverRows = 0, hoverBuilt = 0;
};

// Several sequences, so that ctest runs them side by side; each has its own seed.
class RandomUse : public RandomUseTest, public testing::WithParamInterface<int> {};

TEST_P(RandomUse, NoSequenceOfActionsBreaksTheState) {
    const uint64_t seed = EnvNumber("LODRA_RANDOM_SEED", LODRA_RANDOM_DEFAULT_SEED) +
                          static_cast<uint64_t>(GetParam());
    const uint64_t count = EnvNumber("LODRA_RANDOM_ACTIONS", LODRA_RANDOM_DEFAULT_ACTIONS);
    const uint64_t seconds = EnvNumber("LODRA_RANDOM_SECONDS", 0);
    // The time is looked at between actions only, so a running action is finished and the limit
    // can be passed by its length.
    const auto inTime = [&](const QElapsedTimer& clock) {
        return seconds == 0 || clock.elapsed() < static_cast<qint64>(seconds) * 1000;
    };
    rng.seed(seed);
    // The redraws of the start-up are taken as already seen; the snapshot is first compared after
    // the next one.
    redraws = form->RedrawCount;
    ASSERT_TRUE(Check()) << "at start-up";
    QElapsedTimer clock;
    clock.start();
    uint64_t done = 0;
    std::vector<std::string> recent;
    std::set<std::string> kinds;  // the first word of each action
    for (; done < count && inTime(clock); ++done) {
        const std::string action = Act();
        kinds.insert(action.substr(0, action.find(' ')));
        // Lets queued events such as repaints and resizes take effect, so that Check sees the
        // settled state and not one halfway through the action.
        QCoreApplication::processEvents();
        recent.push_back(action);
        // Keeps the failing action and up to seven before it for the message.
        if (recent.size() > 8) recent.erase(recent.begin());
        const testing::AssertionResult ok = Check();
        if (!ok) {
            std::string before;
            // The last entry is the failing action, named separately, so the loop stops before it.
            // If action 10 fails with eight entries kept, the first is numbered 10 + 1 - 8 = 3 and
            // the last one listed 9.
            for (size_t i = 0; i + 1 < recent.size(); ++i)
                before += "\n  " + std::to_string(done + 1 - recent.size() + i) + ": " + recent[i];
            // The printed seed already includes the instance's number, so the command selects
            // instance 0, which adds nothing to it. The count is one more than the index, so that
            // the failing action itself runs again.
            ADD_FAILURE() << "seed " << seed << ", action " << done << " (" << action
                          << "): " << ok.message() << "\nafter" << before
                          << "\nreproduce: LODRA_RANDOM_SEED=" << seed
                          << " LODRA_RANDOM_ACTIONS=" << done + 1
                          << " ui_random_use_test --gtest_filter='*/0'";
            return;
        }
    }
    const bool cut = done < count;
    std::cout << "seed " << seed << ": " << done;
    if (cut) std::cout << " of " << count;
    std::cout << " actions run";
    if (cut) std::cout << " (stopped by LODRA_RANDOM_SECONDS=" << seconds << ")";
    std::cout << ", " << form->RedrawCount << " full redraws, " << system.boxes.size()
              << " error boxes, " << clock.elapsed() << " ms\n";
    // Judged by the actions really run, so a run stopped early by the time limit is not blamed for
    // the kinds it did not reach.
    if (done >= kActionsForEveryKind) {
        const std::set<std::string> all = {"resize", "wheel", "touchpad", "gesture", "drag",
                                           "move",   "type",  "modulus",  "click",   "slider",
                                           "copy",   "Shift", "wait"};
        std::vector<std::string> missing;
        // Needs both ranges in the same sorted order, which the two sets provide. Kinds outside
        // the list, such as activate, are ignored.
        std::set_difference(all.begin(), all.end(), kinds.begin(), kinds.end(),
                            std::back_inserter(missing));
        EXPECT_TRUE(missing.empty()) << "never: " << testing::PrintToString(missing);
    }
}

// The end of the range is excluded, so the parameters run from 0 to one less than the number of
// sequences.
INSTANTIATE_TEST_SUITE_P(Seeds, RandomUse, testing::Range(0, LODRA_RANDOM_SEQUENCES));

}  // namespace
