// What the system draws for the window (message boxes, tool tips, the indicators of radio
// buttons and check boxes) at the scale the window sized itself by, never below its size at
// 96 pixels per inch: on a 3840 x 2160 screen as large as the window's own controls.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QTimer>
#include <QToolTip>
#include <cmath>
#include <memory>
#include <ostream>
#include <string>

#include "form_fixture.h"
#include "platform/system_drawn.h"

using namespace vcl;

namespace {

struct ScaleCase {
    const char* name;
    int screenW, screenH;
    double drawnAt;  // the scale the system draws its parts at there
};
std::ostream& operator<<(std::ostream& o, const ScaleCase& c) {
    return o << c.name;
}

const ScaleCase kCases[] = {
    {"Uhd", 3840, 2160, 2160 / 626.0},
    {"FullHd", 1920, 1080, 1080 / 626.0},
    {"DesignSize", 827, 626, 1},
    {"Vga", 640, 480, 1},  // the window shrinks, the system's parts do not
};

// n pixels at 96 dpi at the case's scale.
int At(const ScaleCase& c, int n) {
    return static_cast<int>(std::lround(n * c.drawnAt));
}

// The style the program's controls are drawn with, as it comes, to ask sizes at 96 dpi.
int Unscaled(QStyle::PixelMetric m) {
    const std::unique_ptr<QStyle> style(QStyleFactory::create(QApplication::style()->name()));
    return style->pixelMetric(m);
}

class SystemDrawnTest : public FormTest, public ::testing::WithParamInterface<ScaleCase> {
  protected:
    void SetUp() override {
        FormTest::SetUp();
        system.monitors = {Monitor(0, 0, GetParam().screenW, GetParam().screenH)};
        form_ = MakeForm();
    }
    void TearDown() override {
        QToolTip::hideText();
        form_.reset();
        SetSystemDrawnScale(1);
        FormTest::TearDown();
    }
    std::unique_ptr<Tform1> form_;
};

TEST_P(SystemDrawnTest, MessageBoxTextIconAndMargins) {
    const ScaleCase c = GetParam();
    const char* text = "'x' is not a valid integer value.";
    // The same box as Qt makes it, to measure against.
    QMessageBox plain(QMessageBox::Critical, "Lodra", text);
    const int textPixels = QFontInfo(plain.font()).pixelSize();
    const QSize iconSize = plain.findChild<QLabel*>("qt_msgboxex_icon_label")->pixmap().size();
    const int margin = plain.layout()->contentsMargins().left();
    ASSERT_GT(textPixels, 0);
    ASSERT_GT(margin, 0);
    // The real box, shown modally, looked at and closed from inside its own event loop.
    SystemHooks real;
    real.Reset();
    Sys().messageBox = real.messageBox;
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seen = true;
        const auto* label = box->findChild<QLabel*>("qt_msgbox_label");
        const auto* icon = box->findChild<QLabel*>("qt_msgboxex_icon_label");
        box->accept();
        ASSERT_NE(label, nullptr);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(QFontInfo(label->font()).pixelSize(), At(c, textPixels));
        EXPECT_EQ(icon->pixmap().size(),
                  QSize(At(c, iconSize.width()), At(c, iconSize.height())));
        EXPECT_EQ(box->layout()->contentsMargins().left(), At(c, margin));
    });
    ShowMessageBox(text, "Lodra", TMsgIcon::Error);
    EXPECT_TRUE(seen);
}

TEST_P(SystemDrawnTest, ToolTipText) {
    const int text = QApplication::font().pixelSize();
    ASSERT_GT(text, 0);
    // The hint of the reset button, as Qt shows it when the pointer rests there.
    form_->ShowForm();
    QWidget* button = form_->btninit;
    ASSERT_FALSE(button->toolTip().isEmpty());
    QHelpEvent rest(QEvent::ToolTip, QPoint(2, 2), button->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(button, &rest);
    ASSERT_TRUE(QToolTip::isVisible());
    QWidget* tip = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->inherits("QTipLabel") && w->isVisible()) tip = w;
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(QFontInfo(tip->font()).pixelSize(), At(GetParam(), text));
    EXPECT_GE(tip->height(), tip->fontMetrics().height());
}

// The indicators are drawn at the size the style is asked for: their pixels reach across
// the whole of it, not just across a 96-dpi glyph in its corner.
TEST_P(SystemDrawnTest, RadioAndCheckIndicators) {
    const ScaleCase c = GetParam();
    for (QAbstractButton* b : {static_cast<QAbstractButton*>(form_->RadioButton1),
                               static_cast<QAbstractButton*>(form_->cbBdr)}) {
        SCOPED_TRACE(b->objectName().toStdString());
        const bool check = b == form_->cbBdr;
        const int designed =
            Unscaled(check ? QStyle::PM_IndicatorWidth : QStyle::PM_ExclusiveIndicatorWidth);
        const int want = std::min(At(c, designed), b->height());
        QStyleOptionButton opt;
        opt.initFrom(b);
        const QRect box = b->style()->subElementRect(
            check ? QStyle::SE_CheckBoxIndicator : QStyle::SE_RadioButtonIndicator, &opt, b);
        EXPECT_EQ(box.width(), want);
        EXPECT_EQ(box.height(), want);

        const QImage shot = b->grab().toImage();
        const QRgb face = shot.pixel(shot.width() - 1, 0);
        QRect ink;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                if (shot.pixel(x, y) != face) ink |= QRect(x, y, 1, 1);
        EXPECT_GE(ink.width(), want - 2);
        EXPECT_GE(ink.height(), want - 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, SystemDrawnTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
