// How close the screen picture comes to the exact one: every disc and ring of the picture
// composited in drawing order with its coverage of each pixel taken from 16 x 16 samples,
// against our rasterizer and against plain antialiased QPainter on the same scene.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <cstdio>
#include <vector>

#include "cells.h"
#include "form_fixture.h"
#include "platform/direct2d.h"
#include "render/screen_renderer.h"

namespace {

using Engine = vcl::TDirect2DCanvas::Engine;

// A picture in linear channel values, 0 .. 255, as doubles.
struct Exact {
    int width, height;
    std::vector<double> rgb;  // 3 per pixel
    Exact(int w, int h, uint32_t background) : width(w), height(h), rgb(size_t(w) * h * 3) {
        for (size_t i = 0; i < rgb.size(); i += 3) Set(i, background, 1.0);
    }
    void Set(size_t i, uint32_t colour, double coverage) {
        const double c[3] = {double(colour & 0xFF), double((colour >> 8) & 0xFF),
                             double((colour >> 16) & 0xFF)};
        for (int k = 0; k < 3; ++k) rgb[i + k] += (c[k] - rgb[i + k]) * coverage;
    }
    // Blends the ring rin <= distance <= rout around (cx, cy) by its sampled coverage.
    void Ring(double cx, double cy, double rin, double rout, uint32_t colour) {
        constexpr int kSamples = 16;
        const int x0 = std::max(0, int(std::floor(cx - rout))),
                  x1 = std::min(width, int(std::ceil(cx + rout)) + 1);
        const int y0 = std::max(0, int(std::floor(cy - rout))),
                  y1 = std::min(height, int(std::ceil(cy + rout)) + 1);
        const double in2 = rin > 0 ? rin * rin : -1, out2 = rout * rout;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                int inside = 0;
                for (int j = 0; j < kSamples; ++j) {
                    const double dy = y + (j + 0.5) / kSamples - cy;
                    for (int i = 0; i < kSamples; ++i) {
                        const double dx = x + (i + 0.5) / kSamples - cx;
                        const double d2 = dx * dx + dy * dy;
                        inside += d2 <= out2 && d2 >= in2;
                    }
                }
                if (inside)
                    Set((size_t(y) * width + x) * 3, colour, inside / double(kSamples * kSamples));
            }
    }
};

// The discs and rings of the picture, in the order and with the sizes the renderer uses.
Exact ExactPicture(const Tform1& f, int width, int height) {
    const lodra::ScreenQuantities q = lodra::ComputeScreenQuantities(f);
    Exact e(width, height, q.background);
    const double half = q.penWidth / 2.0;
    for (int n = 0; n < f.LineNo; ++n)
        for (int r = 0; r <= n; ++r) {
            const QPointF c = CellCentre(f, n, r);
            const double X = c.x(), Y = c.y();
            const uint32_t fill = f.ModeColor[f.lodranum[n][r]];
            const uint32_t border = lodra::BorderColor(fill, q.mask);
            if ((f.bdrStyle ? border : fill) == q.background) continue;
            if (f.bdrStyle) {
                if (q.innerRadius > 0) e.Ring(X, Y, 0, q.innerRadius, fill);
                if (q.borderRadius > 0)
                    e.Ring(X, Y, q.borderRadius - half, q.borderRadius + half, border);
            } else {
                e.Ring(X, Y, 0, q.fullRadius, fill);
            }
        }
    return e;
}

double MeanAbsoluteError(const QImage& image, const Exact& e) {
    double sum = 0;
    for (int y = 0; y < e.height; ++y)
        for (int x = 0; x < e.width; ++x) {
            const QRgb p = image.pixel(x, y);
            const double* c = &e.rgb[(size_t(y) * e.width + x) * 3];
            sum += std::fabs(qRed(p) - c[0]) + std::fabs(qGreen(p) - c[1]) +
                   std::fabs(qBlue(p) - c[2]);
        }
    return sum / (3.0 * e.width * e.height);
}

struct Scene {
    int rows;
    bool borders;
    bool fullHd = false;  // a 1920 x 1080 monitor with a 40-pixel task bar, not the design size
};
std::ostream& operator<<(std::ostream& o, const Scene& s) {
    return o << s.rows << " rows" << (s.borders ? " with borders" : "")
             << (s.fullHd ? " on 1920x1080" : "");
}

class QualityTest : public FormTest, public ::testing::WithParamInterface<Scene> {};

TEST_P(QualityTest, WithinTwoLevelsAndNoWorseThanQPainter) {
    if (GetParam().fullHd)
        system.monitors = {{vcl::Rect(0, 0, 1920, 1080), vcl::Rect(0, 0, 1920, 1040)}};
    auto f = MakeForm();
    // Strong colours side by side, so that every edge is a large step.
    const uint32_t fills[] = {0x0000FF, 0x00C000, 0xFF0000, 0x000000};
    for (int i = 0; i < 4; ++i) f->ModeColor[i] = fills[i];
    f->ModeColor[10] = 0x00FFFF;
    f->LineNo = GetParam().rows;
    f->ShowvalMode = 0;
    f->bdrStyle = GetParam().borders;
    f->Redraw();
    const QImage ours = f->PImage->Picture()->Image().copy();

    {
        vcl::TDirect2DCanvas canvas(f->PImage->Canvas(), f->ClientRect(), Engine::QPainter);
        canvas.BeginDraw();
        f->RenderScreen(&canvas);
        canvas.EndDraw();
    }
    const QImage qpainter = f->PImage->Picture()->Image().copy();

    const Exact exact = ExactPicture(*f, ours.width(), ours.height());
    const double oursError = MeanAbsoluteError(ours, exact);
    const double qpainterError = MeanAbsoluteError(qpainter, exact);
    std::printf("[ quality  ] %d rows, borders %d, %dx%d: ours %.3f, QPainter %.3f\n",
                GetParam().rows, GetParam().borders, ours.width(), ours.height(), oursError,
                qpainterError);
    EXPECT_LE(oursError, 2.0);
    EXPECT_LE(oursError, qpainterError);
}

INSTANTIATE_TEST_SUITE_P(Scenes, QualityTest,
                         ::testing::Values(Scene{6, true}, Scene{40, true}, Scene{512, true},
                                           Scene{40, false}, Scene{512, false},
                                           Scene{512, true, true}, Scene{512, false, true}));

}  // namespace
