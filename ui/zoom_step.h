#pragma once
// The arithmetic of the zoom preview, plain C++: the new row count and the two rectangles
// that stretch the snapshot (drawn for `blineno` rows) about the top centre (cx, 0) of the
// drawing area, whose half sizes are wx and wy.
#include <cstdint>

namespace lodra {

struct BltRect {
    int32_t left, top, width, height;
    bool operator==(const BltRect&) const = default;
};

struct ZoomStep {
    int32_t rows;
    BltRect src;  // in the snapshot
    BltRect dst;  // on the image
};

struct WheelZoom : ZoomStep {
    float g;           // the new count against the snapshot's
    int32_t interval;  // of the deferred redraw, ms
};

// One wheel event of `wheelDelta` (120 a notch) while `lineNo` rows are set; the snapshot
// has at least one row.
WheelZoom WheelZoomStep(int32_t lineNo, int32_t blineno, int32_t wheelDelta, int32_t cx, int32_t wx,
                        int32_t wy);

// The distance a pinch starts from.
int32_t PinchStartDistance(int32_t distance);

// One step of a pinch at finger distance `distance`, begun at `initdistance` (positive).
// When it shows more rows than the snapshot, the source reaches beyond the snapshot's edges.
ZoomStep PinchZoomStep(int32_t distance, int32_t initdistance, int32_t blineno, int32_t cx,
                       int32_t wx, int32_t wy);

}  // namespace lodra
