#include "bench/cases.h"

#include <benchmark/benchmark.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "bench/pairs.h"
#include "bench/sprite_reference.h"
#include "model/drawing_area.h"
#include "model/triangle.h"
#include "platform/clipbrd.h"
#include "platform/direct2d.h"
#include "platform/system_calls.h"
#include "render/screen_renderer.h"
#include "ui/zoom_step.h"

namespace bench {

namespace {

constexpr int kSweepRows[] = {1, 6, 20, 30, 40, 100, 200, 512};
// From here up a new radius costs little more than a known one; below, cells are few and
// large, and a new radius may cost what the heaviest picture costs.
constexpr int kManyRows = 100;
// Distinct widths a resize walks through before it comes back to one: more radii than
// the rasterizer keeps stamps of.
constexpr int kResizeWalk = 64;

void Register(const std::string& name, std::function<void(benchmark::State&)> body) {
    benchmark::RegisterBenchmark(name.c_str(), [body](benchmark::State& st) {
        body(st);
    })->Unit(benchmark::kMicrosecond);
}

std::string Name(const char* what, const std::string& picture, int rows) {
    return std::string(what) + "/" + picture + "/" + std::to_string(rows);
}

void RenderCase(Tform1* f, const std::string& picture, int rows, Engine engine) {
    Register(Name(engine == Engine::Exact ? "RenderScreen" : "QPainterReference", picture, rows),
             [f, rows, engine](benchmark::State& st) {
                 Show(*f, rows, 2);
                 for (auto _ : st) Render(*f, engine);
             });
}

// RenderScreen against the sprite blitter on its own image, all that it can work out
// before the clock starts done then; "diff" is its mean difference from RenderScreen's
// picture in levels of 255.
void SpriteCase(Tform1* f, const std::string& picture, int rows) {
    auto sprites = std::make_shared<SpriteRenderer>();
    const auto nothing = [] {};
    RegisterPair(Name("AgainstSprites", picture, rows),
                 [=](benchmark::State& st) {
                     Show(*f, rows, 2);
                     Render(*f, Engine::Exact);
                     const QImage& ours = f->PImage->Picture()->Image();
                     sprites->Prepare(*f, ours.width(), ours.height());
                     st.counters["diff"] = MeanDifference(ours, sprites->Draw());
                 },
                 {nothing, [f] { Render(*f, Engine::Exact); }},
                 {nothing, [sprites] {
                      benchmark::DoNotOptimize(sprites->Draw().constBits());
                  }});
}

// A resize step, another radius each call, against a redraw at the picture's own radius
// (redrawn once untimed, since the walk pushes its tables out); the reference side's time
// is the redraw's at a known radius.
void NewRadiusCase(Tform1* f, const std::string& picture, int rows) {
    auto wx = std::make_shared<int32_t>(0);
    auto step = std::make_shared<int>(0);
    RegisterPair(Name("NewRadius", picture, rows),
                 [=](benchmark::State&) {
                     Show(*f, rows, 2);
                     *wx = f->wx;
                 },
                 {[] {},
                  [=] {
                      f->wx = *wx - 1 - ((*step)++ % kResizeWalk);
                      f->Redraw();
                  }},
                 {[=] {
                      f->wx = *wx;
                      f->Redraw();
                  },
                  [f] { f->Redraw(); }});
}

void PictureCases(Tform1* f, const std::string& picture, bool withQPainter) {
    for (int rows : kSweepRows) {
        RenderCase(f, picture, rows, Engine::Exact);
        SpriteCase(f, picture, rows);
        NewRadiusCase(f, picture, rows);
    }
    if (!withQPainter) return;
    for (int rows : {6, 40, 100, 512}) RenderCase(f, picture, rows, Engine::QPainter);
    // The whole redraw (the tables' rebuild and the clear included) against the picture alone.
    RegisterPair(Name("RedrawAgainstRender", picture, 512),
                 [f](benchmark::State&) { Show(*f, 512, 2); }, {[] {}, [f] { f->Redraw(); }},
                 {[] {}, [f] { Render(*f, Engine::Exact); }});
    // One notch that shows fewer rows: the snapshot stretched over the whole picture, against
    // the floor of writing each of its pixels once. Paired, as the copy and the fill both
    // move with the machine's memory speed.
    auto zoom = std::make_shared<lodra::WheelZoom>();
    auto colour = std::make_shared<uint32_t>(0xFF102030);
    RegisterPair("WheelPreview/" + picture,
                 [=](benchmark::State& st) {
                     Show(*f, 512, 2);
                     *zoom = lodra::WheelZoomStep(512, 512, 120, f->cx, f->wx, f->wy);
                     st.counters["rows"] = zoom->rows;
                 },
                 {[] {},
                  [f, zoom] {
                      const lodra::WheelZoom& z = *zoom;
                      vcl::StretchBlt(f->PImage->Canvas()->Handle(), z.dst.left, z.dst.top,
                                      z.dst.width, z.dst.height, f->Bbm->Canvas()->Handle(),
                                      z.src.left, z.src.top, z.src.width, z.src.height,
                                      vcl::SRCCOPY);
                  }},
                 {[] {},
                  [f, colour] {
                      QImage& image = f->PImage->Picture()->Image();
                      image.fill(*colour ^= 1);
                      benchmark::DoNotOptimize(image.constBits());
                  }});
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
    for (size_t i = 0; i < w.size(); ++i) PictureCases(w[i], kMonitors[i].name, i < 2);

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

    // The whole click; "svgBytesPerCell" is the SVG's size over the cells drawn.
    for (int rows : kSweepRows) {
        Register("ShiftCopy/" + std::string(kFullHd.name) + "/" + std::to_string(rows),
                 [f = w[1], rows](benchmark::State& st) {
                     Show(*f, rows, 2);
                     vcl::Sys().keyboardModifiers = [] { return Qt::ShiftModifier; };
                     for (auto _ : st) f->BtnCopyClick(nullptr);
                     vcl::Sys().keyboardModifiers = [] { return Qt::NoModifier; };
                     const QMimeData* data = QGuiApplication::clipboard()->mimeData();
                     const double bytes = data ? data->data(vcl::kSvgMime).size() : 0;
                     st.counters["svgBytesPerCell"] = bytes / (rows * (rows + 1) / 2.0);
                 });
    }
}

std::vector<Target> Targets() {
    const std::string fhd = kFullHd.name, design = kDesign.name;
    std::vector<Target> t = {
        {"RenderScreen 512 rows, " + fhd + ", against QPainter",
         {{"RenderScreen/" + fhd + "/512", "QPainterReference/" + fhd + "/512", "", ""}},
         1.0 / 25},
    };
    for (const std::string& p : {design, fhd})
        for (int rows : {40, 100})
            t.push_back(
                {"RenderScreen " + std::to_string(rows) + " rows with values, " + p +
                     ", against QPainter",
                 {{Name("RenderScreen", p, rows), Name("QPainterReference", p, rows), "", ""}},
                 1.0 / 4});
    Target sprite{"RenderScreen against the sprite reference, worst", {}, 0.8};
    Target diff{"Sprite reference's mean difference from RenderScreen (levels), worst", {}, 4};
    Target radius{"Redraw at a new radius against a known one, 100 rows and more, worst", {}, 1.5};
    Target heaviest{"Redraw at a new radius against one of 512 rows on its monitor, worst", {}, 1};
    for (const Monitor& m : kMonitors)
        for (int rows : kSweepRows) {
            const std::string where = std::string(m.name) + " " + std::to_string(rows);
            sprite.measures.push_back({Name("AgainstSprites", m.name, rows), "", "ratio", where});
            diff.measures.push_back({Name("AgainstSprites", m.name, rows), "", "diff", where});
            if (rows >= kManyRows)
                radius.measures.push_back({Name("NewRadius", m.name, rows), "", "ratio", where});
            // Against the redraw of the most rows at its own radius ("reference" there).
            constexpr int kMost = kSweepRows[std::size(kSweepRows) - 1];
            if (rows < kMost)
                heaviest.measures.push_back({Name("NewRadius", m.name, rows),
                                             Name("NewRadius", m.name, kMost), "measured", where,
                                             "reference"});
        }
    t.push_back(sprite);
    t.push_back(diff);
    t.push_back(radius);
    t.push_back(heaviest);
    t.push_back({"Redraw 512 rows, " + fhd + ", against RenderScreen",
                 {{"RedrawAgainstRender/" + fhd + "/512", "", "ratio", ""}},
                 1.3});
    t.push_back({"Shift copy 512 rows, " + fhd + ", against RenderScreen",
                 {{"ShiftCopy/" + fhd + "/512", "RenderScreen/" + fhd + "/512", "", ""}},
                 15});
    Target copy{"Shift copy against RenderScreen, worst", {}, 10};
    for (int rows : kSweepRows)
        copy.measures.push_back({Name("ShiftCopy", fhd, rows), Name("RenderScreen", fhd, rows), "",
                                 std::to_string(rows)});
    t.push_back(copy);
    t.push_back({"Shift copy 512 rows, " + fhd + ", SVG bytes a cell",
                 {{"ShiftCopy/" + fhd + "/512", "", "svgBytesPerCell", ""}},
                 50});
    t.push_back({"Wheel preview, " + fhd + ", against the fill floor",
                 {{"WheelPreview/" + fhd, "", "ratio", ""}},
                 3});
    return t;
}

}  // namespace bench
