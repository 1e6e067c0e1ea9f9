#include "ui/zoom_step.h"

#include <algorithm>
#include <cassert>

#include "model/rounding.h"
#include "model/triangle.h"

namespace lodra {

namespace {

using Extended = long double;

// The rectangle of half sizes w and h about the top centre (cx, 0); with wx and wy it is
// the drawing area.
BltRect Area(int32_t cx, int32_t wx, int32_t wy) {
    return {cx - wx, 0, 2 * wx, 2 * wy};
}

// Either the part of half sizes (w, h) of the snapshot fills the drawing area, or the
// snapshot's drawing area fills that part of the image.
void Place(ZoomStep& z, bool fromPart, int32_t cx, int32_t wx, int32_t wy, int32_t w, int32_t h) {
    z.src = fromPart ? Area(cx, w, h) : Area(cx, wx, wy);
    z.dst = fromPart ? Area(cx, wx, wy) : Area(cx, w, h);
}

}  // namespace

WheelZoom WheelZoomStep(int32_t lineNo, int32_t blineno, int32_t wheelDelta, int32_t cx, int32_t wx,
                        int32_t wy) {
    assert(lineNo >= 1 && lineNo <= kMaxLines && blineno >= 1);
    const int32_t b = lineNo;
    int32_t c = RoundInt((1 - wheelDelta / Extended(4000)) * b);
    // Every event moves the count, unless a limit stops it.
    if (c == b) c = wheelDelta >= 0 ? b - 1 : b + 1;
    c = std::clamp(c, 1, kMaxLines);
    const float g = static_cast<float>(Extended(c) / blineno);
    WheelZoom z{};
    z.g = g;
    z.rows = RoundInt(blineno * Extended(g));
    const float s = g <= 1 ? g : static_cast<float>(1 / Extended(g));
    const int32_t w = RoundInt(wx * Extended(s));
    const int32_t h = RoundInt(wy * Extended(s));
    Place(z, g < 1, cx, wx, wy, w, h);
    z.interval = g >= 2 || g <= 0.5f ? 1 : 500;
    return z;
}

int32_t PinchStartDistance(int32_t distance) {
    return std::max(distance, 10);
}

ZoomStep PinchZoomStep(int32_t distance, int32_t initdistance, int32_t blineno, int32_t cx,
                       int32_t wx, int32_t wy) {
    assert(initdistance > 0 && blineno >= 1);
    const Extended a = std::clamp(Extended(distance) / initdistance, 0.1L, 10.0L);
    const int32_t n = std::clamp(RoundInt(blineno / a), 1, kMaxLines);
    const Extended e = Extended(blineno) / n;
    const Extended f = e < 1 ? 1 / e : e;
    const int32_t w = RoundInt(wx * f);
    const int32_t h = RoundInt(wy * f);
    ZoomStep z{};
    z.rows = n;
    Place(z, e < 1, cx, wx, wy, w, h);
    return z;
}

}  // namespace lodra
