#include "bench/cases.h"

#include <benchmark/benchmark.h>

#include <functional>

#include "model/drawing_area.h"
#include "model/triangle.h"
#include "platform/direct2d.h"
#include "platform/system_calls.h"
#include "render/screen_renderer.h"
#include "ui/zoom_step.h"

namespace bench {

namespace {

using Engine = vcl::TDirect2DCanvas::Engine;

void Register(const std::string& name, std::function<void(benchmark::State&)> body) {
    benchmark::RegisterBenchmark(name.c_str(), [body](benchmark::State& st) {
        body(st);
    })->Unit(benchmark::kMicrosecond);
}

// One picture through the canvas as the redraw makes it, without the tables' rebuild.
// Kept out of line so that a profiler can count one picture's work on its own.
[[gnu::noinline]] void Render(Tform1& f, Engine engine) {
    vcl::TDirect2DCanvas canvas(f.PImage->Canvas(), f.ClientRect(), engine);
    canvas.BeginDraw();
    lodra::RenderScreen(f, canvas, f.PImage->Width(), f.PImage->Height());
    canvas.EndDraw();
}

void RenderCases(Tform1* f, const std::string& picture, int rows, int textMode) {
    const std::string suffix = "/" + picture + "/" + std::to_string(rows);
    for (auto [engine, name] : {std::pair{Engine::Exact, "RenderScreen"},
                                std::pair{Engine::QPainter, "QPainterReference"}}) {
        Register(name + suffix, [f, rows, textMode, engine](benchmark::State& st) {
            Show(*f, rows, textMode);
            for (auto _ : st) Render(*f, engine);
        });
    }
}

void PictureCases(Tform1* f, const std::string& picture) {
    Register("Floor/" + picture, [f](benchmark::State& st) {
        QImage& image = f->PImage->Picture()->Image();
        uint32_t colour = 0xFF102030;
        for (auto _ : st) {
            image.fill(colour ^= 1);
            benchmark::DoNotOptimize(image.constBits());
        }
    });
    for (int rows : {6, 40, 100}) RenderCases(f, picture, rows, 2);
    RenderCases(f, picture, 512, 2);
    // A resize step: another radius each time, so the small circles' tables are made anew.
    Register("RedrawNewRadius/" + picture + "/512", [f](benchmark::State& st) {
        Show(*f, 512, 2);
        const int32_t wx = f->wx;
        int step = 0;
        for (auto _ : st) {
            f->wx = wx - 1 - (step++ % 5);
            f->Redraw();
        }
        f->wx = wx;
        f->Redraw();
    });
    Register("Redraw/" + picture + "/512", [f](benchmark::State& st) {
        Show(*f, 512, 2);
        for (auto _ : st) f->Redraw();
    });
    // One notch that shows fewer rows: the snapshot stretched over the whole picture.
    Register("WheelPreview/" + picture, [f](benchmark::State& st) {
        Show(*f, 512, 2);
        const lodra::WheelZoom z = lodra::WheelZoomStep(512, 512, 120, f->cx, f->wx, f->wy);
        for (auto _ : st)
            vcl::StretchBlt(f->PImage->Canvas()->Handle(), z.dst.left, z.dst.top, z.dst.width,
                            z.dst.height, f->Bbm->Canvas()->Handle(), z.src.left, z.src.top,
                            z.src.width, z.src.height, vcl::SRCCOPY);
        st.counters["rows"] = z.rows;
    });
}

}  // namespace

void RegisterCases(const Windows& w) {
    for (int rows : {6, 100, 512}) {
        Register("BuildTriangle/" + std::to_string(rows), [rows](benchmark::State& st) {
            auto s = std::make_unique<lodra::LodraState>();
            const lodra::DrawingArea a = lodra::DrawingAreaOf(1070, 904);
            s->LineNo = rows, s->ModeNo = 4, s->wx = a.wx, s->wy = a.wy;
            for (auto _ : st) {
                s->BuildTriangle();
                benchmark::DoNotOptimize(s->lodraval[rows - 1][rows / 2]);
            }
        });
    }
    PictureCases(w.design, kDesign.name);
    PictureCases(w.fullHd, kFullHd.name);

    // The slowest point: at 512 rows with cells just large enough to be hit (a 2200-pixel
    // wide picture), the gap below the last cell of the bottom row, so both rows are tried.
    Register("HitTest/512", [](benchmark::State& st) {
        auto s = std::make_unique<lodra::LodraState>();
        const lodra::DrawingArea a = lodra::DrawingAreaOf(2200, 2000);
        s->LineNo = 512, s->ModeNo = 4, s->wx = a.wx, s->wy = a.wy, s->cx = a.cx;
        s->BuildTriangle();
        const lodra::CellPos last = s->lodrapos[511][511];
        const int X = static_cast<int>(s->cx + last.x + s->lodrar * 0.9f);
        const int Y = static_cast<int>(last.y + s->lodrar * 0.9f);
        for (auto _ : st) benchmark::DoNotOptimize(s->HitTest(X, Y));
        st.counters["lodrar"] = s->lodrar;
    });

    for (int rows : {40, 512}) {
        Register("ShiftCopy/" + std::string(kFullHd.name) + "/" + std::to_string(rows),
                 [f = w.fullHd, rows](benchmark::State& st) {
                     Show(*f, rows, 2);
                     vcl::Sys().keyboardModifiers = [] { return Qt::ShiftModifier; };
                     for (auto _ : st) f->BtnCopyClick(nullptr);
                     vcl::Sys().keyboardModifiers = [] { return Qt::NoModifier; };
                 });
    }
}

std::vector<Target> Targets() {
    const std::string fhd = kFullHd.name, design = kDesign.name;
    std::vector<Target> t = {
        {"RenderScreen 512 rows, " + fhd + ", against QPainter", "RenderScreen/" + fhd + "/512",
         "QPainterReference/" + fhd + "/512", 1.0 / 25},
        {"RenderScreen 512 rows, " + fhd + ", against the fill floor",
         "RenderScreen/" + fhd + "/512", "Floor/" + fhd, 20},
    };
    for (const std::string& p : {design, fhd})
        for (int rows : {40, 100})
            t.push_back({"RenderScreen " + std::to_string(rows) + " rows with values, " + p +
                             ", against QPainter",
                         "RenderScreen/" + p + "/" + std::to_string(rows),
                         "QPainterReference/" + p + "/" + std::to_string(rows), 1.0 / 4});
    t.push_back({"Redraw 512 rows, " + fhd + ", against RenderScreen", "Redraw/" + fhd + "/512",
                 "RenderScreen/" + fhd + "/512", 1.3});
    t.push_back({"Wheel preview, " + fhd + ", against the fill floor", "WheelPreview/" + fhd,
                 "Floor/" + fhd, 3});
    return t;
}

}  // namespace bench
