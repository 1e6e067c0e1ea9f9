// The antialiasing canvas in front of the rasterizer: the circles and cells it holds back
// are drawn before whatever follows them, in their order, as if drawn alone.
#include <gtest/gtest.h>

#include <QPainter>
#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "draw/raster.h"
#include "draw/text_face.h"
#include "platform/direct2d.h"
#include "platform/graphics.h"
#include "raster_image.h"

namespace {

class CanvasOrderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        bitmap.SetSize(60, 40);
        bitmap.Image().fill(0xFFFFFFFF);
    }
    QRgb At(int x, int y) { return bitmap.Image().pixel(x, y); }
    vcl::TBitmap bitmap;
};

// A filled circle waits for its outline; whatever comes first must still find it drawn.
TEST_F(CanvasOrderTest, FilledCircleIsDrawnBeforeWhateverFollows) {
    vcl::TDirect2DCanvas canvas(bitmap.Canvas(), vcl::Rect(0, 0, 60, 40));
    canvas.BeginDraw();
    canvas.Brush.Color = 0x0000FF;  // red
    canvas.FillEllipse(vcl::Ellipse(15, 20, 8, 8));
    // A GDI rectangle through the bitmap's own canvas covers the circle's right half.
    bitmap.Canvas()->Brush.Color = 0x00FF00;
    bitmap.Canvas()->Pen.Style = vcl::TPenStyle::psClear;
    bitmap.Canvas()->Rectangle(15, 0, 30, 40);
    canvas.FillEllipse(vcl::Ellipse(45, 20, 8, 8));  // held until the end of drawing
    canvas.EndDraw();
    EXPECT_EQ(At(10, 20), 0xFFFF0000u);  // the first circle
    EXPECT_EQ(At(18, 20), 0xFF00FF00u);  // the rectangle over it
    EXPECT_EQ(At(45, 20), 0xFFFF0000u);  // the last circle
}

TEST_F(CanvasOrderTest, OutlineOfAnotherCircleComesAfterTheFill) {
    vcl::TDirect2DCanvas canvas(bitmap.Canvas(), vcl::Rect(0, 0, 60, 40));
    canvas.BeginDraw();
    canvas.Brush.Color = 0x0000FF;
    canvas.FillEllipse(vcl::Ellipse(20, 20, 10, 10));
    canvas.Pen.Width = 4;
    canvas.Pen.Color = 0xFF0000;                     // blue
    canvas.DrawEllipse(vcl::Ellipse(30, 20, 6, 6));  // its ring crosses the red disc
    canvas.EndDraw();
    EXPECT_EQ(At(24, 20), 0xFF0000FFu);  // the ring over the disc, not the other way round
    EXPECT_EQ(At(15, 20), 0xFFFF0000u);
}

// Filled and outlined circles on one line wait to be drawn together; a GDI call, a circle
// of another size and the end of drawing each find them drawn, in their order.
TEST_F(CanvasOrderTest, WaitingCellsAreDrawnBeforeWhateverFollows) {
    vcl::TDirect2DCanvas canvas(bitmap.Canvas(), vcl::Rect(0, 0, 60, 40));
    canvas.BeginDraw();
    canvas.Pen.Width = 2;
    auto cell = [&](float x, float disc, float outline, vcl::TColor fill, vcl::TColor ring) {
        canvas.Brush.Color = fill;
        canvas.FillEllipse(vcl::Ellipse(x, 20, disc, disc));
        canvas.Pen.Color = ring;
        canvas.DrawEllipse(vcl::Ellipse(x, 20, outline, outline));
    };
    cell(8, 4.2f, 5, 0x0000FF, 0x000080);   // red, dark red ring
    cell(20, 4.2f, 5, 0x00FF00, 0x008000);  // green
    // A GDI rectangle over the green cell's right half.
    bitmap.Canvas()->Brush.Color = 0xFFFFFF;
    bitmap.Canvas()->Pen.Style = vcl::TPenStyle::psClear;
    bitmap.Canvas()->Rectangle(21, 0, 27, 40);
    cell(31, 4.2f, 5, 0xFF0000, 0x800000);  // blue
    // Yellow with a smaller outline, over the blue one's right side.
    cell(36, 4.2f, 2, 0x00FFFF, 0x008080);
    cell(50, 2.2f, 3, 0xFF00FF, 0x800080);  // magenta, smaller, waiting until the end
    canvas.EndDraw();
    EXPECT_EQ(At(8, 20), 0xFFFF0000u);
    EXPECT_EQ(At(18, 20), 0xFF00FF00u);
    EXPECT_EQ(At(23, 20), 0xFFFFFFFFu);  // the rectangle over the green cell
    EXPECT_EQ(At(29, 20), 0xFF0000FFu);
    EXPECT_EQ(At(32, 20), 0xFFFFFF00u);  // the yellow cell over the blue one
    EXPECT_EQ(At(41, 20), 0xFFFFFFFFu);  // with its own outline
    EXPECT_EQ(At(50, 20), 0xFFFF00FFu);
    EXPECT_EQ(At(45, 20), 0xFFFFFFFFu);
}

