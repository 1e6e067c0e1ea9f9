// The picture at the device pixel ratio of the output the window is on: every size and
// coordinate stays in the window's own pixels, the picture, its snapshot and the zoom
// preview have the device's pixels, and the cell under the pointer is the same cell.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMimeData>
#include <QTest>
#include <QWheelEvent>
#include <cmath>

#include "form_fixture.h"
#include "test_helpers.h"

namespace {

constexpr int kW = 640, kH = 520;

class PixelRatioTest : public FormTest, public ::testing::WithParamInterface<double> {
  protected:
    // A shown window whose picture control is kW x kH at `ratio`, at `rows` rows.
    std::unique_ptr<Tform1> FormAt(double ratio, int rows) {
        vcl::Sys().pixelRatio = [this](const QWidget*) { return current; };
        current = ratio;
        auto f = MakeActiveForm();
        f->SetClientWidth(kW + 165 + 14);
        f->SetClientHeight(kH + 21 + 14);
        f->TrackBar1->SetPosition(rows);
        QCoreApplication::processEvents();
        return f;
    }

    static const QImage& Shown(Tform1& f) { return f.PImage->Picture()->Image(); }

    // The mean over every channel of every pixel of |a - b|, with `a` averaged down by
    // `ratio` onto b's pixels (whole ratios only).
    static double MeanDifferenceDown(const QImage& a, const QImage& b, int ratio) {
        double sum = 0;
        for (int y = 0; y < b.height(); ++y)
            for (int x = 0; x < b.width(); ++x)
                for (int shift = 0; shift < 24; shift += 8) {
                    int acc = 0;
                    for (int j = 0; j < ratio; ++j)
                        for (int i = 0; i < ratio; ++i)
                            acc += (a.pixel(x * ratio + i, y * ratio + j) >> shift) & 0xFF;
                    sum +=
                        std::abs(acc / double(ratio * ratio) - ((b.pixel(x, y) >> shift) & 0xFF));
                }
        return sum / (3.0 * b.width() * b.height());
    }

    // Blocks of 2 x 2 device pixels that are not one colour, a share of those that differ
    // from a neighbouring block: zero for a picture drawn at half size and doubled.
    static double ShareOfDetailedBlocks(const QImage& img) {
        int detailed = 0, edges = 0;
        for (int y = 0; y + 3 < img.height(); y += 2)
            for (int x = 0; x + 3 < img.width(); x += 2) {
                const QRgb a = img.pixel(x, y);
                const bool uniform = img.pixel(x + 1, y) == a && img.pixel(x, y + 1) == a &&
                                     img.pixel(x + 1, y + 1) == a;
                const bool edge = !uniform || img.pixel(x + 2, y) != a || img.pixel(x, y + 2) != a;
                edges += edge;
                detailed += !uniform;
            }
        return edges ? double(detailed) / edges : 0;
    }

