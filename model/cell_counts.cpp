#include "model/cell_counts.h"

#include <algorithm>
#include <cstring>

#include "model/pascal_rows.h"

namespace lodra {

namespace {

using Bytes = uint8_t __attribute__((vector_size(32)));

int64_t CeilHalf(int64_t x) {
    return x >= 0 ? (x + 1) / 2 : -((-x) / 2);
}

// Counters of one class, one per position: count[q] += (row[q] == k), whole vectors at a time.
#if defined(__x86_64__) && !defined(__SANITIZE_ADDRESS__)
__attribute__((target_clones("avx2", "default")))
#endif
void CountClasses(uint8_t* counters, int64_t stride, const uint8_t* row, int64_t count, int m) {
    for (int64_t i = 0; i < count; i += sizeof(Bytes)) {
        Bytes v;
        std::memcpy(&v, row + i, sizeof v);
        uint8_t* c = counters + i;
        for (int k = 1; k < m; ++k, c += stride) {
            Bytes n;
            std::memcpy(&n, c, sizeof n);
            n -= reinterpret_cast<Bytes>(v == static_cast<uint8_t>(k));
            std::memcpy(c, &n, sizeof n);
        }
    }
}

}  // namespace

void AddCellCounts(const PixelEdges& e, TileCounts& counts) {
    const int m = counts.modulus;
    const int width = e.Width(), height = e.Height();
    const int64_t nTop = e.rows[0], nEnd = e.rows[height];
    // Only t in [-(nEnd - 1), nEnd - 1] hold cells, and only rows from nFirst on reach the
    // columns: the rest of a grid far wider or longer than the triangle there is skipped.
    const int64_t tLeft = std::max(e.cols[0], 1 - nEnd), tRight = std::min(e.cols[width], nEnd);
    if (tLeft >= tRight || nTop >= nEnd) return;
    const int64_t nFirst = std::max({nTop, tLeft, 1 - tRight});
    // Row n's cell at t = 2r - n sits at position q = r - ceil(n / 2) = (t - n % 2) / 2.
    int64_t q0[2], q1[2];
    std::vector<int64_t> first[2];  // each pixel column's first position, by parity
    for (int par = 0; par < 2; ++par) {
        q0[par] = CeilHalf(tLeft - par);
        q1[par] = CeilHalf(tRight - par);
        first[par].resize(width + 1);
        for (int i = 0; i <= width; ++i) first[par][i] = std::clamp(CeilHalf(e.cols[i] - par), q0[par], q1[par]);
    }
    const int64_t qLo = std::min(q0[0], q0[1]), qHi = std::max(q1[0], q1[1]);
    PascalRows cells(m, qLo, qHi);
    // Byte counters per parity and class, positions from qLo, with room for whole vectors.
    const int64_t stride = qHi - qLo + 2 * static_cast<int64_t>(sizeof(Bytes));
    std::vector<uint8_t> counters[2];
    int rowsIn[2] = {0, 0};
    for (auto& c : counters) c.assign(static_cast<size_t>(stride) * (m - 1), 0);
    auto flush = [&](int j) {
        for (int par = 0; par < 2; ++par) {
            if (rowsIn[par] == 0) continue;
            for (int k = 1; k < m; ++k) {
                const uint8_t* c = &counters[par][static_cast<size_t>(k - 1) * stride];
                for (int i = 0; i < width; ++i) {
                    unsigned sum = 0;
                    for (int64_t q = first[par][i]; q < first[par][i + 1]; ++q) sum += c[q - qLo];
                    counts.Pixel(i, j)[k] += static_cast<float>(sum);
                }
            }
            std::fill(counters[par].begin(), counters[par].end(), 0);
            rowsIn[par] = 0;
        }
    };
    for (int j = 0; j < height; ++j) {
        if (e.rows[j + 1] <= nFirst) continue;
        for (int64_t n = std::max(e.rows[j], nFirst); n < e.rows[j + 1]; ++n) {
            const int par = static_cast<int>(n & 1);
            // The row's cells lie at q from -ceil(n / 2) to n - ceil(n / 2); the rest hold 0.
            const int64_t lo = std::max(q0[par], -CeilHalf(n)), hi = std::min(q1[par], n - CeilHalf(n) + 1);
            if (lo >= hi) continue;
            cells.Advance(static_cast<uint64_t>(n), q0[par], q1[par]);
            if (rowsIn[par] == 255) flush(j);
            CountClasses(&counters[par][lo - qLo], stride, cells.From(lo), hi - lo, m);
            ++rowsIn[par];
        }
        flush(j);
    }
}

}  // namespace lodra
