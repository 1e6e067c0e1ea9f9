#include "bench/explorer_cases.h"

#include <QString>
#include <memory>
#include <string>

#include "bench/pairs.h"
#include "ui/explorer.h"
#include "ui/explorer_link.h"

namespace bench {

namespace {

using lodra::ExplorerView;
using lodra::ExplorerWindow;

constexpr int kViewWidth = 1920, kViewHeight = 1080;
// Views from cells GoTo's size down by this many octaves at a time, to the whole triangle.
constexpr int kOctaveStep = 4, kLastOctaves = 56;
// Past the farthest level out, which shows every row.
constexpr int kAllTheWay = 1 << 20;
constexpr int kModuli[] = {4, 9, 10};
constexpr int kPans[] = {1, 8, 50};

// Where a sweep of views is centred: the top, the middle of a deep row, and by a side.
struct Spot {
    const char* name;
    uint64_t n, r;
};
constexpr uint64_t kDeep = (uint64_t(1) << 62) - 3;
constexpr Spot kSpots[] = {
    {"apex", 0, 0},
    {"deep middle", kDeep, kDeep / 2 - 12345},
    {"deep side", kDeep, 7},
};

// The window the explorer opens from, and the explorer, while the benchmarks run.
struct Explorer {
    Tform1* form = nullptr;
    ExplorerWindow* window = nullptr;
};
Explorer& Open() {
    static Explorer e;
    return e;
}

// The explorer at a spot, zoomed out by `octaves` from GoTo's cells (-1: all the way), its
// tiles and those around it done.
void Place(ExplorerWindow& w, const Spot& s, int octaves, int modulus) {
    Tform1& f = *Open().form;
    f.ModeNo = modulus;
    f.Redraw();
    w.GoTo(QString("%1 %2").arg(s.n).arg(s.r));
    const QPointF centre(kViewWidth / 2.0, kViewHeight / 2.0);
    w.ZoomAt(octaves < 0 ? -kAllTheWay : -octaves * ExplorerView::kLevelsPerOctave, centre);
    w.WaitAllTiles();
}

std::string Where(int modulus, const Spot& s, int octaves) {
    return "m " + std::to_string(modulus) + ", " + s.name + ", " + std::to_string(octaves) +
           " octaves out";
}

void SideAgainstRender(Tform1* reference, const std::string& name,
                       std::function<void(benchmark::State&)> setUp, Side measured) {
    RegisterPair(name,
                 [=](benchmark::State& st) {
                     Show(*reference, 512, 2);
                     setUp(st);
                 },
                 measured, {[] {}, [reference] { Render(*reference, Engine::Exact); }});
}

// Every view of the sweep: spots zoomed out step by step, and the whole triangle.
struct View {
    int modulus;
    Spot spot;
    int octaves;  // -1: all rows
};
std::vector<View> Sweep() {
    std::vector<View> views;
    for (int m : kModuli) {
        for (const Spot& s : kSpots)
            for (int octaves = 0; octaves <= kLastOctaves; octaves += kOctaveStep)
                views.push_back({m, s, octaves});
        views.push_back({m, kSpots[0], -1});
    }
    return views;
}
std::vector<View> Pans() {
    std::vector<View> views;
    for (int m : kModuli)
        for (int octaves : {2, 10, 30, -1}) views.push_back({m, kSpots[1], octaves});
    return views;
}
std::string Where(const View& v) {
    return v.octaves < 0 ? "m " + std::to_string(v.modulus) + ", all rows"
                         : Where(v.modulus, v.spot, v.octaves);
}

}  // namespace

std::unique_ptr<Tform1> RegisterExplorerCases(Tform1* reference) {
    std::unique_ptr<Tform1> form = OpenWindow(kFullHd);
    form->Explorer->Open();
    ExplorerWindow* w = form->Explorer->Window();
    w->SetBounds(0, 0, kViewWidth, kViewHeight + w->Sbar->Height());
    Open() = {form.get(), w};
    for (const View& v : Sweep())
        SideAgainstRender(reference, "ExplorerView/" + Where(v),
                          [v](benchmark::State& st) {
                              ExplorerWindow& w = *Open().window;
                              Place(w, v.spot, v.octaves, v.modulus);
                              st.counters["cellPixels"] = w.View().CellPixels();
                          },
                          {[] {},
                           [] {
                               ExplorerWindow& w = *Open().window;
                               w.DropTiles();
                               w.Pan(0, 0);
                               w.WaitIdle();
                           }});
    // Each pan from a view whose tiles are done, and just far enough that a column of tiles
    // comes into view: the right edge of the view on the edge of a tile.
    for (const View& v : Pans())
        for (int d : kPans)
            SideAgainstRender(
                reference, "ExplorerPan/" + std::to_string(d) + "/" + Where(v),
                [v](benchmark::State&) { Place(*Open().window, v.spot, v.octaves, v.modulus); },
                {[] {
                     ExplorerWindow& w = *Open().window;
                     constexpr int T = lodra::ExplorerTiles::kTileSize;
                     const int into = static_cast<int>(
                         ((w.View().Left() + w.View().Port().DeviceWidth()) % T + T) % T);
                     w.Pan(into == 0 ? 0 : into - T, 0);
                     w.WaitAllTiles();
                 },
                 [d] {
                     ExplorerWindow& w = *Open().window;
                     w.Pan(-d, 0);
                     w.WaitIdle();
                 },
                 1});
    return form;
}

std::vector<Target> ExplorerTargets() {
    Target view{"Explorer: a new 1920x1080 view against RenderScreen 512 rows, worst", {}, 10};
    Target pan{"Explorer: a pan by 1 to 50 px against RenderScreen 512 rows, worst", {}, 1};
    for (const View& v : Sweep())
        view.measures.push_back({"ExplorerView/" + Where(v), "", "ratio", Where(v)});
    for (const View& v : Pans())
        for (int d : kPans)
            pan.measures.push_back({"ExplorerPan/" + std::to_string(d) + "/" + Where(v), "",
                                    "ratio", std::to_string(d) + " px, " + Where(v)});
    return {view, pan};
}

}  // namespace bench
