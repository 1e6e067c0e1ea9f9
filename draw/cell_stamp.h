#pragma once
// A cell's disc and then its ring, both about one centre, as one stamp: per centre snapped
// to 1/steps of a pixel, a box of weights (placed_cell.h) made the first time a cell is
// drawn there. Blending the disc by coverage cd and then the ring by cr leaves
//     pixel := pixel x (1 - cd)(1 - cr) + disc colour x cd (1 - cr) + ring colour x cr,
// so each pixel keeps the weights f = cd (1 - cr) and b = cr. A picture uses a few hundred
// of the steps x steps centres, and making all of them stalled every redraw at a new size.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "draw/area.h"
#include "draw/circle_grid.h"
#include "draw/placed_cell.h"

namespace draw::raster {

// A table that grows without setting what it grows by: every byte a box takes is written
// when the box is made.
template <class T>
struct Unset : std::allocator<T> {
    template <class U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

struct CellStamp {
    struct Box {
        uint32_t offset;  // of the first row's first pixel
        uint16_t d0, e0, w, h;
        uint32_t runs;  // of the rows' runs of a wide box
    };
    double disc = -1, rin = -1, rout = -1;
    int steps = 0, reach = 0;
    std::vector<Box> box;
    std::vector<uint8_t> made;  // per centre: whether its box is there
    // A box's rows lie kRowGap empty pixels apart, with as many before the first and after
    // the last.
    std::vector<uint8_t, Unset<uint8_t>> weight;
    std::vector<uint16_t> runs;
};

// A stamp with the grids its boxes are made from.
struct CellStampEntry {
    CellStamp stamp;
    CircleGrid disc, outer, inner;
    CircleRows discRows, outerRows, innerRows;
    std::vector<uint8_t> scratch;
    std::vector<int> solid;         // per row of the box being made: first, run d0, d1, end
    std::vector<uint8_t> solidRow;  // a row's worth of (256, 0) weights
    std::vector<uint8_t> ringRow;   // and of (0, 256)
};

// Centre steps a pixel for single circles: finer for smaller ones, where a snapped centre
// moves a larger share of the coverage.
int StepsFor(double rout);
// The steps a cell's centre snaps to.
int CellSteps(double disc, double rout);

// The stamp of a shape at some steps; the stamps of the last pictures are kept.
CellStampEntry& CellStampFor(double disc, double rin, double rout, int steps);

// A centre snapped to the stamp's steps: the pixel it lies in and its step there.
struct Snapped {
    int ix, iy;
    size_t centre;
};
Snapped Snap(int Q, double cx, double cy);

// The box of a snapped centre, made or mirrored when first asked for.
const CellStamp::Box& CellBox(CellStampEntry& c, size_t centre);

// A box at the centre's pixel (ix, iy), in the given colours.
inline PlacedCell Place(const CellStamp& st, const CellStamp::Box& b, int ix, int iy, uint32_t fill,
                        uint32_t ring) {
    return {ix - st.reach + b.d0,
            iy - st.reach + b.e0,
            b.w,
            b.h,
            st.weight.data() + b.offset,
            b.w >= kSolidRun ? st.runs.data() + b.runs : nullptr,
            fill,
            ring};
}

}  // namespace draw::raster