// Cells that differ from the one before in a single respect (line, disc, outline, pen)
// start a row of their own: every cell comes out as if drawn alone, in order.
TEST_F(CanvasOrderTest, EachCellKeepsItsOwnSizeLineAndPen) {
    struct Cell {
        float x, y, disc, outline;
        int pen;
    };
    const Cell cells[] = {{10, 12, 3.1f, 4, 1},       {16, 12, 3.1f, 4, 1},
                          {21, 12.5f, 3.1f, 4, 1},    {27, 12.5f, 1.4f, 4, 1},
                          {32, 12.5f, 1.4f, 2.5f, 1}, {37, 12.5f, 1.4f, 2.5f, 3},
                          {41, 12.5f, 1.4f, 2.5f, 3}};
    vcl::TDirect2DCanvas canvas(bitmap.Canvas(), vcl::Rect(0, 0, 60, 40));
    canvas.BeginDraw();
    Image want(60, 40);
    std::fill(want.px.begin(), want.px.end(), 0xFFFFFFFFu);
    for (size_t i = 0; i < std::size(cells); ++i) {
        const Cell& c = cells[i];
        const vcl::TColor fill = 0x3050F0 + 0x1020 * vcl::TColor(i), ring = 0x202020 * (i % 3);
        canvas.Brush.Color = fill;
        canvas.FillEllipse(vcl::Ellipse(c.x, c.y, c.disc, c.disc));
        canvas.Pen.Width = c.pen;
        canvas.Pen.Color = ring;
        canvas.DrawEllipse(vcl::Ellipse(c.x, c.y, c.outline, c.outline));
        // Colours as the bitmap holds them: 0x00RRGGBB from the 0x00BBGGRR of a TColor.
        auto rgb = [](vcl::TColor t) { return qRgb(t & 0xFF, (t >> 8) & 0xFF, (t >> 16) & 0xFF); };
        draw::raster::FillDiscAndRing(want.surface(), want.all(), c.x, c.y, c.disc, rgb(fill),
                                      c.outline - c.pen / 2.0, c.outline + c.pen / 2.0, rgb(ring));
    }
    canvas.EndDraw();
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x) EXPECT_EQ(At(x, y), want.at(x, y)) << x << "," << y;
}

// A text too large for the faces' masks comes out as Qt fills its outline, at each pixel
// ratio and at positions that put it on different device phases, the second time (drawn
// from what the first kept) as the first; nearly every pixel within a level.
TEST(CanvasTextTest, LargeTextIsItsOutlineFilled) {
    constexpr int kPoints = 120;
    const QString text = "207";
    draw::TextFace& face = draw::TextFace::Get("arial", kPoints);
    ASSERT_TRUE(face.Large());
    for (const double ratio : {1.0, 1.5})
        for (const int x : {12, 37})
            for (int pass = 0; pass < 2; ++pass) {
                SCOPED_TRACE(testing::Message() << "ratio " << ratio << " x " << x);
                vcl::TBitmap bitmap;
                bitmap.SetPixelRatio(ratio);
                bitmap.SetSize(400, 260);
                bitmap.Image().fill(0xFFFFFFFF);
                vcl::TDirect2DCanvas canvas(bitmap.Canvas(), vcl::Rect(0, 0, 400, 260));
                canvas.BeginDraw();
                canvas.SetFontSize(kPoints);
                canvas.SetFontColor(0x000000);
                canvas.Brush.Style = vcl::TBrushStyle::bsClear;
                canvas.TextOut(x, 9, text);
                canvas.EndDraw();
                const QImage& ours = bitmap.Image();
                QImage qt(ours.width(), ours.height(), QImage::Format_RGB32);
                qt.fill(0xFFFFFFFF);
                {
                    QPainter p(&qt);
                    p.setRenderHint(QPainter::Antialiasing, true);
                    p.scale(ratio, ratio);
                    p.fillPath(face.Outline(text).translated(x, 9 + face.Ascent()), Qt::black);
                }
                int worst = 0;
                long ink = 0, far = 0;
                for (int py = 0; py < qt.height(); ++py)
                    for (int px = 0; px < qt.width(); ++px) {
                        const QRgb a = ours.pixel(px, py), b = qt.pixel(px, py);
                        worst = std::max({worst, std::abs(qRed(a) - qRed(b)),
                                          std::abs(qGreen(a) - qGreen(b)),
                                          std::abs(qBlue(a) - qBlue(b))});
                        ink += qRed(b) < 128;
                        far += std::abs(qRed(a) - qRed(b)) > 1;
                    }
                // Qt's own fill of an outline moved by whole pixels differs at a few edge
                // pixels by a few levels; the blends round alike but for a level.
                EXPECT_GT(ink, 1000);
                EXPECT_LE(worst, 8);
                EXPECT_LE(far, ink / 500);
            }
}

}  // namespace
