#pragma once
// What is measured, and the ratios between measurements that must stay within targets.
#include <string>
#include <vector>

#include "bench/scene.h"

namespace bench {

// One window per monitor of kMonitors, in that order.
using Windows = std::vector<Tform1*>;

// Registers every benchmark with Google Benchmark under the names the targets use.
void RegisterCases(const Windows& w);

// measured / reference (benchmark names); with a counter the counter of `measured`, or
// with a counter and a reference that counter of `measured` over `referenceCounter` of
// `reference`.
struct Measure {
    std::string measured, reference, counter, where, referenceCounter = {};
};
// The worst of its measures at most `limit`.
struct Target {
    std::string label;
    std::vector<Measure> measures;
    double limit;
};
std::vector<Target> Targets();

}  // namespace bench
