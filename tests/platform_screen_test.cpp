// The monitor a window's rectangle belongs to, the screen's facts, and the centring of a
// form that shows itself in the middle of the screen.
#include <gtest/gtest.h>

#include <QTest>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/forms.h"
#include "platform/screen.h"
#include "platform/system_calls.h"
#include "test_helpers.h"

using namespace vcl;

namespace {

// Feeds made-up monitor lists to Screen() and checks which monitor it picks for a rectangle, what
// it reports as screen and work area, and where a centred form lands. SetUp replaces the
// Sys().monitors callback with one that returns the fixture's vector as it stands at the call, so
// a test may assign the list at any point before it asks Screen(). The first entry counts as the
// primary monitor. One test drops the callback again to compare the real list with Qt's.
class PlatformScreen : public ::testing::Test {
  protected:
    void SetUp() override {
        Sys().Reset();
        Sys().monitors = [this] { return monitors; };
    }
    // The installed callback holds this fixture's address, so it has to go before the fixture is
    // destroyed.
    void TearDown() override { Sys().Reset(); }
    std::vector<TMonitor> monitors;
};

struct FromRectCase {
    const char* name;
    TRect rect;
    // The left edge is enough to tell the two monitors apart: 0 or 1920.
    int expectedLeft;  // of the monitor chosen
};
std::ostream& operator<<(std::ostream& o, const FromRectCase& c) {
    return o << c.name;
}

class PlatformMonitorFromRect : public PlatformScreen,
                                public ::testing::WithParamInterface<FromRectCase> {};

// Primary 1920 x 1080 at 0, 0; a second monitor 1280 x 1024 to its right.
TEST_P(PlatformMonitorFromRect, LargestShareThenNearest) {
    monitors = {Monitor(0, 0, 1920, 1080, 40), Monitor(1920, 0, 1280, 1024)};
    const FromRectCase c = GetParam();
    EXPECT_EQ(Screen()->MonitorFromRect(c.rect).Left(), c.expectedLeft);
}

// MostlyOnSecond has 120 of its 800 columns on the primary and 680 on the second;
// EvenSplitTakesTheFirst has 100 on each, and list order decides. BelowTheSecond touches neither:
// it is 76 below the second monitor, but 80 to the right of the primary and 20 below it. An empty
// rectangle shares no area with a monitor, yet must still find the one it lies in.
INSTANTIATE_TEST_SUITE_P(
    Rects, PlatformMonitorFromRect,
    ::testing::Values(FromRectCase{"OnPrimary", Rect(236, 150, 1060, 737), 0},
                      FromRectCase{"OnSecond", Rect(2000, 100, 2800, 700), 1920},
                      FromRectCase{"MostlyOnSecond", Rect(1800, 0, 2600, 600), 1920},
                      FromRectCase{"MostlyOnPrimary", Rect(1200, 0, 2000, 600), 0},
                      FromRectCase{"EvenSplitTakesTheFirst", Rect(1820, 0, 2020, 100), 0},
                      FromRectCase{"BelowTheSecond", Rect(2000, 1100, 2100, 1200), 1920},
                      FromRectCase{"LeftOfEverything", Rect(-900, 100, -100, 500), 0},
                      FromRectCase{"EmptyRectInsideSecond", Rect(2500, 500, 2500, 500), 1920}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlatformScreen, ScreenIsThePrimaryMonitorWhereverItLies) {
    // The primary is the first entry, not the one at 0, 0. Its work area is 1080 less the 40
    // reserved, 1040.
    monitors = {Monitor(1280, 0, 1920, 1080, 40), Monitor(0, 0, 1280, 1024)};
    EXPECT_EQ(Screen()->Width(), 1920);
    EXPECT_EQ(Screen()->Height(), 1080);
    EXPECT_EQ(Screen()->WorkAreaHeight(), 1040);
    // A design rectangle at 236, 150 lies on the other monitor.
    const TMonitor m = Screen()->MonitorFromRect(Rect(236, 150, 1060, 737));
    EXPECT_EQ(m.Width(), 1280);
    EXPECT_EQ(m.Height(), 1024);
}

struct WorkAreaCase {
    const char* name;
    const char* platform;
    TMonitor monitor;
    int workAreaHeight;
    int secondWorkAreaHeight;  // of a 1920 x 1080 monitor beside it that reports none
};
std::ostream& operator<<(std::ostream& o, const WorkAreaCase& c) {
    return o << c.name;
}

class PlatformWorkArea : public PlatformScreen,
                         public ::testing::WithParamInterface<WorkAreaCase> {};

// Wayland reports no work area: its available area is the whole output.
TEST_P(PlatformWorkArea, RoomForPanelsWhereThePlatformReportsNone) {
    const WorkAreaCase c = GetParam();
    // The callback refers to c, which must therefore outlive the Screen() calls below.
    Sys().platformName = [&c] { return QString(c.platform); };
    monitors = {c.monitor, Monitor(1366, 0, 1920, 1080)};
    const std::vector<TMonitor> all = Screen()->Monitors();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].WorkareaRect.Height(), c.workAreaHeight);
    // The top edge must not move, so any reserve comes off the bottom.
    EXPECT_EQ(all[0].WorkareaRect.Top, c.monitor.WorkareaRect.Top);
    EXPECT_EQ(all[0].BoundsRect, c.monitor.BoundsRect);
    EXPECT_EQ(Screen()->WorkAreaHeight(), c.workAreaHeight);
    EXPECT_EQ(all[1].WorkareaRect.Height(), c.secondWorkAreaHeight);
}

