// The zoom preview: the numbers of a wheel event and of a pinch step, and the window
// driven by real wheel and touchpad events: the stretched snapshot shown at once, the
// full redraws that follow, the row-count controls and the deferred redraw of the timer.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QInputDevice>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>
#include <cmath>
#include <vector>

#include "form_fixture.h"
#include "test_helpers.h"
#include "ui/zoom_step.h"

namespace lodra {
void PrintTo(const BltRect& r, std::ostream* o) {
    *o << "(" << r.left << ", " << r.top << ", " << r.width << ", " << r.height << ")";
}
}  // namespace lodra

namespace {

using lodra::BltRect;

// An image of 640 x 520 pixels: cx 320, wx 300, wy 260.
constexpr int kCx = 320, kWx = 300, kWy = 260;
constexpr BltRect kArea{20, 0, 600, 520};

// ---- The numbers ----

struct WheelCase {
    int lineNo, blineno, delta;
    int rows;
    BltRect src, dst;
    int interval;
};

TEST(ZoomStep, WheelEvent) {
    const WheelCase cases[] = {
        // g lies just above 39/40, so W and H round up to 293 and 254.
        {40, 40, 120, 39, {27, 0, 586, 508}, kArea, 500},
        {40, 40, -120, 41, kArea, {27, 0, 586, 508}, 500},
        // 5.82 and 6.18 round back to 6: the count is nudged.
        {6, 6, 120, 5, {70, 0, 500, 434}, kArea, 500},
        {6, 6, -120, 7, kArea, {63, 0, 514, 446}, 500},
        {6, 6, 1000, 4, {120, 0, 400, 346}, kArea, 500},  // 4.5 goes to 4
        {2, 2, 1000, 1, {170, 0, 300, 260}, kArea, 1},    // 1.5 goes to 2, nudged to 1
        {40, 40, 2000, 20, {170, 0, 300, 260}, kArea, 1},
        {40, 40, -4000, 80, kArea, {170, 0, 300, 260}, 1},
        {40, 40, -3999, 80, kArea, {170, 0, 300, 260}, 1},
        // At the limits the preview is a one-to-one copy.
        {512, 512, -120, 512, kArea, kArea, 500},
        {1, 1, 120, 1, kArea, kArea, 500},
        {1, 1, 4000, 1, kArea, kArea, 500},
        {511, 511, -120, 512, kArea, {21, 0, 598, 518}, 500},
        // A snapshot that lags behind the count (a wheel during a pinch).
        {80, 40, 120, 78, kArea, {166, 0, 308, 266}, 500},
        {100, 40, 120, 97, kArea, {196, 0, 248, 214}, 1},
    };
    for (const WheelCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.lineNo << " rows, snapshot " << c.blineno << ", delta " << c.delta);
        const lodra::WheelZoom z =
            lodra::WheelZoomStep(c.lineNo, c.blineno, c.delta, kCx, kWx, kWy);
        EXPECT_EQ(z.rows, c.rows);
        EXPECT_EQ(z.g, static_cast<float>(static_cast<double>(c.rows) / c.blineno));
        EXPECT_EQ(z.src, c.src);
        EXPECT_EQ(z.dst, c.dst);
        EXPECT_EQ(z.interval, c.interval);
    }
}

struct PinchCase {
    int distance, initdistance, blineno;
    int rows;
    BltRect src, dst;
};

TEST(ZoomStep, PinchStep) {
    const PinchCase cases[] = {
        {400, 200, 40, 20, kArea, {-280, 0, 1200, 1040}},
        {100, 200, 40, 80, {-280, 0, 1200, 1040}, kArea},
        {10, 200, 40, 400, {-2680, 0, 6000, 5200}, kArea},  // the ratio stops at 0.1
        {4000, 200, 40, 4, kArea, {-2680, 0, 6000, 5200}},  // and at 10
        {200, 200, 40, 40, kArea, kArea},
        {200, 100, 45, 22, kArea, {-294, 0, 1228, 1064}},  // 22.5 goes to 22
        {0, 100, 100, 512, {-1216, 0, 3072, 2662}, kArea},
        {-5, 100, 100, 512, {-1216, 0, 3072, 2662}, kArea},
        {4000, 200, 1, 1, kArea, kArea},
    };
    for (const PinchCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.distance << " of " << c.initdistance << " over " << c.blineno << " rows");
        const lodra::ZoomStep z =
            lodra::PinchZoomStep(c.distance, c.initdistance, c.blineno, kCx, kWx, kWy);
        EXPECT_EQ(z.rows, c.rows);
        EXPECT_EQ(z.src, c.src);
        EXPECT_EQ(z.dst, c.dst);
    }
    EXPECT_EQ(lodra::PinchStartDistance(5), 10);
    EXPECT_EQ(lodra::PinchStartDistance(-3), 10);
    EXPECT_EQ(lodra::PinchStartDistance(10), 10);
    EXPECT_EQ(lodra::PinchStartDistance(200), 200);
}

