#pragma once
// The interactive zoom gesture: the record a gesture handler sees, and the tracker that
// turns Qt's touchpad and touch-screen pinches into begin, step and end events.
#include <Qt>
#include <functional>
#include <vector>

#include "platform/types.h"

namespace vcl {

class TComponent;

constexpr int igiZoom = 259;

enum TInteractiveGestureFlag : unsigned { gfBegin = 1, gfInertia = 2, gfEnd = 4 };
using TInteractiveGestureFlags = unsigned;

enum TInteractiveGesture : unsigned { igZoom = 1 };
using TInteractiveGestures = unsigned;

struct TGestureEventInfo {
    int GestureID = 0;
    TPoint Location;  // in the control's coordinates
    TInteractiveGestureFlags Flags = 0;
    // Grows as the fingers spread, in the same unit throughout one pinch; never below 1.
    int Distance = 0;
};

using TGestureEvent =
    std::function<void(TComponent* Sender, const TGestureEventInfo& EventInfo, bool& Handled)>;

// One pinch at a time. Its distance starts at kStartDistance and follows the scale the
// fingers made since the pinch began. A pinch begins with its first zoom, so a touchpad
// gesture that never zooms (a swipe, a rotation) produces nothing.
class TZoomGestureTracker {
  public:
    static constexpr int kStartDistance = 200;

    // Touchpad: Begin, Zoom with the scale change since the last event in `value`
    // (the new scale is the old one plus value), End.
    std::vector<TGestureEventInfo> Native(Qt::NativeGestureType type, double value, TPoint at);
    // Touch screen: the pinch's state and its scale since it started.
    std::vector<TGestureEventInfo> Pinch(Qt::GestureState state, double totalScale, TPoint at);

  private:
    TGestureEventInfo Event(TInteractiveGestureFlags flags, TPoint at) const;
    void Start(std::vector<TGestureEventInfo>& out, TPoint at);
    // A step to `scale`, begun first when no pinch runs.
    void Step(std::vector<TGestureEventInfo>& out, double scale, TPoint at);
    void Finish(std::vector<TGestureEventInfo>& out, TPoint at);
    bool active_ = false;
    double scale_ = 1;
};

}  // namespace vcl