// On Wayland a monitor without a reported work area loses 80 pixels: 768 becomes 688 and 1080
// becomes 1000. The choice is made for each monitor by itself: in WaylandReported the first keeps
// its reported 768 - 32 = 736 while the second still loses 80.
INSTANTIATE_TEST_SUITE_P(
    Platforms, PlatformWorkArea,
    ::testing::Values(
        WorkAreaCase{"X11AsReported", "xcb", Monitor(0, 0, 1366, 768), 768, 1080},
        WorkAreaCase{"X11WithPanel", "xcb", Monitor(0, 0, 1366, 768, 32), 736, 1080},
        WorkAreaCase{"Wayland", "wayland", Monitor(0, 0, 1366, 768), 688, 1000},
        WorkAreaCase{"WaylandEgl", "wayland-egl", Monitor(0, 0, 1366, 768), 688, 1000},
        // A work area that is reported is believed.
        WorkAreaCase{"WaylandReported", "wayland", Monitor(0, 0, 1366, 768, 32), 736, 1000},
        WorkAreaCase{"Offscreen", "offscreen", Monitor(0, 0, 1366, 768), 768, 1080}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlatformScreen, WaylandReserveLeavesATinyMonitorNoNegativeArea) {
    Sys().platformName = [] { return QString("wayland"); };
    monitors = {Monitor(0, 0, 320, 60)};
    // 60 less the reserve of 80 would be -20; the height stops at 0.
    EXPECT_EQ(Screen()->WorkAreaHeight(), 0);
}

TEST_F(PlatformScreen, NoMonitorsGiveAnEmptyOne) {
    monitors = {};
    EXPECT_EQ(Screen()->Height(), 0);
    EXPECT_EQ(Screen()->MonitorFromRect(Rect(0, 0, 10, 10)).Width(), 0);
}

TEST_F(PlatformScreen, RealMonitorsListThePrimaryFirst) {
    // Drops the callback from SetUp, so that the list comes from the running platform.
    Sys().Reset();
    const std::vector<TMonitor> all = Screen()->Monitors();
    ASSERT_FALSE(all.empty());
    const QRect g = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(all.front().Width(), g.width());
    EXPECT_EQ(all.front().Height(), g.height());
    EXPECT_LE(all.front().WorkareaRect.Height(), g.height());
}

TEST_F(PlatformScreen, CentredFormUsesTheWholeScreenAndTheFormsMonitor) {
    monitors = {Monitor(0, 0, 1920, 1080, 40)};
    TForm form(nullptr);
    form.SetBounds(236, 150, 600, 400);
    EXPECT_EQ(form.Monitor().Width(), 1920);
    form.Position = TPosition::poScreenCenter;
    form.ShowForm();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // The frame is centred; offscreen windows have one of a few pixels.
    const QRect frame = form.frameGeometry();
    // Without a frame wider than the form, the next check could not tell centring the frame from
    // centring the form.
    ASSERT_GT(frame.width(), form.width());
    // The full height of 1080 counts; centring in the work area of 1040 would put the frame 20
    // pixels higher.
    EXPECT_EQ(frame.topLeft(), QPoint((1920 - frame.width()) / 2, (1080 - frame.height()) / 2));
}

}  // namespace
