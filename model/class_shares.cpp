#include "model/class_shares.h"

#include <algorithm>

#include "model/block_counts.h"
#include "model/block_tables.h"
#include "model/cell_counts.h"
#include "model/pixel_edges.h"
#include "model/product_counts.h"
#include "model/tile_counts.h"

namespace lodra {

namespace {

// A tile holds at most this many pixels a side: bounded work and memory per step.
constexpr int kTileSide = 256;
// Tiles of up to this many cells are counted cell by cell; for 6 and 10, whose odd cells
// cost a look-up a block otherwise, twice as many.
constexpr double kCellsToVisit = 16.0 * 1024 * 1024;
constexpr double kProductCellsToVisit = 2 * kCellsToVisit;

PixelEdges Slice(const PixelEdges& e, int i0, int i1, int j0, int j1) {
    PixelEdges s;
    s.rows.assign(e.rows.begin() + j0, e.rows.begin() + j1 + 1);
    s.cols.assign(e.cols.begin() + i0, e.cols.begin() + i1 + 1);
    return s;
}

// Adds the counts of classes >= 1 of one tile, whose pixels hold `cells`; whether exact.
bool CountTile(const PixelEdges& e, const std::vector<double>& cells, TileCounts& counts) {
    const double all = static_cast<double>(CellsIn(e.rows.front(), e.rows.back(), e.cols.front(), e.cols.back()));
    if (all == 0) return true;
    const bool product = counts.modulus == 6 || counts.modulus == 10;
    if (all <= (product ? kProductCellsToVisit : kCellsToVisit)) {
        AddCellCounts(e, counts);
        return true;
    }
    const PrimePower pp = PrimePowerOf(counts.modulus);
    if (pp.p != 0) {
        const int level = BlockLevelFor(e, pp.p);
        AddBlockCounts(e, level, cells, counts);
        return level == 0;
    }
    AddProductCounts(e, cells, counts);
    return false;
}

// Counts of every class of every pixel of g into counts (m a pixel, row by row), cells per
// pixel into cells; whether exact.
template <class T>
bool CountGrid(const PixelGrid& g, int m, T* counts, std::vector<double>& cells) {
    const PixelEdges e = EdgesOf(g);
    CellsPerPixel(e, cells);
    bool exact = true;
    // Each thread keeps this memory from one grid to the next: a tile's counts are
    // megabytes, and fresh pages cost more than the counting of shallow tiles.
    thread_local TileCounts tile;
    thread_local std::vector<double> tileCells;
    for (int j0 = 0; j0 < g.height; j0 += kTileSide)
        for (int i0 = 0; i0 < g.width; i0 += kTileSide) {
            const int i1 = std::min(g.width, i0 + kTileSide), j1 = std::min(g.height, j0 + kTileSide);
            const int w = i1 - i0;
            tile.Reset(w, j1 - j0, m);
            tileCells.resize(static_cast<size_t>(w) * (j1 - j0));
            for (int j = j0; j < j1; ++j)
                std::copy_n(&cells[static_cast<size_t>(j) * g.width + i0], w, &tileCells[static_cast<size_t>(j - j0) * w]);
            exact = CountTile(Slice(e, i0, i1, j0, j1), tileCells, tile) && exact;
            // Class 0 takes the cells the others leave.
            for (int j = j0; j < j1; ++j)
                for (int i = i0; i < i1; ++i) {
                    const float* c = tile.Pixel(i - i0, j - j0);
                    const size_t px = static_cast<size_t>(j) * g.width + i;
                    T* out = counts + px * m;
                    double rest = cells[px];
                    for (int k = 1; k < m; ++k) {
                        out[k] = static_cast<T>(c[k]);
                        rest -= c[k];
                    }
                    out[0] = static_cast<T>(std::max(rest, 0.0));
                }
        }
    return exact;
}

}  // namespace

void ClassCounts(const PixelGrid& g, int m, PixelCounts& out) {
    out.width = g.width;
    out.height = g.height;
    out.modulus = m;
    out.counts.resize(static_cast<size_t>(g.width) * g.height * m);
    out.exact = CountGrid(g, m, out.counts.data(), out.cells);
}

void ClassShares(const PixelGrid& g, int m, PixelShares& out) {
    thread_local std::vector<double> cells;
    out.width = g.width;
    out.height = g.height;
    out.modulus = m;
    out.shares.resize(static_cast<size_t>(g.width) * g.height * m);
    out.exact = CountGrid(g, m, out.shares.data(), cells);
    out.hasCells.assign(cells.size(), 0);
    for (size_t px = 0; px < cells.size(); ++px) {
        float* c = &out.shares[px * m];
        float total = 0;
        for (int k = 0; k < m; ++k) total += c[k];
        if (cells[px] <= 0 || total <= 0) {
            std::fill(c, c + m, 0.0f);
            continue;
        }
        out.hasCells[px] = 1;
        for (int k = 0; k < m; ++k) c[k] /= total;
    }
}

}  // namespace lodra
