#include "model/product_counts.h"

#include <algorithm>

#include "model/block_counts.h"

namespace lodra {

void AddProductCounts(const PixelEdges& e, const std::vector<double>& cells, TileCounts& counts) {
    const int m = counts.modulus, q = m / 2;
    const int w = e.Width(), h = e.Height();
    TileCounts byTwo, byQ;
    byTwo.Reset(w, h, 2);
    byQ.Reset(w, h, q);
    AddBlockCounts(e, BlockLevelFor(e, 2), cells, byTwo);
    AddBlockCounts(e, BlockLevelFor(e, q), cells, byQ);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            const double all = cells[static_cast<size_t>(j) * w + i];
            if (all <= 0) continue;
            const double odd = std::clamp<double>(byTwo.Pixel(i, j)[1], 0, all) / all;
            double inClass[5], rest = all;
            for (int b = 1; b < q; ++b) {
                inClass[b] = std::clamp<double>(byQ.Pixel(i, j)[b], 0, all);
                rest -= inClass[b];
            }
            inClass[0] = std::max(rest, 0.0);
            float* out = counts.Pixel(i, j);
            for (int x = 1; x < m; ++x) out[x] = static_cast<float>(inClass[x % q] * (x % 2 == 1 ? odd : 1 - odd));
        }
}

}  // namespace lodra
