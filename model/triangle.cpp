#include "model/triangle.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <iterator>

namespace lodra {

namespace {

// Rows of no-cell markers to copy from.
struct MarkerRows {
    int32_t num[kTableSize];
    CellPos pos[kTableSize];
    MarkerRows() {
        std::fill(std::begin(num), std::end(num), -1);
        std::fill(std::begin(pos), std::end(pos), MakePointF(kNoCellPos, kNoCellPos));
    }
};
const MarkerRows kMarkers;

}  // namespace

void LodraState::BuildTriangle() {
    assert(LineNo >= 1 && LineNo <= kMaxLines);
    assert(ModeNo >= 2 && ModeNo <= 10);
    const int N = LineNo;
    const int32_t m = ModeNo;

    // 1, 2: no-cell markers over the (N + 1) x (N + 1) square the triangle sits in, and
    // beyond it row 0's entries copied into rows 1 .. N. The triangle's own entries are
    // written below.
    std::memcpy(lodranum[0], kMarkers.num, (N + 1) * sizeof(int32_t));
    std::memcpy(lodrapos[0], kMarkers.pos, (N + 1) * sizeof(CellPos));
    const size_t beyond = kTableSize - (N + 1);
    for (int n = 1; n <= N; ++n) {
        // Row N has no cell.
        const int from = n < N ? n + 1 : 0;
        std::memcpy(lodranum[n] + from, kMarkers.num, (N + 1 - from) * sizeof(int32_t));
        std::memcpy(lodrapos[n] + from, kMarkers.pos, (N + 1 - from) * sizeof(CellPos));
        std::memcpy(lodranum[n] + N + 1, lodranum[0] + N + 1, beyond * sizeof(int32_t));
        std::memcpy(lodrapos[n] + N + 1, lodrapos[0] + N + 1, beyond * sizeof(CellPos));
    }

    // 3: residues by their own recurrence, exact where the values overflow.
    for (int n = 0; n < N; ++n) {
        lodranum[n][n] = 1;
        lodranum[n][0] = 1;
        // Both residues are below m, so their sum is reduced by one subtraction at most.
        for (int r = 1; r < n; ++r) {
            const int32_t sum = lodranum[n - 1][r - 1] + lodranum[n - 1][r];
            lodranum[n][r] = sum >= m ? sum - m : sum;
        }
    }

    // 4, 5: values with the spreading overflow marker, and their digit counts.
    for (int n = 0; n < N; ++n) {
        lodraval[n][n] = 1;
        lodraval[n][0] = 1;
        for (int r = 1; r < n; ++r)
            lodraval[n][r] = AddCapped(lodraval[n - 1][r - 1], lodraval[n - 1][r]);
        for (int r = 0; r <= n; ++r)
            lodralog[n][r] = lodraval[n][r] > 0 ? DigitCount(lodraval[n][r]) : 1;
    }

    // 6: layout constants in units of the area's height, each stored as a float once.
    const float U = 1.0f;
    const float D = static_cast<float>(2.0 * U / std::sqrt(3.0));
    const float R = static_cast<float>(0.97 * static_cast<double>(D) / 2.0 / N);
    const float R2 = static_cast<float>(2.0 * static_cast<double>(R));
    const float H = static_cast<float>(std::sqrt(3.0) * static_cast<double>(R));
    const float T = static_cast<float>((U - (N - 1) * static_cast<double>(H)) / 2.0);

    // 7: centres, mapped onto 2*wx by 2*wy pixels.
    // x depends on r - n / 2 alone, so each of its 2N + 1 values is computed once.
    const double xScale = (2.0 * wx) * static_cast<double>(R2);
    float xOf[2 * kMaxLines + 1];  // at 2r - n + N
    for (int k = -N; k <= N; ++k)
        xOf[k + N] = static_cast<float>((k / 2.0) * xScale / static_cast<double>(D));
    for (int n = 0; n < N; ++n) {
        const float Y = static_cast<float>(n * static_cast<double>(H) + T);
        const float y = static_cast<float>(static_cast<double>(Y) * 2.0 * wy / U);
        for (int r = 0; r <= n; ++r) lodrapos[n][r] = MakePointF(xOf[2 * r - n + N], y);
    }

    // 8: the radius straight from the integers, not from R.
    lodrar = static_cast<float>(static_cast<double>(wx) / N * 0.97);
    lodrarSqr = static_cast<float>(static_cast<double>(lodrar) * lodrar);
}

}  // namespace lodra
