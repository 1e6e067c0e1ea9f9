#include "model/triangle.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace lodra {

CellPos MakePointF(float x, float y) {
    return CellPos{x, y};
}

int64_t AddCapped(int64_t a, int64_t b) {
    if (a < 0 || b < 0) return -1;
    if (a > std::numeric_limits<int64_t>::max() - b) return -1;
    return a + b;
}

int64_t DigitCount(int64_t v) {
    if (v <= 0) return 1;
    // Above 10^10 every value is sized as eleven digits; below, the float is exact enough.
    const double s = v > 10000000000LL ? 1e10 : static_cast<double>(static_cast<float>(v));
    const int64_t d = static_cast<int64_t>(std::floor(std::log10(s))) + 1;
    return d < 2 ? 2 : d;
}

void LodraState::BuildTriangle() {
    const int N = LineNo;
    const int32_t m = ModeNo;

    // 1, 2: no-cell markers over the (N + 1) x (N + 1) square the triangle sits in.
    for (int r = 0; r <= N; ++r) {
        lodranum[0][r] = -1;
        lodrapos[0][r] = MakePointF(kNoCellPos, kNoCellPos);
    }
    for (int n = 1; n <= N; ++n) {
        std::memcpy(lodranum[n], lodranum[0], sizeof lodranum[0]);
        std::memcpy(lodrapos[n], lodrapos[0], sizeof lodrapos[0]);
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
    const double xScale = (2.0 * wx) * static_cast<double>(R2);
    for (int n = 0; n < N; ++n) {
        const float Y = static_cast<float>(n * static_cast<double>(H) + T);
        const float y = static_cast<float>(static_cast<double>(Y) * 2.0 * wy / U);
        for (int r = 0; r <= n; ++r) {
            const float x = static_cast<float>((r - n / 2.0) * xScale / static_cast<double>(D));
            lodrapos[n][r] = MakePointF(x, y);
        }
    }

    // 8: the radius straight from the integers, not from R.
    lodrar = static_cast<float>(static_cast<double>(wx) / N * 0.97);
    lodrarSqr = static_cast<float>(static_cast<double>(lodrar) * lodrar);
}

}  // namespace lodra
