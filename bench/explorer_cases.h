#pragma once
// The explorer measured against the window's own picture: a new view of 1920 x 1080 device
// pixels at zoom levels from circles with their texts out to all 2^62 rows, and pans.
#include <memory>
#include <vector>

#include "bench/cases.h"

namespace bench {

// `reference` shows the picture the ratios are taken against (RenderScreen, 512 rows,
// 1920 x 1080); the window the explorer opens from is kept by the caller.
std::unique_ptr<Tform1> RegisterExplorerCases(Tform1* reference);
std::vector<Target> ExplorerTargets();

}  // namespace bench
