#pragma once
// What several groups of benchmarks share: the screen picture drawn on its own, and ratios
// measured in alternating blocks of the two sides.
#include <benchmark/benchmark.h>

#include <functional>
#include <string>

#include "app/lodraform.h"
#include "platform/direct2d.h"

namespace bench {

using Engine = vcl::TDirect2DCanvas::Engine;

// One picture through the canvas as the redraw makes it, without the tables' rebuild.
void Render(Tform1& f, Engine engine);

// A shared machine makes two times taken seconds apart differ by more than the targets
// allow, so a ratio comes from blocks of the measured and the reference call run in turn,
// each block about 10 ms (or at most maxCalls calls): the counter "ratio" is the median of
// the blocks' ratios, and "measured" and "reference" their median times a call in
// microseconds.
struct Side {
    std::function<void()> start;  // before each block, untimed
    std::function<void()> call;
    int maxCalls = 1 << 30;
};
void RegisterPair(const std::string& name, std::function<void(benchmark::State&)> setUp,
                  Side measured, Side reference);

}  // namespace bench
