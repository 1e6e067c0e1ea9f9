// The copy button: the image's bitmap on a plain click, the picture at twice the scale as an
// Enhanced Metafile and SVG with Shift, the key read when the handler runs.
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QSvgRenderer>
#include <QTest>
#include <cstring>

#include "form_fixture.h"
#include "platform/clipbrd.h"
#include "platform/system_calls.h"

namespace {

int32_t Int32At(const QByteArray& b, int offset) {
    int32_t v = 0;
    std::memcpy(&v, b.constData() + offset, sizeof v);
    return v;
}

class CopyTest : public FormTest {
  protected:
    void SetUp() override {
        FormTest::SetUp();
        QGuiApplication::clipboard()->clear();
    }
    void HoldShift(bool down) {
        vcl::Sys().keyboardModifiers = [down] {
            return down ? Qt::KeyboardModifiers(Qt::ShiftModifier) : Qt::KeyboardModifiers();
        };
    }
    const QMimeData* Clip() { return QGuiApplication::clipboard()->mimeData(); }
    QImage ImageOf(Tform1& f) {
        return f.PImage->Picture()->Image().convertToFormat(QImage::Format_RGB32);
    }
};

// The image as it stands, also when it shows something other than the last full redraw
// (a zoom preview paints over it).
TEST_F(CopyTest, PlainClickCopiesTheImageAsItIs) {
    auto f = MakeForm();
    HoldShift(false);
    vcl::TCanvas* c = f->PImage->Picture()->Canvas();
    c->Brush.Color = 0x000000FF;
    c->FillRect(vcl::Rect(0, 0, 40, 30));
    f->BtnCopy->Click();
    ASSERT_TRUE(Clip()->hasImage());
    EXPECT_FALSE(Clip()->hasFormat(vcl::kEmfMime));
    EXPECT_FALSE(Clip()->hasFormat(vcl::kOfficeEmfMime));
    const QImage copied =
        qvariant_cast<QImage>(Clip()->imageData()).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(copied.size(), QSize(645, 545));
    EXPECT_EQ(copied, ImageOf(*f));
    EXPECT_NE(copied, f->Bbm->Image().convertToFormat(QImage::Format_RGB32));
}

// 4 wx x 4 wy leaves out the image's margins beside the drawing area; nothing of the
// window changes.
TEST_F(CopyTest, ShiftClickCopiesMetafileAndSvgOfTwiceTheDrawingArea) {
    auto f = MakeForm();
    ASSERT_EQ(f->wx, 314);
    ASSERT_EQ(f->wy, 272);
    const QImage before = ImageOf(*f);
    const int redraws = f->RedrawCount;
    HoldShift(true);
    f->BtnCopy->Click();
    EXPECT_FALSE(Clip()->hasImage());
    ASSERT_TRUE(Clip()->hasFormat(vcl::kEmfMime));
    ASSERT_TRUE(Clip()->hasFormat(vcl::kSvgMime));

    QSvgRenderer svg(Clip()->data(vcl::kSvgMime));
    ASSERT_TRUE(svg.isValid());
    EXPECT_EQ(svg.defaultSize(), QSize(1256, 1088));

    // The header: type 1, bounds in pixels, frame in hundredths of a millimetre at 96 dpi.
    const QByteArray emf = Clip()->data(vcl::kEmfMime);
    ASSERT_GE(emf.size(), 88);
    EXPECT_EQ(Int32At(emf, 0), 1);
    EXPECT_EQ(Int32At(emf, 40), 0x464D4520);  // " EMF"
    EXPECT_EQ(Int32At(emf, 48), emf.size());
    EXPECT_EQ(Int32At(emf, 16), 1256);
    EXPECT_EQ(Int32At(emf, 20), 1088);
    EXPECT_EQ(Int32At(emf, 32), 33232);  // 1256 * 2540 / 96
    EXPECT_EQ(Int32At(emf, 36), 28787);  // 1088 * 2540 / 96
    EXPECT_EQ(Clip()->data(vcl::kOfficeEmfMime), emf) << "office suites read the same metafile";

    EXPECT_EQ(f->RedrawCount, redraws);
    EXPECT_EQ(ImageOf(*f), before);
}

// The key is asked for when the handler runs, whatever the click's own event carried.
TEST_F(CopyTest, ShiftIsTheKeyStateWhenTheHandlerRuns) {
    auto f = MakeActiveForm();
    HoldShift(false);
    QTest::mouseClick(f->BtnCopy, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_TRUE(Clip()->hasImage());
    HoldShift(true);
    QTest::mouseClick(f->BtnCopy, Qt::LeftButton);
    EXPECT_TRUE(Clip()->hasFormat(vcl::kEmfMime));
    EXPECT_FALSE(Clip()->hasImage());
}

TEST(AsyncKeyStateTest, ModifierKeysFromTheWindowSystem) {
    struct Case {
        Qt::KeyboardModifiers held;
        bool shift, control, menu;
    };
    for (const Case c : {Case{{}, false, false, false}, Case{Qt::ShiftModifier, true, false, false},
                         Case{Qt::ControlModifier | Qt::AltModifier, false, true, true},
                         Case{Qt::MetaModifier, false, false, false}}) {
        vcl::Sys().keyboardModifiers = [&c] { return c.held; };
        EXPECT_EQ(vcl::GetAsyncKeyState(vcl::VK_SHIFT) < 0, c.shift) << c.held;
        EXPECT_EQ(vcl::GetAsyncKeyState(vcl::VK_CONTROL) < 0, c.control) << c.held;
        EXPECT_EQ(vcl::GetAsyncKeyState(vcl::VK_MENU) < 0, c.menu) << c.held;
        EXPECT_EQ(vcl::GetAsyncKeyState('A'), 0);
    }
    vcl::Sys().Reset();
}

}  // namespace
