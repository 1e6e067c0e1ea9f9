#pragma once
// The main window as the program opens it on a given monitor, for measuring; message
// boxes are swallowed and the start-up tick is stopped.
#include <memory>

#include "app/lodraform.h"

namespace bench {

struct Monitor {
    const char* name;
    int width, height;
    int taskBar;  // pixels at the bottom taken by a panel
};
constexpr Monitor kDesign{"design", 827, 626, 0};
constexpr Monitor kFullHd{"1920x1080", 1920, 1080, 40};
constexpr Monitor kQhd{"2560x1440", 2560, 1440, 40};
constexpr Monitor kUhd{"3840x2160", 3840, 2160, 40};
constexpr Monitor kMonitors[] = {kDesign, kFullHd, kQhd, kUhd};

std::unique_ptr<Tform1> OpenWindow(const Monitor& m);

// Sets the row count and the text mode (0 none, 1 residues, 2 values) and redraws.
void Show(Tform1& f, int rows, int textMode);

}  // namespace bench
