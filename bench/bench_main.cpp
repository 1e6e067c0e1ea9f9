// Runs every benchmark on the offscreen platform, then prints the ratios against their
// targets. All times of one table come from the same run.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdio>
#include <map>

#include "bench/cases.h"
#include "platform/system_calls.h"

namespace {

// Keeps the real time per iteration of every run while printing as usual.
class Recorder : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && r.iterations > 0)
                seconds[r.benchmark_name()] = r.real_accumulated_time / r.iterations;
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> seconds;
};

int PrintTargets(const std::map<std::string, double>& seconds) {
    std::printf("\n%-64s %10s %10s  %s\n", "target", "ratio", "limit", "");
    int over = 0;
    for (const bench::Target& t : bench::Targets()) {
        const auto m = seconds.find(t.measured), r = seconds.find(t.reference);
        if (m == seconds.end() || r == seconds.end()) {
            std::printf("%-64s %10s %10.4f  not run\n", t.label.c_str(), "-", t.limit);
            continue;
        }
        const double ratio = m->second / r->second;
        const bool ok = ratio <= t.limit;
        over += !ok;
        std::printf("%-64s %10.4f %10.4f  %s\n", t.label.c_str(), ratio, t.limit,
                    ok ? "ok" : "over");
    }
    return over;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    vcl::Application()->SetTitle("Lodra");
    benchmark::Initialize(&argc, argv);

    auto design = bench::OpenWindow(bench::kDesign);
    auto fullHd = bench::OpenWindow(bench::kFullHd);
    std::printf("pictures: %s %dx%d, %s %dx%d\n", bench::kDesign.name, design->PImage->Width(),
                design->PImage->Height(), bench::kFullHd.name, fullHd->PImage->Width(),
                fullHd->PImage->Height());
    bench::RegisterCases({design.get(), fullHd.get()});

    Recorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    benchmark::Shutdown();
    return PrintTargets(recorder.seconds) == 0 ? 0 : 1;
}
