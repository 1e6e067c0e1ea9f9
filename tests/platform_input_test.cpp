// Input the window handles itself: the wheel over any of its controls goes to the form and
// turns no control; touchpad and touch-screen pinches over an image become zoom gestures;
// and the stretched copy between bitmaps that shows their effect.
#include <gtest/gtest.h>

#include <QApplication>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>
#include <memory>
#include <vector>

#include "draw/raster.h"
#include "platform/comctrls.h"
#include "platform/extctrls.h"
#include "platform/forms.h"
#include "platform/stdctrls.h"
#include "test_helpers.h"

using namespace vcl;

namespace {

// ---- Wheel ----

struct WheelCall {
    TObject* sender;
    TShiftState shift;
    int delta;
    // Where the wheel was turned, in screen coordinates: the tests compare it with mapToGlobal.
    TPoint at;
};

// A shown form with a panel of controls above and an image below. The form's wheel handler records
// its calls in calls, and the combo box and track bar count their own changes, so a test can tell
// who reacted to a wheel event.
class PlatformWheel : public ::testing::Test {
  protected:
    void SetUp() override {
        form = std::make_unique<TForm>(nullptr);
        form->SetBounds(0, 0, 400, 300);
        panel = Add<TPanel>(form.get(), form.get(), 0, 0, 400, 200);
        combo = Add<TComboBox>(form.get(), panel, 10, 10, 80, 25);
        for (const char* item : {"2", "3", "4", "5"}) combo->AddItem(item);
        // The selection, and the track bar's position below, start away from both ends of their
        // range. At an end, a turn in one direction would change nothing and a control that
        // wrongly took the wheel could go unnoticed.
        combo->SetItemIndex(2);
        bar = Add<TTrackBar>(form.get(), panel, 10, 50, 150, 25);
        bar->SetMin(1);
        bar->SetMax(100);
        bar->SetPosition(40);
        edit = Add<TEdit>(form.get(), panel, 10, 90, 60, 25);
        label = Add<TLabel>(form.get(), panel, 10, 130, 60, 20);
        // Disabled so that the loop over the targets also covers a control that takes no input
        // itself.
        label->SetEnabled(false);
        image = Add<TImage>(form.get(), form.get(), 0, 200, 400, 100);
        // The handler leaves handled as it found it, so the tests also cover what happens to a
        // control when the form does not claim the event.
        form->OnMouseWheel = [this](TObject* s, TShiftState sh, int d, TPoint at, bool& handled) {
            EXPECT_FALSE(handled);
            calls.push_back({s, sh, d, at});
        };
        // Set after the starting values above, so that filling in the controls cannot count as a
        // change.
        combo->OnChange = [this](TObject*) { ++controlChanges; };
        bar->OnChange = [this](TObject*) { ++controlChanges; };
        form->ShowForm();
        // A failed ASSERT in SetUp keeps the test body from running, so no test works with a form
        // that never appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }

    // The fixture deletes only the form. The plain pointers below are valid no longer than the
    // form lives.
    std::unique_ptr<TForm> form;
    TPanel* panel = nullptr;
    TComboBox* combo = nullptr;
    TTrackBar* bar = nullptr;
    TEdit* edit = nullptr;
    TLabel* label = nullptr;
    TImage* image = nullptr;
    std::vector<WheelCall> calls;
    int controlChanges = 0;
};

TEST_F(PlatformWheel, OverAnyControlOnlyTheFormSeesIt) {
    const std::vector<QWidget*> targets = {combo, bar, edit, label, panel, image, form.get()};
    // A full notch each way (120 in Qt's units), a small part of one, and more than eight notches
    // at once. Each must arrive as that very number, neither rounded to notches nor split into
    // several calls.
    const int deltas[] = {120, -120, 8, -1000};
    for (QWidget* target : targets)
        for (int delta : deltas) {
            SCOPED_TRACE(testing::Message() << target->metaObject()->className() << " " << delta);
            calls.clear();
            SendWheel(target, QPoint(0, delta), Qt::ControlModifier);
            // Exactly one call: none would mean the control swallowed the event, two that it was
            // reported again on its way up through the parents. The ASSERT also guards the
            // calls[0] reads below.
            ASSERT_EQ(calls.size(), 1u);
            EXPECT_EQ(calls[0].sender, form.get());
            EXPECT_EQ(calls[0].delta, delta);
            EXPECT_EQ(calls[0].shift, ssCtrl);
            // The point (5, 5) of the target is where SendWheel has to place the pointer for this
            // to hold; change both together.
            const QPoint global = target->mapToGlobal(QPoint(5, 5));
            EXPECT_EQ(calls[0].at, (TPoint{global.x(), global.y()}));
        }
    // The four deltas add up to -992, so controls that followed the wheel would not end where they
    // began by cancelling out. The change count also catches a control that moved and came back.
    EXPECT_EQ(combo->ItemIndex(), 2);
    EXPECT_EQ(bar->Position(), 40);
    EXPECT_EQ(controlChanges, 0);
}

TEST_F(PlatformWheel, HorizontalScrollReachesNoOne) {
    for (QWidget* target : std::vector<QWidget*>{combo, bar, image}) {
        SendWheel(target, QPoint(120, 0));
        SendWheel(target, QPoint(-120, 0));
    }
    // Not even the form hears of a purely horizontal turn, unlike a vertical one over the same
    // targets.
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(combo->ItemIndex(), 2);
    EXPECT_EQ(bar->Position(), 40);
    EXPECT_EQ(controlChanges, 0);
}

TEST_F(PlatformWheel, AnotherWindowsWheelIsNotThisFormsWheel) {
    // A second form with a track bar and a handler of its own, open at the same time as the
    // fixture's form, to show that the wheel goes to the form that holds the control.
    TForm other(nullptr);
    other.SetBounds(0, 0, 200, 100);
    auto* otherBar = Add<TTrackBar>(&other, &other, 10, 10, 150, 25);
    int otherCalls = 0;
    other.OnMouseWheel = [&](TObject* s, TShiftState, int, TPoint, bool&) {
        EXPECT_EQ(s, &other);
        ++otherCalls;
    };
    other.ShowForm();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    SendWheel(otherBar, QPoint(0, 120));
    EXPECT_EQ(otherCalls, 1);
    EXPECT_TRUE(calls.empty());
}

// ---- Zoom gestures ----

struct Seen {
    TObject* sender;
    // A copy, since the handler is only lent the event by reference and the tests read it
    // afterwards.
    TGestureEventInfo info;
};

// An image that takes zoom gestures and records each one it reports. The form is not shown here:
// Native sends events straight to the image, and only the test that goes through the window has to
// show it.
class PlatformGesture : public ::testing::Test {
  protected:
    void SetUp() override {
        form = std::make_unique<TForm>(nullptr);
        form->SetBounds(0, 0, 300, 200);
        image = Add<TImage>(form.get(), form.get(), 10, 10, 200, 150);
        image->SetInteractiveGestures(igZoom);
        image->OnGesture = [this](TObject* s, const TGestureEventInfo& info, bool& handled) {
            EXPECT_FALSE(handled);
            seen.push_back({s, info});
            // The test decides through handles whether the gesture counts as handled, which in
            // turn decides whether the Qt event ends up accepted.
            handled = handles;
        };
    }
    // Sends one touchpad event; whether the image accepted it.
    bool Native(Qt::NativeGestureType type, double value = 0) {
        QNativeGestureEvent e(type, QPointingDevice::primaryPointingDevice(), 2, QPointF(30, 40),
                              QPointF(30, 40), image->mapToGlobal(QPointF(30, 40)), value,
                              QPointF());
        // A QEvent starts out accepted. Without clearing that first, the result would be true even
        // if nobody had taken the event.
        e.setAccepted(false);
        QApplication::sendEvent(image, &e);
        return e.isAccepted();
    }
    std::vector<int> Distances() const {
        std::vector<int> d;
        for (const Seen& s : seen) d.push_back(s.info.Distance);
        return d;
    }
    std::vector<unsigned> Flags() const {
        std::vector<unsigned> f;
        for (const Seen& s : seen) f.push_back(s.info.Flags);
        return f;
    }