// ---- The window ----

// Counts the paints of one widget.
class PaintCounter : public QObject {
  public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
};

class ZoomTest : public FormTest {
  protected:
    void SetUp() override {
        FormTest::SetUp();
        form = MakeActiveForm();
        form->SetClientWidth(640 + 165 + 14);
        form->SetClientHeight(520 + 21 + 14);
        ASSERT_EQ(form->PImage->Width(), 640);
        ASSERT_EQ(form->PImage->Height(), 520);
        ASSERT_EQ(form->cx, kCx);
        ASSERT_EQ(form->wx, kWx);
        ASSERT_EQ(form->wy, kWy);
        form->PImage->installEventFilter(&painted);
    }

    void StartAt(int rows) {
        form->TrackBar1->SetPosition(rows);
        ASSERT_EQ(form->Blineno, rows);
        QCoreApplication::processEvents();
    }

    const QImage& Shown() { return form->PImage->Picture()->Image(); }

    // What `action` left on the image when the track bar started the full redraw, or at
    // its end when there was none; and the paints of the image until then.
    QImage PreviewOf(const std::function<void()>& action, int* paintsBefore) {
        QImage preview;
        painted.paints = 0;
        const vcl::TNotifyEvent change = form->TrackBar1->OnChange;
        form->TrackBar1->OnChange = [&](vcl::TObject* s) {
            preview = Shown().copy();
            *paintsBefore = painted.paints;
            change(s);
        };
        action();
        form->TrackBar1->OnChange = change;
        if (preview.isNull()) {
            preview = Shown().copy();
            *paintsBefore = painted.paints;
        }
        return preview;
    }

    void ExpectRowControlsShowLineNo() {
        EXPECT_EQ(form->Edit1->Text(), QString::number(form->LineNo));
        EXPECT_EQ(form->TrackBar1->Position(), form->LineNo);
        EXPECT_EQ(form->TrackBar1->SelEnd(), form->LineNo);
    }

    std::unique_ptr<Tform1> form;
    PaintCounter painted;
};

QRect ToQRect(BltRect r) {
    return QRect(r.left, r.top, r.width, r.height);
}

struct ShownWheelCase {
    int rows, delta, newRows;
    BltRect src, dst;
    int interval, redraws;
};

TEST_F(ZoomTest, WheelShowsTheStretchedSnapshotUntilTheFullRedraw) {
    const ShownWheelCase cases[] = {
        {40, 120, 39, {27, 0, 586, 508}, kArea, 500, 1},
        {40, -120, 41, kArea, {27, 0, 586, 508}, 500, 1},
        {6, 1000, 4, {120, 0, 400, 346}, kArea, 500, 1},
        {40, 2000, 20, {170, 0, 300, 260}, kArea, 1, 1},
        {512, -120, 512, kArea, kArea, 500, 0},
    };
    for (const ShownWheelCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << " rows, delta " << c.delta);
        StartAt(c.rows);
        const QImage before = Shown().copy();
        ASSERT_EQ(before, form->Bbm->Image());
        const vcl::TBitmap* snapshot = form->Bbm.get();
        const int redraws = form->RedrawCount;
        int paints = 0;
        const QImage preview =
            PreviewOf([&] { SendWheel(form->PImage, QPoint(0, c.delta)); }, &paints);

        const QImage expected = NearestStretch(before, before, ToQRect(c.src), ToQRect(c.dst));
        EXPECT_TRUE(preview == expected);
        EXPECT_EQ(expected != before, c.src != c.dst) << "the oracle shows the change";
        EXPECT_GE(paints, 1) << "the preview is painted at once";
        EXPECT_EQ(form->RedrawCount - redraws, c.redraws);
        EXPECT_EQ(form->LineNo, c.newRows);
        EXPECT_EQ(form->Blineno, c.newRows);
        ExpectRowControlsShowLineNo();
        EXPECT_EQ(form->Timer1->Interval(), c.interval);
        if (c.redraws > 0) {
            EXPECT_NE(form->Bbm.get(), snapshot);
            EXPECT_TRUE(Shown() == form->Bbm->Image()) << "the full redraw replaces the preview";
            EXPECT_FALSE(Shown() == preview);
        } else {
            EXPECT_EQ(form->Bbm.get(), snapshot);
        }
    }
}