    double current = 1;
};

TEST_P(PixelRatioTest, SizesStayOursAndThePictureHasTheDevicesPixels) {
    const double ratio = GetParam();
    auto f = FormAt(ratio, 40);
    EXPECT_EQ(f->PImage->Width(), kW);
    EXPECT_EQ(f->PImage->Height(), kH);
    EXPECT_EQ(f->cx, 320);
    EXPECT_EQ(f->wx, 300);
    EXPECT_EQ(f->wy, 260);
    const vcl::TBitmap* picture = f->PImage->Picture();
    EXPECT_EQ(picture->Width(), kW);
    EXPECT_EQ(picture->Height(), kH);
    EXPECT_EQ(picture->PixelRatio(), ratio);
    EXPECT_EQ(Shown(*f).size(), QSize(std::lround(kW * ratio), std::lround(kH * ratio)));
    EXPECT_EQ(Shown(*f).devicePixelRatio(), ratio);
    ASSERT_TRUE(f->Bbm);
    EXPECT_EQ(f->Bbm->Image(), Shown(*f)) << "the snapshot is the device picture";
    EXPECT_EQ(f->Bbm->PixelRatio(), ratio);

    // The plain copy carries the picture as the user sees it: its device pixels.
    QGuiApplication::clipboard()->clear();
    f->BtnCopyClick(f->BtnCopy);
    const QImage copied = QGuiApplication::clipboard()->image();
    EXPECT_EQ(copied.size(), Shown(*f).size());
}

TEST_P(PixelRatioTest, TheCellUnderThePointerIsTheSameCell) {
    auto one = FormAt(1, 40);
    struct Probe {
        QPoint at;
        QString cell, value;
    };
    std::vector<Probe> probes;
    for (QPoint at : {QPoint(320, 10), QPoint(300, 200), QPoint(21, 500), QPoint(619, 505),
                      QPoint(5, 5), QPoint(320, 519)}) {
        one->PImageMouseMove(one->PImage, {}, at.x(), at.y());
        probes.push_back({at, one->Sbar->Panel(0).Text, one->Sbar->Panel(1).Text});
    }
    one.reset();
    auto f = FormAt(GetParam(), 40);
    for (const Probe& p : probes) {
        SCOPED_TRACE(testing::Message() << "at " << p.at.x() << ", " << p.at.y());
        f->PImageMouseMove(f->PImage, {}, p.at.x(), p.at.y());
        EXPECT_EQ(f->Sbar->Panel(0).Text, p.cell);
        EXPECT_EQ(f->Sbar->Panel(1).Text, p.value);
    }
    EXPECT_FALSE(probes[1].cell.isEmpty()) << "a probe over a cell names it";
}

TEST_P(PixelRatioTest, TheWheelPreviewStretchesTheDeviceSnapshot) {
    const double ratio = GetParam();
    auto f = FormAt(ratio, 40);
    const QImage before = Shown(*f).copy();
    QImage preview;
    const vcl::TNotifyEvent change = f->TrackBar1->OnChange;
    f->TrackBar1->OnChange = [&](vcl::TObject* s) {
        preview = Shown(*f).copy();
        change(s);
    };
    // One notch towards fewer rows shows the snapshot's rectangle (27, 0, 586, 508), in our
    // pixels, over the drawing area (20, 0, 600, 520).
    SendWheel(f->PImage, QPoint(0, 120));
    f->TrackBar1->OnChange = change;
    ASSERT_FALSE(preview.isNull());
    ASSERT_EQ(preview.size(), before.size());
    EXPECT_EQ(preview.devicePixelRatio(), ratio);

    // Each device pixel of the area shows the device pixel of the snapshot under its centre;
    // outside the area the picture is as it was.
    auto edge = [&](double v) { return static_cast<int>(std::round(v * ratio)); };
    const QRect dst(edge(20), 0, edge(620) - edge(20), edge(520));
    const QRect src(edge(27), 0, edge(27 + 586) - edge(27), edge(508));
    EXPECT_TRUE(preview == NearestStretch(before, before, src, dst));
    EXPECT_NE(preview, before);
}

INSTANTIATE_TEST_SUITE_P(Ratios, PixelRatioTest, ::testing::Values(1.0, 1.5, 2.0));

class PixelRatioPictureTest : public PixelRatioTest {};

// The same picture, drawn with twice the pixels: averaged back down it is the picture of
// ratio 1 within rounding at the cells' edges, and it has detail a doubled picture lacks.
TEST_F(PixelRatioPictureTest, RatioTwoIsTheSamePictureAtDeviceResolution) {
    for (int rows : {6, 40}) {
        for (int mode : {1, 2}) {
            SCOPED_TRACE(testing::Message() << rows << " rows, text mode " << mode);
            auto one = FormAt(1, rows);
            one->ShowvalMode = mode;
            one->Redraw();
            const QImage low = Shown(*one).copy();
            one.reset();
            auto two = FormAt(2, rows);
            two->ShowvalMode = mode;
            two->Redraw();
            const QImage high = Shown(*two).copy();
            ASSERT_EQ(high.size(), low.size() * 2);
            // Digits rasterized at twice the size differ most (2.1 at 40 rows of values);
            // a text or a cell placed off by a device pixel gives 4.5 and more.
            EXPECT_LT(MeanDifferenceDown(high, low, 2), 3.0);
            EXPECT_GT(ShareOfDetailedBlocks(high), 0.3) << "not pixel-doubled";
            EXPECT_EQ(ShareOfDetailedBlocks(low.scaled(low.size() * 2)), 0.0)
                << "the measure sees a doubled picture as such";
        }
    }
}

// The window moved to an output of another scale: the next paint finds the picture at the
// wrong ratio and the picture is drawn anew at the new one; no size changes.
TEST_F(PixelRatioPictureTest, ANewRatioRedrawsAndChangesNoSize) {
    auto f = FormAt(1, 40);
    const int redraws = f->RedrawCount;
    const QSize window = f->size();
    current = 2;
    f->PImage->repaint();
    QCoreApplication::processEvents();
    EXPECT_EQ(f->RedrawCount, redraws + 1);
    EXPECT_EQ(f->PImage->Picture()->PixelRatio(), 2.0);
    EXPECT_EQ(Shown(*f).size(), QSize(2 * kW, 2 * kH));
    EXPECT_EQ(f->size(), window);
    EXPECT_EQ(f->PImage->Width(), kW);
    EXPECT_EQ(f->wx, 300);
    EXPECT_EQ(f->LineNo, 40);
    // A paint at the ratio the picture has draws nothing anew.
    f->PImage->repaint();
    QCoreApplication::processEvents();
    EXPECT_EQ(f->RedrawCount, redraws + 1);
}

}  // namespace