    std::unique_ptr<TForm> form;
    TImage* image = nullptr;
    std::vector<Seen> seen;
    bool handles = true;
};

TEST_F(PlatformGesture, TouchpadPinchBeginsAtItsFirstZoomAndFollowsTheScale) {
    // The start of a touchpad gesture does not yet say whether it will zoom, rotate or pan, so
    // nothing is reported and the event is not accepted.
    EXPECT_FALSE(Native(Qt::BeginNativeGesture));
    EXPECT_TRUE(seen.empty());
    // Each value is the change of scale since the previous event: the scale is their sum plus 1.
    EXPECT_TRUE(Native(Qt::ZoomNativeGesture, 0.5));   // 1.5
    EXPECT_TRUE(Native(Qt::ZoomNativeGesture, 1.5));   // 3
    EXPECT_TRUE(Native(Qt::ZoomNativeGesture, -2.7));  // 0.3
    EXPECT_TRUE(Native(Qt::EndNativeGesture));
    // Four accepted events give five reports, because the first zoom yields both the begin and a
    // first step.
    EXPECT_EQ(Flags(), (std::vector<unsigned>{gfBegin, 0, 0, 0, gfEnd}));
    // A distance is 200 times the scale: 1.5 gives 300, 3 gives 600 and 0.3 gives 60. The begin
    // carries the plain 200, and the end repeats the last distance.
    EXPECT_EQ(Distances(), (std::vector<int>{200, 300, 600, 60, 60}));
    for (const Seen& s : seen) {
        EXPECT_EQ(s.sender, image);
        EXPECT_EQ(s.info.GestureID, igiZoom);
        EXPECT_EQ(s.info.Location, (TPoint{30, 40}));
    }

    // The next pinch starts from the start distance again.
    seen.clear();
    Native(Qt::BeginNativeGesture);
    Native(Qt::ZoomNativeGesture, 0.1);
    // 200 times 1.1. Had the scale of 0.3 been carried over from the pinch before, the step would
    // read 80.
    EXPECT_EQ(Distances(), (std::vector<int>{200, 220}));
}

// The window hands a touchpad event on to the widget under it unchanged, its position still
// in the window's coordinates.
TEST_F(PlatformGesture, ThroughTheWindowTheLocationIsTheImages) {
    // The form needs its native window here: windowHandle() gives null until there is one.
    form->ShowForm();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    // The image lies at (10, 10) in the form, which is the difference between the two points.
    const QPointF at(40, 50);  // (30, 40) in the image
    for (Qt::NativeGestureType type : {Qt::BeginNativeGesture, Qt::ZoomNativeGesture}) {
        QNativeGestureEvent e(type, QPointingDevice::primaryPointingDevice(), 2, at, at,
                              form->mapToGlobal(at), 0.5, QPointF());
        QApplication::sendEvent(form->windowHandle(), &e);
    }
    // The zoom alone accounts for both, the begin and the step. The ASSERT keeps the loop below
    // from passing on an empty list.
    ASSERT_EQ(seen.size(), 2u);
    for (const Seen& s : seen) EXPECT_EQ(s.info.Location, (TPoint{30, 40}));
}

TEST_F(PlatformGesture, TouchpadGesturesThatNeverZoomGiveNothing) {
    Native(Qt::BeginNativeGesture);
    Native(Qt::RotateNativeGesture, 15);
    Native(Qt::PanNativeGesture, 3);
    Native(Qt::EndNativeGesture);
    // Since no begin was reported, the end of the gesture must not produce a lone gfEnd either.
    EXPECT_TRUE(seen.empty());
}

TEST_F(PlatformGesture, ADistanceNeverReachesZero) {
    Native(Qt::BeginNativeGesture);
    Native(Qt::ZoomNativeGesture, -0.999);
    Native(Qt::ZoomNativeGesture, -2);   // a scale below zero stays at the smallest distance
    Native(Qt::ZoomNativeGesture, 2.5);  // and counts on: back to 0.501
    Native(Qt::EndNativeGesture);
    // The scale runs 0.001, -1.999, 0.501. The first would be a distance of 0.2 and the second is
    // negative, so both are reported as 1, while 0.501 gives 100. Only the reported distance is
    // limited: a scale held at zero would have come back as 2.5, a distance of 500.
    EXPECT_EQ(Distances(), (std::vector<int>{200, 1, 1, 100, 100}));
}

TEST_F(PlatformGesture, UnhandledEventsAreNotAcceptedAndAnImageWithoutZoomSeesNone) {
    handles = false;
    Native(Qt::BeginNativeGesture);
    EXPECT_FALSE(Native(Qt::ZoomNativeGesture, 0.2));
    // Leaving the begin unhandled does not stop the step that follows it from being reported.
    EXPECT_EQ(seen.size(), 2u);

    seen.clear();
    image->SetInteractiveGestures(0);
    Native(Qt::BeginNativeGesture);
    Native(Qt::ZoomNativeGesture, 0.2);
    Native(Qt::EndNativeGesture);
    EXPECT_TRUE(seen.empty());
}

TEST(PlatformTouchPinch, StatesMapToBeginStepsEnd) {
    struct Step {
        Qt::GestureState state;
        // The whole scale since the pinch began, not the change since the last event as with the
        // touchpad. So 2 followed by 0.25 gives 400 and then 50.
        double total;
        std::vector<unsigned> flags;
        std::vector<int> distances;
    };
    // Each inner list is one pinch, its steps depending on those before. In the second, the cancel
    // already reports the end, so the finish after it must report nothing.
    const std::vector<std::vector<Step>> pinches = {
        {{Qt::GestureStarted, 1, {gfBegin}, {200}},
         {Qt::GestureUpdated, 2, {0}, {400}},
         {Qt::GestureUpdated, 0.25, {0}, {50}},
         {Qt::GestureFinished, 0.25, {gfEnd}, {50}}},
        {{Qt::GestureStarted, 1, {gfBegin}, {200}},
         {Qt::GestureCanceled, 1, {gfEnd}, {200}},
         {Qt::GestureFinished, 1, {}, {}}},
        // An update without a start begins the pinch first.
        {{Qt::GestureUpdated, 1.5, {gfBegin, 0}, {200, 300}}},
    };
    for (size_t p = 0; p < pinches.size(); ++p) {
        // One tracker for all steps of a pinch, as it remembers whether the pinch has begun, and a
        // new one for the next pinch.
        TZoomGestureTracker tracker;
        for (size_t i = 0; i < pinches[p].size(); ++i) {
            SCOPED_TRACE(testing::Message() << "pinch " << p << " step " << i);
            const Step& s = pinches[p][i];
            const auto events = tracker.Pinch(s.state, s.total, TPoint{7, 8});
            std::vector<unsigned> flags;
            std::vector<int> distances;
            for (const TGestureEventInfo& e : events) {
                flags.push_back(e.Flags);
                distances.push_back(e.Distance);
                EXPECT_EQ(e.GestureID, igiZoom);
                EXPECT_EQ(e.Location, (TPoint{7, 8}));
            }
            EXPECT_EQ(flags, s.flags);
            EXPECT_EQ(distances, s.distances);
        }
    }
}

// ---- Stretched copy ----

// A bitmap whose pixel (x, y) has the colour 0xFF000000 | x << 8 | y.
void Numbered(TBitmap& b, int w, int h) {
    b.SetSize(w, h);
    // The colour tells each pixel's place as long as y stays below 256. A column above 255, as in
    // the 300-pixel source, simply runs on into the red bits.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.Image().setPixel(x, y, 0xFF000000u | x << 8 | y);
}
// As a numbered colour this would be column 65280, row 255, which no bitmap here has, so it cannot
// be mistaken for a copied pixel.
constexpr QRgb kUntouched = 0xFFFF00FF;
// A destination of w x h in kUntouched, so that pixels a call leaves alone show.
void Untouched(TBitmap& b, int w, int h) {
    b.SetSize(w, h);
    b.Image().fill(kUntouched);
}
// The colour Numbered gives to pixel (x, y), for use as the expected value.
QRgb From(int x, int y) {
    return 0xFF000000u | x << 8 | y;
}

struct BltCase {
    const char* name;
    // The destination rectangle, then the source rectangle, each as left, top, width and height.
    int dx, dy, dw, dh, sx, sy, sw, sh;
    // Source pixel of each destination pixel of an 8 x 4 destination, or -1 untouched.
    std::vector<std::vector<int>> expectX, expectY;
    // Both the expected result of the call and whether the destination reports a change.
    bool copied;
};

TEST(PlatformStretchBlt, EachPixelTakesTheSourcePixelUnderItsCentre) {
    const std::vector<int> none(8, -1);
    // Column i of the destination rectangle takes sx + floor((2i + 1) sw / (2 dw)). Twice as
    // large, i = 2: 1 + floor(20 / 16) = 2. With the destination starting at -4, bitmap column 0
    // is i = 4 and takes floor(36 / 16) = 2. With the source starting at -2, i = 0 gives -2 + 1 =
    // -1, off the bitmap, so that pixel stays untouched.
    const BltCase cases[] = {
        {"one to one, moved",
         2,
         1,
         3,
         2,
         0,
         0,
         3,
         2,
         {none, {-1, -1, 0, 1, 2, -1, -1, -1}, {-1, -1, 0, 1, 2, -1, -1, -1}, none},
         {none, {-1, -1, 0, 0, 0, -1, -1, -1}, {-1, -1, 1, 1, 1, -1, -1, -1}, none},
         true},
        {"twice as large",
         0,
         0,
         8,
         4,
         1,
         1,
         4,
         2,
         {{1, 1, 2, 2, 3, 3, 4, 4},
          {1, 1, 2, 2, 3, 3, 4, 4},
          {1, 1, 2, 2, 3, 3, 4, 4},
          {1, 1, 2, 2, 3, 3, 4, 4}},
         {{1, 1, 1, 1, 1, 1, 1, 1},
          {1, 1, 1, 1, 1, 1, 1, 1},
          {2, 2, 2, 2, 2, 2, 2, 2},
          {2, 2, 2, 2, 2, 2, 2, 2}},
         true},
        {"half as large",
         0,
         0,
         4,
         2,
         0,
         0,
         8,
         4,
         {{1, 3, 5, 7, -1, -1, -1, -1}, {1, 3, 5, 7, -1, -1, -1, -1}, none, none},
         {{1, 1, 1, 1, -1, -1, -1, -1}, {3, 3, 3, 3, -1, -1, -1, -1}, none, none},
         true},
        // The destination starts left of the bitmap: only what lands on it is drawn.
        {"destination beyond the left edge",
         -4,
         0,
         8,
         1,
         0,
         0,
         4,
         1,
         {{2, 2, 3, 3, -1, -1, -1, -1}, none, none, none},
         {{0, 0, 0, 0, -1, -1, -1, -1}, none, none, none},
         true},
        // The source reaches beyond the left and right edges of a 10 x 6 bitmap.
        {"source beyond its bitmap",
         0,
         0,
         8,
         1,
         -2,
         0,
         16,
         1,
         {{-1, 1, 3, 5, 7, 9, -1, -1}, none, none, none},
         {{-1, 0, 0, 0, 0, 0, -1, -1}, none, none, none},
         true},
        {"nothing of the source on its bitmap",
         0,
         0,
         8,
         4,
         20,
         0,
         4,
         4,
         {none, none, none, none},
         {none, none, none, none},
         false},
        {"zero width",
         0,
         0,
         0,
         4,
         0,
         0,
         4,
         4,
         {none, none, none, none},
         {none, none, none, none},
         false},
        {"negative source height",
         0,
         0,
         8,
         4,
         0,
         4,
         4,
         -4,
         {none, none, none, none},
         {none, none, none, none},
         false},
    };
    TBitmap src;
    Numbered(src, 10, 6);
    for (const BltCase& c : cases) {
        SCOPED_TRACE(c.name);
        TBitmap dst;
        Untouched(dst, 8, 4);
        int changes = 0;
        // Set after the bitmap was sized and filled, so only the copy can count. A successful copy
        // reports one change however many pixels it writes, a refused one reports none.
        dst.OnChange = [&] { ++changes; };
        EXPECT_EQ(StretchBlt(dst.Canvas()->Handle(), c.dx, c.dy, c.dw, c.dh, src.Canvas()->Handle(),
                             c.sx, c.sy, c.sw, c.sh, SRCCOPY),
                  c.copied);
        EXPECT_EQ(changes, c.copied ? 1 : 0);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 8; ++x) {
                SCOPED_TRACE(testing::Message() << x << "," << y);
                // The tables need four rows of eight entries each. A negative column marks an
                // untouched pixel, and its row entry is then not used.
                const int ex = c.expectX[y][x], ey = c.expectY[y][x];
                EXPECT_EQ(dst.Image().pixel(x, y), ex < 0 ? kUntouched : From(ex, ey));
            }
    }
}

// Rows wide enough for the blocks a stretch copies at once, their ends and their fallbacks,
// with the processor's wide vectors and without: stretched up a little (a notch of zoom)
// and twice, one to one, down a little, to half and to a third, and with the source
// reaching past either side of a 300-pixel bitmap; every pixel is the source pixel under
// its centre, column floor((2i + 1) sw / (2 dw)), and the rest is untouched. Seven rows
// show four, so that some repeat the row above them.
TEST(PlatformStretchBlt, WideRowsTakeTheSourcePixelUnderEachCentre) {
    struct Case {
        const char* name;
        // Only the horizontal part varies; the rows always go from 4 to 7.
        int dx, dw, sx, sw;
    };
    // In the last two, part of the destination has no source. Past the left, columns 0 to 12 fall
    // before source column 0, and i = 13 gives -5 + 5 = 0. Past the right, i = 101 still takes
    // column 299, and i = 102 would take 300.
    const Case cases[] = {
        {"a notch up", 3, 309, 0, 300},           {"twice as large", 0, 600, 7, 300},
        {"one to one", 5, 300, 0, 300},           {"a notch down", 1, 291, 0, 300},
        {"half as large", 2, 150, 0, 300},        {"a third as large", 4, 100, 0, 300},
        {"source past the left", 0, 103, -5, 40}, {"source past the right", 9, 205, 250, 100},
    };
    TBitmap src;
    Numbered(src, 300, 4);
    const BestKernelsAfter best;
    // Every case runs with each kernel set this processor offers, against the same expected
    // pixels, so the sets must agree exactly.
    for (const draw::raster::KernelSet set : draw::raster::KernelSetsAvailable())
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << ", " << draw::raster::KernelSetName(set));
            ASSERT_TRUE(draw::raster::UseKernelSet(set));
            TBitmap dst;
            Untouched(dst, 320, 7);
            EXPECT_TRUE(StretchBlt(dst.Canvas()->Handle(), c.dx, 0, c.dw, 7, src.Canvas()->Handle(),
                                   c.sx, 0, c.sw, 4, SRCCOPY));
            int wrong = 0;
            for (int y = 0; y < 7; ++y)
                for (int x = 0; x < 320; ++x) {
                    const int i = x - c.dx;
                    // The division cuts towards zero, which equals the floor only while i is not
                    // negative; the test of i below discards the rest. The start sx is added
                    // outside it, so a negative start does not disturb the rounding.
                    const long long from = c.sx + (2LL * i + 1) * c.sw / (2LL * c.dw);
                    const bool over = i >= 0 && i < c.dw && from >= 0 && from < 300;
                    const QRgb want =
                        over ? From(static_cast<int>(from), (2 * y + 1) * 4 / 14) : kUntouched;
                    // Every wrong pixel is counted but only the first three are printed, or one
                    // bad case could give up to 2240 messages.
                    if (dst.Image().pixel(x, y) != want && ++wrong <= 3)
                        ADD_FAILURE() << x << "," << y << ": " << std::hex
                                      << dst.Image().pixel(x, y) << " instead of " << want;
                }
            EXPECT_EQ(wrong, 0);
        }
}

TEST(PlatformStretchBlt, OnlyCopiesAndTheSourceMayBeTheDestination) {
    TBitmap b;
    Numbered(b, 4, 1);
    EXPECT_FALSE(StretchBlt(b.Canvas()->Handle(), 0, 0, 4, 1, b.Canvas()->Handle(), 0, 0, 2, 1,
                            0x00EE0086 /* SRCPAINT */));
    // Had the stretch gone ahead as a plain copy, pixel 1 would have taken column floor(3 * 2 / 8)
    // = 0, so its old value shows that nothing was written.
    EXPECT_EQ(b.Image().pixel(1, 0), From(1, 0));
    // Read from the picture as it was before the call, not as it is being overwritten.
    EXPECT_TRUE(
        StretchBlt(b.Canvas()->Handle(), 0, 0, 4, 1, b.Canvas()->Handle(), 0, 0, 2, 1, SRCCOPY));
    // The columns wanted are 0, 0, 1, 1. Copying left to right in place would overwrite pixel 1
    // with column 0 before pixels 2 and 3 read it, and all four would end up the same.
    for (int x = 0; x < 4; ++x) EXPECT_EQ(b.Image().pixel(x, 0), From(x / 2, 0)) << x;
}

}  // namespace
