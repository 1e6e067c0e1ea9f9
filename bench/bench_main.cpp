// Runs every benchmark on the offscreen platform, then prints the ratios against their
// targets. All times of one table come from the same run.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/cases.h"
#include "bench/explorer_cases.h"
#include "draw/kernel_set.h"
#include "platform/system_calls.h"

namespace {

// Keeps the real time per iteration and the counters of every run, by the names the
// benchmarks were registered under, while printing as usual.
class Recorder : public benchmark::ConsoleReporter {
  public:
    // Called by the library as results come in. Aggregate rows such as means are left out of the
    // maps, and so are runs without iterations, which would divide by zero. Everything still goes
    // to the base class for printing.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && r.iterations > 0) {
                // The key has no arguments or repetition number in it, so when a benchmark is
                // repeated the last run's figures replace the earlier ones.
                const std::string& benchmark = r.run_name.function_name;
                seconds[benchmark] = r.real_accumulated_time / r.iterations;
                for (const auto& [name, c] : r.counters) counters[benchmark + ":" + name] = c.value;
            }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> seconds, counters;
};

// Each target's worst measure, and where it was.
int PrintTargets(const Recorder& rec) {
    std::printf("\n%-72s %10s %10s\n", "target", "value", "limit");
    int over = 0;
    std::vector<bench::Target> targets = bench::Targets();
    for (bench::Target& t : bench::ExplorerTargets()) targets.push_back(std::move(t));
    for (const bench::Target& t : targets) {
        // Below any ratio of times, so the first measure taken always replaces it. If it is still
        // negative after the loop, nothing was measured.
        double worst = -1;
        std::string where;
        bool missing = false;
        for (const bench::Measure& m : t.measures) {
            double v;
            // A measure is one of three things: a counter by itself, a counter over a reference
            // counter, or a time over a reference time. A case of 3 ms against a reference of 4 ms
            // gives 0.75, which meets a limit of 0.8.
            if (!m.counter.empty()) {
                const auto c = rec.counters.find(m.measured + ":" + m.counter);
                const auto r = m.referenceCounter.empty()
                                   ? rec.counters.end()
                                   : rec.counters.find(m.reference + ":" + m.referenceCounter);
                if (c == rec.counters.end() ||
                    (!m.referenceCounter.empty() && r == rec.counters.end())) {
                    missing = true;
                    continue;
                }
                v = m.referenceCounter.empty() ? c->second : c->second / r->second;
            } else {
                const auto a = rec.seconds.find(m.measured), b = rec.seconds.find(m.reference);
                if (a == rec.seconds.end() || b == rec.seconds.end()) {
                    missing = true;
                    continue;
                }
                v = a->second / b->second;
            }
            if (v > worst) worst = v, where = m.where;
        }
        // One absent result is enough to mark the target as not run, even if its other measures
        // were found. Such a target does not count as over, so a filtered run can still exit with
        // 0.
        if (missing || worst < 0) {
            std::printf("%-72s %10s %10.4f  not run\n", t.label.c_str(), "-", t.limit);
            continue;
        }
        const bool ok = worst <= t.limit;
        over += !ok;
        const std::string label = where.empty() ? t.label : t.label + " (" + where + ")";
        std::printf("%-72s %10.4f %10.4f  %s\n", label.c_str(), worst, t.limit, ok ? "ok" : "over");
    }
    return over;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    // Qt is told of the program name alone, which leaves the benchmark flags for Initialize below.
    // QApplication keeps a reference to this count, so it must outlive the application object.
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    vcl::Application()->SetTitle("Lodra");
    benchmark::Initialize(&argc, argv);
    // LODRA_BENCH_KERNELS=avx2 (sse2, portable) measures as on a processor without the
    // wider kernels.
    if (const QByteArray name = qgetenv("LODRA_BENCH_KERNELS"); !name.isEmpty()) {
        draw::raster::KernelSet set;
        if (!draw::raster::KernelSetNamed(name.constData(), set) ||
            !draw::raster::UseKernelSet(set)) {
            std::fprintf(stderr, "LODRA_BENCH_KERNELS: no kernel set %s here\n", name.constData());
            return 2;
        }
    }
    std::printf("kernels: %s\n", draw::raster::KernelSetName(draw::raster::KernelSetInUse()));

    // Owns the windows, while w holds bare pointers to them for the cases. Being declared after
    // app, it is destroyed first, as widgets must go before the application object.
    std::vector<std::unique_ptr<Tform1>> windows;
    bench::Windows w;
    std::printf("pictures:");
    for (const bench::Monitor& m : bench::kMonitors) {
        windows.push_back(bench::OpenWindow(m));
        w.push_back(windows.back().get());
        std::printf(" %s %dx%d", m.name, w.back()->PImage->Width(), w.back()->PImage->Height());
    }
    std::printf("\n");
    bench::RegisterCases(w);
    // Uses the second monitor's window, so kMonitors needs at least two entries. The returned
    // window is kept here to stay alive while the benchmarks run.
    windows.push_back(bench::RegisterExplorerCases(w[1]));

    Recorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    benchmark::Shutdown();
    return PrintTargets(recorder) == 0 ? 0 : 1;
}
