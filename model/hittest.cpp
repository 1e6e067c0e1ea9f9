// Mapping an image point to the cell under it.
#include <cassert>

#include "model/triangle.h"

namespace lodra {

CellRef LodraState::HitTest(int32_t X, int32_t Y) const {
    assert(LineNo >= 1 && LineNo <= kMaxLines);
    constexpr CellRef none{-1, -1};
    if (lodrar < 2) return none;
    // In the frame of the cell centres; doubles hold every int exactly, so no overflow.
    const double dx = static_cast<double>(X) - cx;
    const double F = Y;
    const int last = LineNo - 1;
    auto rowY = [this](int n) { return static_cast<double>(lodrapos[n][0].y); };
    if (F + lodrar < rowY(0)) return none;
    if (F - lodrar > rowY(last)) return none;
    // The row just above the point and the row level with or below it; the circles of
    // any other row are too far away to hold the point.
    int i = last;
    while (!(rowY(i) < F) && i > 0) --i;
    int j = 0;
    while (rowY(j) < F && j < last) ++j;
    if (j < i) return none;
    for (int n = i; n <= j; ++n) {
        const double d = F - rowY(n);
        const float dy2 = static_cast<float>(d * d);
        for (int r = 0; r <= n; ++r) {
            const double ex = dx - lodrapos[n][r].x;
            if (ex * ex + dy2 < lodrarSqr) return CellRef{r, n};
        }
    }
    return none;
}

int32_t LodraState::ColorSlotAt(CellRef cell) const {
    if (cell.r < 0) return 10;
    assert(cell.r <= cell.n && cell.n < kTableSize);
    return lodranum[cell.n][cell.r];
}

}  // namespace lodra
