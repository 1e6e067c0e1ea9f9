// A copy of a picture without pixels (the window too small to draw in) leaves the clipboard
// as it was; the smallest pictures that have pixels are still copied.
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QSvgRenderer>
#include <ostream>
#include <string>

#include "form_fixture.h"
#include "platform/clipbrd.h"
#include "platform/system_calls.h"

namespace {

constexpr int kDesign = -1;  // the image keeps its size in that direction

struct EmptyCase {
    const char* name;
    int imageW, imageH;  // PImage's size when the copy button is pressed
    bool shift;
    bool copied;
};
std::ostream& operator<<(std::ostream& o, const EmptyCase& c) {
    return o << c.name;
}

// Sizes as FormResize derives the drawing area: a picture 1 pixel wide or high has pixels
// but no drawing area (wx or wy is 0), so only its Shift copy is empty.
const EmptyCase kCases[] = {
    {"PlainNoWidth", 0, kDesign, false, false},
    {"PlainNoHeight", kDesign, 0, false, false},
    {"PlainOnePixelWide", 1, kDesign, false, true},
    {"ShiftNoWidth", 0, kDesign, true, false},
    {"ShiftOnePixelWide", 1, kDesign, true, false},
    {"ShiftOnePixelHigh", kDesign, 1, true, false},
    {"ShiftTwoPixelsWide", 2, kDesign, true, true},
};

class EmptyCopyTest : public FormTest, public ::testing::WithParamInterface<EmptyCase> {};

TEST_P(EmptyCopyTest, NothingToCopyLeavesTheClipboardAsItWas) {
    const EmptyCase c = GetParam();
    auto f = MakeForm();
    // The client area grows or shrinks with the image, pixel for pixel.
    if (c.imageW != kDesign) f->SetClientWidth(f->ClientWidth() + c.imageW - f->PImage->Width());
    if (c.imageH != kDesign)
        f->SetClientHeight(f->ClientHeight() + c.imageH - f->PImage->Height());
    if (c.imageW != kDesign) {
        ASSERT_EQ(f->PImage->Width(), c.imageW);
    }
    if (c.imageH != kDesign) {
        ASSERT_EQ(f->PImage->Height(), c.imageH);
    }

    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText("copied before");
    vcl::Sys().keyboardModifiers = [&c] {
        return c.shift ? Qt::KeyboardModifiers(Qt::ShiftModifier) : Qt::KeyboardModifiers();
    };
    f->BtnCopy->Click();

    const QMimeData* clip = clipboard->mimeData();
    const bool picture = clip->hasImage() || clip->hasFormat(vcl::kSvgMime) ||
                         clip->hasFormat(vcl::kEmfMime) || clip->hasFormat(vcl::kOfficeEmfMime);
    EXPECT_EQ(picture, c.copied);
    if (!c.copied) {
        EXPECT_EQ(clip->text(), "copied before");
        return;
    }
    // What is offered has pixels a reader can take.
    if (c.shift) {
        QSvgRenderer svg(clip->data(vcl::kSvgMime));
        ASSERT_TRUE(svg.isValid());
        EXPECT_FALSE(svg.defaultSize().isEmpty()) << svg.defaultSize().width();
    } else {
        const QImage image = qvariant_cast<QImage>(clip->imageData());
        EXPECT_EQ(image.width(), c.imageW);
        EXPECT_GT(image.height(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, EmptyCopyTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
