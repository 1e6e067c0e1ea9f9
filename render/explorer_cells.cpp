/*
 * Finds the cells that can touch a tile by inverting the layout, where row n lies at v = n and
 * cell r at u = r - n / 2. The tile is widened by the circles' reach, its edges give a range of
 * rows, and each row gives a range of r whose residues are fetched in one run. Bounds are kept in
 * fixed point, and only offsets from the tile's corner become floating point.
 */
#include "render/explorer_cells.h"

#include <algorithm>
#include <cmath>

#include "model/residue.h"
#include "render/explorer_binomial.h"
#include "render/explorer_fixed.h"

namespace lodra {

namespace {

double Pixels(Fixed offset, Fixed step) {
    return static_cast<double>(AsReal(offset) / AsReal(step));
}

}  // namespace

std::vector<TileCell> CellsInTile(const PixelGrid& tile, uint64_t rows, int modulus, bool values,
                                  double radius) {
    std::vector<TileCell> cells;
    // With no rows, the unsigned rows - 1 below would wrap round.
    if (rows == 0) return cells;
    // A pixel more than the radius, so that no antialiased edge is missed.
    const double reach = radius + 1;
    const Fixed reachV = static_cast<Fixed>(std::ceil(reach * static_cast<double>(tile.stepV)));
    const Fixed reachU = static_cast<Fixed>(std::ceil(reach * static_cast<double>(tile.stepU)));
    const Fixed top = tile.v0 - reachV, bottom = tile.v0 + tile.height * tile.stepV + reachV;
    const Fixed left = tile.u0 - reachU, right = tile.u0 + tile.width * tile.stepU + reachU;
    const Fixed last = static_cast<Fixed>(rows - 1);
    const Fixed n0 = std::max<Fixed>(0, CeilDiv(top, kFixedOne));
    const Fixed n1 = std::min(last, FloorDiv(bottom, kFixedOne));
    std::vector<uint8_t> residues;
    for (Fixed n = n0; n <= n1; ++n) {
        // r - n / 2 = u, so r runs over u + n / 2 in [left, right].
        const Fixed half = n * kFixedOne / 2;
        // In row 4 with u from -1.5 to 0.5, r may run over 0.5 .. 2.5, so cells 1 and 2 are taken.
        const Fixed r0 = std::max<Fixed>(0, CeilDiv(left + half, kFixedOne));
        const Fixed r1 = std::min(n, FloorDiv(right + half, kFixedOne));
        if (r1 < r0) continue;
        const auto row = static_cast<uint64_t>(n);
        // Entry 0 belongs to r0, not to cell 0 of the row.
        residues.resize(static_cast<size_t>(r1 - r0 + 1));
        ResiduesOfRun(row, static_cast<uint64_t>(r0), modulus, residues);
        const float y = static_cast<float>(Pixels(n * kFixedOne - tile.v0, tile.stepV));
        for (Fixed r = r0; r <= r1; ++r) {
            const float x = static_cast<float>(Pixels(r * kFixedOne - half - tile.u0, tile.stepU));
            const auto position = static_cast<uint64_t>(r);
            cells.push_back({x, y, residues[static_cast<size_t>(r - r0)],
                             values ? BinomialIfFits(row, position) : -1});
        }
    }
    return cells;
}

}  // namespace lodra