TEST_F(ZoomTest, WheelOverAnyControlIsTheWindowsAndTurnsNoControl) {
    StartAt(40);
    const std::vector<QWidget*> targets = {form->ComboBox1, form->TrackBar1, form->Edit1,
                                           form->PImage,    form->Panel3,    form->RadioButton2,
                                           form->cbBdr,     form->Label23,   form->Sbar,
                                           form->Shape1,    form.get()};
    for (QWidget* target : targets) {
        SCOPED_TRACE(target->objectName().toStdString());
        const int redraws = form->RedrawCount;
        SendWheel(target, QPoint(0, 120));
        EXPECT_EQ(form->LineNo, 39);
        ExpectRowControlsShowLineNo();
        SendWheel(target, QPoint(0, -120));  // 40.17 rounds back to 40
        EXPECT_EQ(form->LineNo, 40);
        EXPECT_EQ(form->RedrawCount - redraws, 2);
        ExpectRowControlsShowLineNo();
        EXPECT_EQ(form->ComboBox1->ItemIndex(), 2);
        EXPECT_EQ(form->ComboBox1->Text(), "4");
        EXPECT_EQ(form->ModeNo, 4);
        EXPECT_TRUE(form->RadioButton1->Checked());
        EXPECT_TRUE(form->cbBdr->Checked());
    }
}

TEST_F(ZoomTest, EverySmallStepOfAFineWheelMovesOneRow) {
    StartAt(40);
    const int redraws = form->RedrawCount;
    for (int i = 0; i < 5; ++i) SendWheel(form->PImage, QPoint(0, 15));
    EXPECT_EQ(form->LineNo, 35);
    for (int i = 0; i < 3; ++i) SendWheel(form->PImage, QPoint(0, -1));
    EXPECT_EQ(form->LineNo, 38);
    EXPECT_EQ(form->RedrawCount - redraws, 8);
    ExpectRowControlsShowLineNo();
}

// ---- The pinch ----

class ZoomPinchTest : public ZoomTest {
  protected:
    // One touchpad event over the image; whether the image took it.
    bool Touchpad(Qt::NativeGestureType type, double value = 0) {
        const QPointF at(320, 100);
        QNativeGestureEvent e(type, QPointingDevice::primaryPointingDevice(), 2, at, at,
                              form->PImage->mapToGlobal(at), value, QPointF());
        e.setAccepted(false);
        QApplication::sendEvent(form->PImage, &e);
        return e.isAccepted();
    }
    // A pinch event as the image's handler sees it; its Handled afterwards.
    bool Gesture(int id, unsigned flags, int distance, bool handled = false) {
        vcl::TGestureEventInfo info;
        info.GestureID = id;
        info.Flags = flags;
        info.Distance = distance;
        form->PImageGesture(form->PImage, info, handled);
        return handled;
    }
};

TEST_F(ZoomPinchTest, TouchpadPinchPreviewsTheSnapshotAndEndsInOneFullRedraw) {
    const vcl::TColor background = 0x0080C0E0;
    form->ModeColor[10] = background;
    form->ModeColor[1] = 0x000000FF;
    StartAt(40);
    const QImage snapshot = form->Bbm->Image().copy();
    const vcl::TBitmap* snapshotBitmap = form->Bbm.get();
    const int redraws = form->RedrawCount;
    const int interval = form->Timer1->Interval();

    EXPECT_FALSE(Touchpad(Qt::BeginNativeGesture));
    // Fingers spread to twice the distance: 20 rows, the drawing area shown twice as large.
    EXPECT_TRUE(Touchpad(Qt::ZoomNativeGesture, 1.0));
    EXPECT_EQ(form->initdistance, vcl::TZoomGestureTracker::kStartDistance);
    EXPECT_EQ(form->LineNo, 20);
    const QImage zoomedIn = Shown().copy();
    for (int y = 0; y < 520; ++y)
        for (int x = 0; x < 640; ++x)
            ASSERT_EQ(zoomedIn.pixel(x, y), snapshot.pixel(160 + x / 2, y / 2)) << x << "," << y;

    // Then to half the starting distance: 80 rows, a source twice the drawing area's size.
    EXPECT_TRUE(Touchpad(Qt::ZoomNativeGesture, -1.5));
    EXPECT_EQ(form->LineNo, 80);
    const QImage zoomedOut = Shown().copy();
    for (int y = 0; y < 520; ++y)
        for (int x = 0; x < 640; ++x) {
            const int u = 2 * x - 319, v = 2 * y + 1;  // the source pixel under the centre
            QRgb expected;
            if (x < 20 || x >= 620)
                expected = zoomedIn.pixel(x, y);  // beside the drawing area: left as it was
            else if (u >= 0 && u < 640 && v < 520)
                expected = snapshot.pixel(u, v);
            else
                expected = vcl::ToQColor(background).rgb();
            ASSERT_EQ(zoomedOut.pixel(x, y), expected) << x << "," << y;
        }

    // Steps neither redraw nor move the controls nor the timer.
    EXPECT_EQ(form->RedrawCount, redraws);
    EXPECT_EQ(form->Bbm.get(), snapshotBitmap);
    EXPECT_EQ(form->Blineno, 40);
    EXPECT_EQ(form->Edit1->Text(), "40");
    EXPECT_EQ(form->TrackBar1->Position(), 40);
    EXPECT_EQ(form->Timer1->Interval(), interval);

    EXPECT_TRUE(Touchpad(Qt::EndNativeGesture));
    EXPECT_EQ(form->LineNo, 80);
    ExpectRowControlsShowLineNo();
    EXPECT_EQ(form->RedrawCount - redraws, 1);
    EXPECT_EQ(form->Blineno, 80);
    EXPECT_TRUE(Shown() == form->Bbm->Image());
}

