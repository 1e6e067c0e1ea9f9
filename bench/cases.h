#pragma once
// What is measured, and the ratios between measurements that must stay within targets.
#include <string>
#include <vector>

#include "bench/scene.h"

namespace bench {

struct Windows {
    Tform1* design;
    Tform1* fullHd;
};

// Registers every benchmark with Google Benchmark under the names the targets use.
void RegisterCases(const Windows& w);

struct Target {
    std::string label;
    std::string measured, reference;  // benchmark names
    double limit;                     // measured / reference at most this
};
std::vector<Target> Targets();

}  // namespace bench
