#include "model/pixel_edges.h"

#include <algorithm>

namespace lodra {

namespace {

constexpr int64_t kColumnLimit = static_cast<int64_t>(kLastRow) + 1;

int64_t ClampedCeil(Fixed f, int64_t lo, int64_t hi) {
    if (f <= ToFixed(lo)) return lo;
    if (f >= ToFixed(hi)) return hi;
    return CeilOf(f);
}

// The sum of ceil(z / 2) over z in [0, y): floor(y / 2) ceil(y / 2).
Int128 HalvesBelow(Int128 y) {
    return (y / 2) * ((y + 1) / 2);
}

// The sum of ceil((c + a) / 2) over a in [x, y), where c + x >= 0.
Int128 HalvesOver(int64_t x, int64_t y, Int128 c) {
    return x < y ? HalvesBelow(c + y) - HalvesBelow(c + x) : 0;
}

// The sum of a + 1 over a in [x, y).
Int128 RowsOver(int64_t x, int64_t y) {
    return x < y ? (Int128(y) * (y + 1) - Int128(x) * (x + 1)) / 2 : 0;
}

// ceil(x / 2): the even numbers below x, counted from 0.
int64_t EvensBelow(int64_t x) {
    return x >= 0 ? (x + 1) / 2 : -((-x) / 2);
}

int64_t Clip(Int128 v, int64_t lo, int64_t hi) {
    return static_cast<int64_t>(std::clamp<Int128>(v, lo, hi));
}

}  // namespace

PixelEdges EdgesOf(const PixelGrid& g) {
    PixelEdges e;
    e.rows.resize(static_cast<size_t>(g.height) + 1);
    e.cols.resize(static_cast<size_t>(g.width) + 1);
    for (int j = 0; j <= g.height; ++j) e.rows[j] = ClampedCeil(g.v0 + g.stepV * j, 0, kColumnLimit);
    for (int i = 0; i <= g.width; ++i) e.cols[i] = ClampedCeil(2 * (g.u0 + g.stepU * i), -kColumnLimit, kColumnLimit);
    return e;
}

PixelEdges Subdivided(const PixelEdges& e, int parts) {
    auto split = [parts](const std::vector<int64_t>& edges) {
        std::vector<int64_t> out;
        out.reserve((edges.size() - 1) * parts + 1);
        for (size_t k = 0; k + 1 < edges.size(); ++k)
            for (int q = 0; q < parts; ++q)
                out.push_back(edges[k] + static_cast<int64_t>(Int128(edges[k + 1] - edges[k]) * q / parts));
        out.push_back(edges.back());
        return out;
    };
    return {split(e.rows), split(e.cols)};
}

Int128 CellsLeftOf(int64_t a0, int64_t a1, Int128 c, bool byRow, int64_t width) {
    if (a0 >= a1) return 0;
    // Rows up to -c hold none, rows from `full` on hold all their cells; between, ceil((c + a) / 2).
    const int64_t none = Clip(1 - c, a0, a1);
    if (byRow) {
        const int64_t full = Clip(c, a0, a1);  // a < c: the whole row a
        return RowsOver(a0, full) + HalvesOver(std::max(none, full), a1, c);
    }
    const int64_t full = Clip(2 * Int128(width) - 1 - c, none, a1);
    return HalvesOver(none, full, c) + Int128(width) * (a1 - full);
}

Int128 CellsIn(int64_t n0, int64_t n1, int64_t t0, int64_t t1) {
    if (t0 >= t1) return 0;
    return CellsLeftOf(n0, n1, t1, true, 0) - CellsLeftOf(n0, n1, t0, true, 0);
}

std::vector<double> CellsPerPixel(const PixelEdges& e) {
    std::vector<double> cells;
    CellsPerPixel(e, cells);
    return cells;
}

void CellsPerPixel(const PixelEdges& e, std::vector<double>& cells) {
    const int w = e.Width(), h = e.Height();
    cells.resize(static_cast<size_t>(w) * h);
    for (int j = 0; j < h; ++j) {
        const int64_t n0 = e.rows[j], n1 = e.rows[j + 1];
        const int64_t even = EvensBelow(n1) - EvensBelow(n0), odd = (n1 - n0) - even;
        for (int i = 0; i < w; ++i) {
            const int64_t t0 = e.cols[i], t1 = e.cols[i + 1];
            Int128 n;
            if (n0 < n1 && t0 >= -n0 && t1 - 1 <= n0) {
                // Every row of the band spans the pixel: its cells are the t of the row's parity.
                const int64_t evenT = EvensBelow(t1) - EvensBelow(t0);
                n = Int128(even) * evenT + Int128(odd) * ((t1 - t0) - evenT);
            } else {
                n = CellsIn(n0, n1, t0, t1);
            }
            cells[static_cast<size_t>(j) * w + i] = AsDouble(n);
        }
    }
}

}  // namespace lodra
