// The program on a desktop scaled to 200 % by its font DPI (the screen of this test says
// 192 pixels per inch, as Xft.dpi or QT_FONT_DPI make it): what is drawn from points comes
// out as at 96. Also the window system chosen from the session's variables.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <QStyleOptionButton>
#include <memory>
#include <ostream>
#include <string>

#include "app/artwork.h"
#include "draw/text_face.h"
#include "form_fixture.h"
#include "platform/desktop.h"

using namespace vcl;

namespace {

// A device at 96 pixels per inch to measure against.
const QImage& At96() {
    static const QImage img = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        i.setDotsPerMeterX(3780);
        i.setDotsPerMeterY(3780);
        return i;
    }();
    return img;
}

// The box of the pixels that are not white.
QRect Ink(const QImage& img) {
    QRect box;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if ((img.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) box |= QRect(x, y, 1, 1);
    return box;
}

class ScaledDesktop : public FormTest {
  protected:
    void SetUp() override {
        FormTest::SetUp();
        pinned_ = QCoreApplication::testAttribute(Qt::AA_Use96Dpi);
        ASSERT_EQ(QGuiApplication::primaryScreen()->logicalDotsPerInch(), 192)
            << "run with QT_QPA_PLATFORM=offscreen:configfile=platform_desktop_test.json";
    }
    void TearDown() override {
        QCoreApplication::setAttribute(Qt::AA_Use96Dpi, pinned_);
        FormTest::TearDown();
    }
    bool pinned_ = false;
    // Qt's default DPI follows the screen again, as without the start-up setting: what
    // draws from points must not depend on that setting alone.
    static void FollowTheScreen() { QCoreApplication::setAttribute(Qt::AA_Use96Dpi, false); }
};

TEST_F(ScaledDesktop, CellDigitsAreAsLargeAsTheirMetrics) {
    FollowTheScreen();
    draw::TextFace& face = draw::TextFace::Get("arial", 23);  // a size no other test draws
    QImage ours(200, 80, QImage::Format_RGB32);
    ours.fill(Qt::white);
    draw::raster::Surface s{reinterpret_cast<uint32_t*>(ours.bits()), 200, 80, 200};
    ASSERT_TRUE(face.DrawDigits(s, draw::raster::Rect{0, 0, 200, 80}, 10, 10, "80", 0));

    QImage qt(200, 80, QImage::Format_RGB32);
    qt.setDotsPerMeterX(3780);
    qt.setDotsPerMeterY(3780);
    qt.fill(Qt::white);
    {
        QPainter p(&qt);
        p.setFont(face.Font());
        p.setPen(Qt::black);
        p.drawText(QPoint(10, 10 + face.Metrics().ascent()), "80");
    }
    const QRect got = Ink(ours), want = Ink(qt);
    ASSERT_FALSE(want.isEmpty());
    EXPECT_NEAR(got.height(), want.height(), 1);
    EXPECT_NEAR(got.width(), want.width(), 1);
    EXPECT_LE(got.bottom(), 10 + face.Metrics().height());
}

TEST_F(ScaledDesktop, BannerIsTheSameWhateverQtsDefaultDpi) {
    const QImage pinned = lodra::TitleBanner();
    FollowTheScreen();
    EXPECT_EQ(lodra::TitleBanner(), pinned);
}

TEST_F(ScaledDesktop, RadioAndCheckIndicatorsAsAt96Dpi) {
    auto f = MakeForm();
    for (QAbstractButton* b : {static_cast<QAbstractButton*>(f->RadioButton1),
                               static_cast<QAbstractButton*>(f->cbBdr)}) {
        SCOPED_TRACE(b->objectName().toStdString());
        const auto element =
            b == f->cbBdr ? QStyle::SE_CheckBoxIndicator : QStyle::SE_RadioButtonIndicator;
        QStyleOptionButton shown;
        shown.initFrom(b);
        QStyleOptionButton at96 = shown;
        at96.fontMetrics = QFontMetrics(b->font(), &At96());
        const QRect want = b->style()->subElementRect(element, &at96, b);
        ASSERT_GT(want.width(), 0);
        EXPECT_EQ(b->style()->subElementRect(element, &shown, b).size(), want.size());
    }
}

TEST_F(ScaledDesktop, MessageBoxTextAsAt96Dpi) {
    QMessageBox box(QMessageBox::Critical, "Lodra", "'x' is not a valid integer value.");
    EXPECT_EQ(box.fontMetrics().height(), QFontMetrics(box.font(), &At96()).height());
}

struct PluginCase {
    const char* name;
    const char* chosen;
    const char* wayland;
    const char* x11;
    const char* plugins;
};

std::ostream& operator<<(std::ostream& o, const PluginCase& c) {
    return o << c.name;
}

class PlatformPluginsTest : public ::testing::TestWithParam<PluginCase> {};

TEST_P(PlatformPluginsTest, FromTheSessionsVariables) {
    const PluginCase c = GetParam();
    EXPECT_EQ(PlatformPlugins(c.chosen, c.wayland, c.x11), QByteArray(c.plugins));
}

INSTANTIATE_TEST_SUITE_P(
    Sessions, PlatformPluginsTest,
    ::testing::Values(PluginCase{"WaylandWithoutX", "", "wayland-0", "", "wayland;xcb"},
                      PluginCase{"WaylandWithXWayland", "", "wayland-0", ":0", "wayland;xcb"},
                      PluginCase{"X11Only", "", "", ":1", "xcb"},
                      PluginCase{"UsersChoiceHolds", "xcb", "wayland-0", ":0", "xcb"},
                      PluginCase{"NoDisplay", "", "", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
