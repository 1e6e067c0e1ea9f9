#pragma once
// The one factor by which start-up sizes the window and every control to the monitor,
// taken from the monitor's size in pixels, not from its pixels per inch.
#include "platform/screen.h"

// 0 until the window's create handler computes it; never changes after that.
extern float DisplayScale;

// The smaller of the monitor's width / 827 and (its height less what task bars take on
// the screen) / 626, so the layout grows until one of the two is used up.
float DisplayScaleFor(const vcl::TMonitor& monitor, int screenHeight, int workAreaHeight);

// round(n * DisplayScale), ties to even.
int DpiScale(int n);
int DpiScaleF(double x);