// A touchpad pinch as Qt's X11 plugin reports libinput's: a begin, then per update a pan, a
// rotation and a zoom whose value is the change of libinput's scale since the previous
// update, then an end; sent to the window, whose routing finds the image under the fingers.
TEST_F(ZoomPinchTest, TouchpadPinchEndsWhereTheFingersScaleSays) {
    const QPointingDevice touchpad("touchpad", 7, QInputDevice::DeviceType::TouchPad,
                                   QPointingDevice::PointerType::Finger,
                                   QInputDevice::Capability::Position, 2, 0);
    const QPointF at = QPointF(form->PImage->mapTo(form.get(), QPoint(320, 100)));
    const QPointF global = QPointF(form->mapToGlobal(at.toPoint()));
    auto send = [&](Qt::NativeGestureType type, double value, QPointF delta = {}) {
        QNativeGestureEvent e(type, &touchpad, 2, at, at, global, value, delta);
        QApplication::sendEvent(form->windowHandle(), &e);
    };
    // The fingers' distance at the end against at the begin, reached in so many updates.
    for (const double scale : {2.0, 0.5, 3.0})
        for (const int updates : {1, 10, 40}) {
            SCOPED_TRACE(testing::Message()
                         << "scale " << scale << " in " << updates << " updates");
            StartAt(40);
            send(Qt::BeginNativeGesture, 0);
            double last = 1;
            for (int i = 1; i <= updates; ++i) {
                const double now = 1 + (scale - 1) * i / updates;
                send(Qt::PanNativeGesture, 0, QPointF(0.5, -0.25));
                send(Qt::RotateNativeGesture, 0.3);
                send(Qt::ZoomNativeGesture, now - last);
                last = now;
            }
            // The pinch's rule: the row count divided by the scale, rounded.
            const int expected = static_cast<int>(std::lround(40 / scale));
            EXPECT_EQ(form->LineNo, expected);
            EXPECT_EQ(form->Blineno, 40) << "no full redraw before the end";
            send(Qt::EndNativeGesture, 0);
            EXPECT_EQ(form->LineNo, expected);
            EXPECT_EQ(form->Blineno, expected);
            ExpectRowControlsShowLineNo();
        }
}

