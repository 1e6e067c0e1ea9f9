#include "bench/pairs.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "render/screen_renderer.h"

namespace bench {

// Kept out of line so that a profiler can count one picture's work on its own.
[[gnu::noinline]] void Render(Tform1& f, Engine engine) {
    vcl::TDirect2DCanvas canvas(f.PImage->Canvas(), f.ClientRect(), engine);
    canvas.BeginDraw();
    lodra::RenderScreen(f, canvas, f.PImage->Width(), f.PImage->Height());
    canvas.EndDraw();
}

void RegisterPair(const std::string& name, std::function<void(benchmark::State&)> setUp,
                  Side measured, Side reference) {
    using Clock = std::chrono::steady_clock;
    constexpr int kBlocks = 15;
    constexpr double kBlockSeconds = 0.01;
    benchmark::RegisterBenchmark(
        name.c_str(),
        [=](benchmark::State& st) {
            setUp(st);
            // Seconds a call of one side, over n calls after its start.
            const auto block = [](const Side& side, int n) {
                side.start();
                const auto t0 = Clock::now();
                for (int i = 0; i < n; ++i) side.call();
                return std::chrono::duration<double>(Clock::now() - t0).count() / n;
            };
            const auto callsFor = [](const Side& side, double seconds) {
                return std::clamp(static_cast<int>(kBlockSeconds / std::max(seconds, 1e-7)), 1,
                                  side.maxCalls);
            };
            // Sized from a second call: a first one may pay for what happens once (a bitmap
            // taking its own pixels, tables built), and blocks sized by it run short.
            block(measured, 1), block(reference, 1);
            const int nm = callsFor(measured, block(measured, 1)),
                      nr = callsFor(reference, block(reference, 1));
            std::vector<double> ratios, tm, tr;
            for (auto _ : st) {
                const auto t0 = Clock::now();
                for (int b = 0; b < kBlocks; ++b) {
                    tm.push_back(block(measured, nm));
                    tr.push_back(block(reference, nr));
                    ratios.push_back(tm.back() / tr.back());
                }
                st.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
            }
            const auto median = [](std::vector<double> v) {
                std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
                return v[v.size() / 2];
            };
            st.counters["ratio"] = median(ratios);
            st.counters["measured"] = median(tm) * 1e6;
            st.counters["reference"] = median(tr) * 1e6;
        })
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

}  // namespace bench
