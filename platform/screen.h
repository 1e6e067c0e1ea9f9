#pragma once
// The monitors and the screen: what the window asks about the display it starts on.
#include <vector>

#include "platform/types.h"

namespace vcl {

struct TMonitor {
    TRect BoundsRect;
    // The part not covered by panels or task bars.
    TRect WorkareaRect;
    int Left() const { return BoundsRect.Left; }
    int Top() const { return BoundsRect.Top; }
    int Width() const { return BoundsRect.Width(); }
    int Height() const { return BoundsRect.Height(); }
};

// Height taken off a monitor whose work area the window system does not report (Wayland:
// the available area is the whole output): room for a panel of up to 48 pixels and a
// title bar of 32, which the compositor or Qt draws there.
constexpr int kUnreportedPanelsHeight = 80;

// "The screen" is the primary monitor; the list of monitors comes from Sys().monitors.
class TScreen {
  public:
    // Where the platform reports no work area (Sys().platformName is Wayland's) and a
    // monitor's work area is the whole monitor, kUnreportedPanelsHeight comes off its
    // bottom.
    std::vector<TMonitor> Monitors() const;
    // The primary monitor; an empty one when the system lists none.
    TMonitor PrimaryMonitor() const;
    int Width() const { return PrimaryMonitor().Width(); }
    int Height() const { return PrimaryMonitor().Height(); }
    int WorkAreaHeight() const { return PrimaryMonitor().WorkareaRect.Height(); }
    // The monitor that holds the largest part of r, or the nearest one when r lies on
    // none; earlier monitors win ties.
    TMonitor MonitorFromRect(const TRect& r) const;
};

TScreen* Screen();

// The monitors as the window system reports them, the primary one first, in the window's
// pixels (on a Wayland output of scale 2 these are half its device pixels).
std::vector<TMonitor> SystemMonitors();

}  // namespace vcl
