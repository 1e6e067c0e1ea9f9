#include "platform/gestures.h"

#include <algorithm>
#include <cmath>

namespace vcl {

TGestureEventInfo TZoomGestureTracker::Event(TInteractiveGestureFlags flags, TPoint at) const {
    TGestureEventInfo e;
    e.GestureID = igiZoom;
    e.Location = at;
    e.Flags = flags;
    // Handlers ignore a distance of 0, so even the end of a pinch squeezed to nothing counts.
    e.Distance = static_cast<int>(std::lround(std::clamp(kStartDistance * scale_, 1.0, 1e6)));
    return e;
}

void TZoomGestureTracker::Start(std::vector<TGestureEventInfo>& out, TPoint at) {
    active_ = true;
    scale_ = 1;
    out.push_back(Event(gfBegin, at));
}

void TZoomGestureTracker::Step(std::vector<TGestureEventInfo>& out, double scale, TPoint at) {
    if (!active_) Start(out, at);
    // Kept unclamped: a touchpad's later changes add to it, and Event clamps the distance.
    scale_ = scale;
    out.push_back(Event(0, at));
}

void TZoomGestureTracker::Finish(std::vector<TGestureEventInfo>& out, TPoint at) {
    if (active_) out.push_back(Event(gfEnd, at));
    active_ = false;
}

std::vector<TGestureEventInfo> TZoomGestureTracker::Native(Qt::NativeGestureType type, double value,
                                                           TPoint at) {
    std::vector<TGestureEventInfo> out;
    switch (type) {
        case Qt::BeginNativeGesture:
            active_ = false;
            break;
        case Qt::ZoomNativeGesture:
            // Each value is the change of scale since the previous event, so the scale is
            // 1 plus their sum; a pinch that begins here starts from scale 1.
            Step(out, (active_ ? scale_ : 1.0) + value, at);
            break;
        case Qt::EndNativeGesture:
            Finish(out, at);
            break;
        default:
            break;
    }
    return out;
}

std::vector<TGestureEventInfo> TZoomGestureTracker::Pinch(Qt::GestureState state, double totalScale,
                                                          TPoint at) {
    std::vector<TGestureEventInfo> out;
    switch (state) {
        case Qt::GestureStarted:
            Start(out, at);
            break;
        case Qt::GestureUpdated:
            Step(out, totalScale, at);
            break;
        case Qt::GestureFinished:
        case Qt::GestureCanceled:
            Finish(out, at);
            break;
        default:
            break;
    }
    return out;
}

}  // namespace vcl
