#include "draw/cell_stamp.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>

namespace draw::raster {

int StepsFor(double rout) {
    return rout <= 1.5 ? 256 : rout <= 3.0 ? 128 : 32;
}

namespace {

// Cells are the smallest circles of a picture and the most numerous, and a picture at a
// new size makes a box for each step its cells sit at: with more steps than cells share,
// nearly every cell of a large picture makes its own, and a redraw at a new size costs
// several at a known one. So cells snap coarser than single circles: up to 2 pixels to
// 1/32 (at most 1/64 of a pixel off, where nearly every pixel lies on an edge), larger
// ones to 1/16; their ring's colour covers most of that error anyway.
int CellStepsFor(double r) {
    return r <= 2.0 ? 32 : 16;
}

// The smallest box holding the nonzero entries of a side x side square, as [d0, d1) x [e0, e1).
struct Bounds {
    int d0, d1, e0, e1;
    bool Empty() const { return d0 >= d1; }
};

// A table emptied for the next size. A large picture's boxes take megabytes: they are given
// back, and smaller ones keep their memory, unless the next size is like the last (`scale`,
// its expected share of what the last one held, is set): a picture at a new size is mostly
// the last one slightly larger or smaller, so the memory is kept unless it is over twice the
// expected, and made room for at once, which saves growing it a step at a time over fresh
// pages.
template <class Table>
void Recycle(Table& table, std::optional<double> scale) {
    using T = typename Table::value_type;
    const size_t need = scale ? static_cast<size_t>(static_cast<double>(table.size()) * *scale) : 0;
    table.clear();
    if (table.capacity() * sizeof(T) > (size_t(2) << 20) && table.capacity() > 2 * need)
        table.shrink_to_fit();
    table.reserve(need);
}

void StartCellStamp(CellStampEntry& c, double disc, double rin, double rout, int Q) {
    CellStamp& st = c.stamp;
    const double oldSide = 2 * st.reach + 1;
    const int oldSteps = st.steps;
    st.disc = disc, st.rin = rin, st.rout = rout, st.steps = Q;
    st.reach = static_cast<int>(std::ceil(std::max(disc, rout)));
    st.box.assign(size_t(Q) * Q, CellStamp::Box{});
    st.made.assign(size_t(Q) * Q, 0);
    const double grow = (2 * st.reach + 1) / oldSide;
    const bool alike = Q == oldSteps && grow >= 0.5 && grow <= 2.0;
    Recycle(st.weight, alike ? std::optional(grow * grow) : std::nullopt);
    Recycle(st.runs, alike ? std::optional(grow) : std::nullopt);
    const int size = (2 * st.reach + 2) * Q + 1, origin = (st.reach + 1) * Q;
    c.disc.Make(disc, Q, size, origin);
    c.outer.Make(rout, Q, size, origin);
    if (rin > 0) c.inner.Make(rin, Q, size, origin);
    const int side = 2 * st.reach + 1;
    // with room for the last row's pixels written past its end
    c.scratch.assign(size_t(side) * side * 2 + 8, 0);
    c.solid.assign(size_t(side) * 4, 0);
    c.solidRow.resize(size_t(side) * 2);
    c.ringRow.resize(size_t(side) * 2);
    for (int d = 0; d < side; ++d) {
        c.solidRow[2 * d] = EncodeWeight(256), c.solidRow[2 * d + 1] = 0;
        c.ringRow[2 * d] = 0, c.ringRow[2 * d + 1] = EncodeWeight(256);
    }
}

// The box of the centre (ix + qx / Q, iy + qy / Q): pixel (d, e) from (ix - reach, iy - reach).
void MakeCellBox(CellStampEntry& c, size_t centre) {
    CellStamp& st = c.stamp;
    const int Q = st.steps, reach = st.reach, side = 2 * reach + 1, origin = (reach + 1) * Q;
    const int qy = static_cast<int>(centre / Q), qx = static_cast<int>(centre % Q);
    const double cx = reach + qx / double(Q);
    const int m0 = -reach * Q - qx + origin;
    const int n0 = -reach * Q - qy + origin;
    const Kernels& kernels = ActiveKernels();
    std::vector<uint8_t>& full = c.scratch;
    Bounds bb{side, 0, side, 0};
    CircleRows& fill = c.discRows;
    CircleRows& outer = c.outerRows;
    CircleRows* const inner = st.rin > 0 ? &c.innerRows : nullptr;
    fill.Start(c.disc, n0, m0, cx, side);
    outer.Start(c.outer, n0, m0, cx, side);
    if (inner) inner->Start(c.inner, n0, m0, cx, side);
    for (int e = 0; e < side; ++e) {
        fill.Next(), outer.Next();
        if (inner) inner->Next();
        const CoverageSpan &fs = fill.Row(), &os = outer.Row();
        const CoverageSpan is = inner ? inner->Row() : CoverageSpan{};
        // A cell without a disc or without a ring has an empty span for it.
        const bool fillAny = fs.any0 < fs.any1, outerAny = os.any0 < os.any1;
        const int d0 = !outerAny ? fs.any0 : !fillAny ? os.any0 : std::min(fs.any0, os.any0);
        const int d1 = !outerAny ? fs.any1 : !fillAny ? os.any1 : std::max(fs.any1, os.any1);
        // Every pixel of [d0, d1) is written below, and only those with weight are kept.
        uint8_t* row = &full[size_t(e) * side * 2];
        // Inside the hole and the disc alike the pixel takes the disc's colour alone.
        int solid0 = d1, solid1 = d1;
        if (inner) {
            solid0 = std::max({d0, is.full0, fs.full0});
            solid1 = std::max(solid0, std::min({d1, is.full1, fs.full1}));
        } else if (!outerAny) {
            solid0 = std::max(d0, fs.full0);
            solid1 = std::max(solid0, std::min(d1, fs.full1));
        }
        int first = solid0 < solid1 ? solid0 : side, last = solid0 < solid1 ? solid1 : 0;
        // Wholly inside the outer circle and clear of the hole, a pixel is the ring's alone.
        const int ring0 = std::max(os.full0, os.any0);
        const int ring1 = std::min(os.full1, os.any1);
        const bool hole = inner && is.any0 < is.any1;
        // The runs skipped below, left to right: the ring's left of the hole, the solid one
        // and the ring's right of it.
        const int runs[3][2] = {{ring0, hole ? std::min(ring1, is.any0) : ring1},
                                {solid0, solid1},
                                {hole ? std::max(ring0, is.any1) : ring1, ring1}};
        // The pixels between the runs are measured. Runs shorter than kShortRun are measured
        // with them, which gives them their own weights, at less cost than a break.
        constexpr int kShortRun = 8;
        int seg[4][2], segs = 0, at = d0;
        for (int k = 0; k < 3; ++k) {
            const int a = runs[k][0], z = runs[k][1];
            if (z - a < kShortRun) continue;
            if (at < a) seg[segs][0] = at, seg[segs][1] = a, ++segs;
            at = z;
            std::memcpy(row + 2 * a, (k == 1 ? c.solidRow : c.ringRow).data(), size_t(2) * (z - a));
            if (k == 1) continue;
            first = std::min(first, a), last = std::max(last, z);
        }
        if (at < d1) seg[segs][0] = at, seg[segs][1] = d1, ++segs;
        const CellCoverage coverage{fill.Coverage(), outer.Coverage(),
                                    inner ? inner->Coverage() : RowCoverage{}, inner != nullptr};
        kernels.cellWeights(coverage, seg, segs, row, first, last);
        int* const run = &c.solid[size_t(4) * e];
        run[0] = first, run[1] = solid0, run[2] = solid1, run[3] = last;
        if (first < last) {
            bb.d0 = std::min(bb.d0, first), bb.d1 = std::max(bb.d1, last);
            bb.e0 = std::min(bb.e0, e), bb.e1 = e + 1;
        }
    }
    st.made[centre] = 1;
    if (bb.Empty()) return;
    st.box[centre] = {static_cast<uint32_t>(st.weight.size()),
                      static_cast<uint16_t>(bb.d0),
                      static_cast<uint16_t>(bb.e0),
                      static_cast<uint16_t>(bb.d1 - bb.d0),
                      static_cast<uint16_t>(bb.e1 - bb.e0),
                      static_cast<uint32_t>(st.runs.size())};
    st.box[centre].offset += 2 * kRowGap;
    const int w = bb.d1 - bb.d0, rowBytes = RowBytes(w);
    st.weight.resize(st.box[centre].offset + size_t(rowBytes) * (bb.e1 - bb.e0));
    uint8_t* to = st.weight.data() + st.box[centre].offset;
    // The gaps and the pixels without weight are zeros.
    std::memset(to - 2 * kRowGap, 0, 2 * kRowGap);
    for (int e = bb.e0; e < bb.e1; ++e, to += rowBytes) {
        const int* run = &c.solid[size_t(4) * e];
        const bool any = run[0] < run[3];  // a row without weight is zeros throughout
        const int a = any ? run[0] - bb.d0 : w, z = any ? run[3] - bb.d0 : w;
        std::memset(to, 0, size_t(2) * a);
        std::memcpy(to + 2 * a, &full[(size_t(e) * side + bb.d0 + a) * 2], size_t(2) * (z - a));
        std::memset(to + 2 * z, 0, size_t(rowBytes) - 2 * z);
    }
    if (w < kSolidRun) return;
    const size_t at = st.runs.size();
    st.runs.resize(at + size_t(4) * (bb.e1 - bb.e0));
    uint16_t* out = st.runs.data() + at;
    for (int e = bb.e0; e < bb.e1; ++e, out += 4) {
        const int* run = &c.solid[size_t(4) * e];
        // A row without weight, or without a solid run, has them at its end.
        const int end = run[0] < run[3] ? run[3] : bb.d1;
        const int first = run[0] < run[3] ? run[0] : end;
        const bool solid = run[1] < run[2];
        const int d[4] = {first, solid ? run[1] : end, solid ? run[2] : end, end};
        for (int k = 0; k < 4; ++k) out[k] = static_cast<uint16_t>(d[k] - bb.d0);
    }
}

}  // namespace

// A disc without a ring is a single circle and snaps as one: a picture without outlines has
// nothing to hide the snapping's error under.
int CellSteps(double disc, double rout) {
    return rout <= 0 ? StepsFor(disc) : CellStepsFor(std::max(disc, rout));
}

Snapped Snap(int Q, double cx, double cy) {
    int ix = Floor(cx), iy = Floor(cy);
    int qx = static_cast<int>((cx - ix) * Q + 0.5), qy = static_cast<int>((cy - iy) * Q + 0.5);
    if (qx == Q) qx = 0, ++ix;
    if (qy == Q) qy = 0, ++iy;
    return {ix, iy, size_t(qy) * Q + qx};
}

// A miss restarts the oldest.
CellStampEntry& CellStampFor(double disc, double rin, double rout, int steps) {
    static std::array<CellStampEntry, 4> cache;
    static size_t last = 0, next = 0;
    const auto same = [&](const CellStamp& c) {
        return c.disc == disc && c.rin == rin && c.rout == rout && c.steps == steps;
    };
    if (same(cache[last].stamp)) return cache[last];
    for (size_t i = 0; i < cache.size(); ++i)
        if (same(cache[i].stamp)) return cache[last = i];
    last = next;
    next = (next + 1) % cache.size();
    StartCellStamp(cache[last], disc, rin, rout, steps);
    return cache[last];
}

// The box of the centre at step Q - qx is that of qx mirrored left to right: pixel d of one
// is pixel side - 1 - d of the other; and that at step Q - qy that of qy mirrored top to
// bottom. Only the boxes of steps up to Q / 2 on both axes are made; the others are always
// mirrored from them, left to right from the left half's and top to bottom from the upper
// half's, so that a box is the same whichever cell asked for it first.
const CellStamp::Box& CellBox(CellStampEntry& c, size_t centre) {
    CellStamp& st = c.stamp;
    if (st.made[centre]) return st.box[centre];
    const int Q = st.steps, qx = static_cast<int>(centre % Q), qy = static_cast<int>(centre / Q);
    const bool across = 2 * qx > Q;
    if (!across && 2 * qy <= Q) {
        MakeCellBox(c, centre);
        return st.box[centre];
    }
    const CellStamp::Box from =
        CellBox(c, across ? centre - qx + (Q - qx) : size_t(Q - qy) * Q + qx);
    st.made[centre] = 1;
    if (!from.w) return st.box[centre];
    const int side = 2 * st.reach + 1, rowBytes = RowBytes(from.w);
    st.box[centre] = {static_cast<uint32_t>(st.weight.size() + 2 * kRowGap),
                      static_cast<uint16_t>(across ? side - from.d0 - from.w : from.d0),
                      static_cast<uint16_t>(across ? from.e0 : side - from.e0 - from.h),
                      from.w,
                      from.h,
                      static_cast<uint32_t>(st.runs.size())};
    st.weight.resize(st.weight.size() + size_t(rowBytes) * from.h + 2 * kRowGap);
    const uint8_t* src = st.weight.data() + from.offset;
    uint8_t* dst = st.weight.data() + st.box[centre].offset;
    // The gaps are zeros; the pixels are all copied.
    std::memset(dst - 2 * kRowGap, 0, 2 * kRowGap);
    for (int e = 0; e < from.h; ++e)
        std::memset(dst + size_t(rowBytes) * e + 2 * from.w, 0, 2 * kRowGap);
    if (across) {
        // A pixel's two weights move together, as one 16-bit word.
        for (int e = 0; e < from.h; ++e, src += rowBytes, dst += rowBytes)
            for (int d = 0; d < from.w; ++d) {
                uint16_t pair;
                std::memcpy(&pair, src + 2 * (from.w - 1 - d), 2);
                std::memcpy(dst + 2 * d, &pair, 2);
            }
    } else {
        for (int e = 0; e < from.h; ++e)
            std::memcpy(dst + size_t(rowBytes) * e, src + size_t(rowBytes) * (from.h - 1 - e),
                        size_t(2) * from.w);
    }
    if (from.w < kSolidRun) return st.box[centre];
    st.runs.resize(st.runs.size() + size_t(4) * from.h);
    const uint16_t* runs = st.runs.data() + from.runs;
    uint16_t* to = st.runs.data() + st.box[centre].runs;
    for (int e = 0; e < from.h; ++e, to += 4) {
        if (!across) {
            std::memcpy(to, runs + size_t(4) * (from.h - 1 - e), 4 * sizeof(uint16_t));
            continue;
        }
        const uint16_t* run = runs + size_t(4) * e;
        const bool solid = run[1] < run[2];
        to[0] = static_cast<uint16_t>(from.w - run[3]);
        to[1] = static_cast<uint16_t>(solid ? from.w - run[2] : from.w - run[0]);
        to[2] = static_cast<uint16_t>(solid ? from.w - run[1] : from.w - run[0]);
        to[3] = static_cast<uint16_t>(from.w - run[0]);
    }
    return st.box[centre];
}

}  // namespace draw::raster