TEST_F(ZoomPinchTest, FlagsDistancesAndOtherGestures) {
    StartAt(40);
    const int redraws = form->RedrawCount;
    const QImage before = Shown().copy();

    // Nothing happens for a zero distance or another gesture, and Handled stays as it was.
    for (bool handled : {false, true}) {
        EXPECT_EQ(Gesture(vcl::igiZoom, 0, 0, handled), handled);
        EXPECT_EQ(Gesture(vcl::igiZoom, vcl::gfBegin, 0, handled), handled);
        EXPECT_EQ(Gesture(vcl::igiZoom, vcl::gfEnd, 0, handled), handled);
        EXPECT_EQ(Gesture(260, 0, 400, handled), handled);
        EXPECT_EQ(Gesture(261, vcl::gfBegin, 50, handled), handled);
        EXPECT_EQ(Gesture(256, vcl::gfEnd, 50, handled), handled);
    }
    EXPECT_EQ(form->initdistance, 100);
    EXPECT_EQ(form->LineNo, 40);
    EXPECT_EQ(form->RedrawCount, redraws);
    EXPECT_TRUE(Shown() == before);

    // A step without a begin works against the last recorded distance.
    EXPECT_TRUE(Gesture(vcl::igiZoom, 0, 200));
    EXPECT_EQ(form->LineNo, 20);
    // A begin records its distance, at least 10, and does nothing else.
    EXPECT_TRUE(Gesture(vcl::igiZoom, vcl::gfBegin, 5));
    EXPECT_EQ(form->initdistance, 10);
    EXPECT_EQ(form->LineNo, 20);
    EXPECT_TRUE(Gesture(vcl::igiZoom, vcl::gfBegin, 200));
    EXPECT_EQ(form->initdistance, 200);
    EXPECT_TRUE(Gesture(vcl::igiZoom, 0, 10));
    EXPECT_EQ(form->LineNo, 400);
    EXPECT_EQ(form->RedrawCount, redraws);
    EXPECT_EQ(form->Edit1->Text(), "40");

    // Inertia ends a pinch as the end does; a begin with another flag is an end, too.
    EXPECT_TRUE(Gesture(vcl::igiZoom, vcl::gfInertia, 10));
    ExpectRowControlsShowLineNo();
    EXPECT_EQ(form->RedrawCount - redraws, 1);
    EXPECT_EQ(form->Blineno, 400);
    // At the count the track bar already shows, an end redraws nothing.
    EXPECT_TRUE(Gesture(vcl::igiZoom, vcl::gfEnd, 10));
    EXPECT_TRUE(Gesture(vcl::igiZoom, vcl::gfBegin | vcl::gfEnd, 70));
    EXPECT_EQ(form->initdistance, 200);
    EXPECT_EQ(form->RedrawCount - redraws, 1);
    ExpectRowControlsShowLineNo();
}

// ---- The timer ----

class ZoomTimerTest : public FormTest {};

TEST_F(ZoomTimerTest, TicksOnceAfterStartUpThenOnlyWhenAWheelArmsIt) {
    auto form = MakeForm();
    form->ShowForm();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    const int startUp = form->RedrawCount;
    EXPECT_EQ(form->Timer1->Interval(), 1000);
    EXPECT_TRUE(form->Timer1->Pending());
    // That a timer waits its interval is the timer's own test; here the tick comes sooner.
    form->Timer1->SetInterval(20);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->RedrawCount > startUp; }, 3000));
    EXPECT_EQ(form->RedrawCount, startUp + 1);
    EXPECT_EQ(form->Timer1->Interval(), 0);
    EXPECT_FALSE(form->Timer1->Pending());

    // Each wheel event starts the 500 ms anew: the tick comes after the last one.
    SendWheel(form->PImage, QPoint(0, 120));
    EXPECT_EQ(form->LineNo, 5);
    EXPECT_EQ(form->Timer1->Interval(), 500);
    EXPECT_TRUE(form->Timer1->Pending());
    const int afterFirst = form->RedrawCount;
    QTest::qWait(300);
    EXPECT_EQ(form->RedrawCount, afterFirst);
    // Had the first countdown gone on, its tick would come some 200 ms after the second.
    int afterSecond = 0;
    EXPECT_FALSE(HappenedWithin(
        350, [&] { return form->RedrawCount > afterSecond; },
        [&] {
            SendWheel(form->PImage, QPoint(0, 120));
            afterSecond = form->RedrawCount;
        }))
        << "the countdown of the first event went on";
    EXPECT_EQ(form->LineNo, 4);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->RedrawCount > afterSecond; }, 3000));
    EXPECT_EQ(form->RedrawCount, afterSecond + 1);
    EXPECT_FALSE(form->Timer1->Pending());

    // A large step replaces a pending 500 ms by 1 ms.
    SendWheel(form->PImage, QPoint(0, 120));
    EXPECT_EQ(form->LineNo, 3);
    SendWheel(form->PImage, QPoint(0, -4000));  // twice the rows: g = 2
    EXPECT_EQ(form->LineNo, 6);
    EXPECT_EQ(form->Timer1->Interval(), 1);
    const int afterBigStep = form->RedrawCount;
    EXPECT_TRUE(HappenedWithin(100, [&] { return form->RedrawCount > afterBigStep; }));
    EXPECT_EQ(form->Timer1->Interval(), 0);
    EXPECT_FALSE(form->Timer1->Pending());
    EXPECT_FALSE(HappenedWithin(50, [&] { return form->RedrawCount > afterBigStep + 1; }));
}

}  // namespace
