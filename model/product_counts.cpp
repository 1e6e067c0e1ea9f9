#include "model/product_counts.h"

#include <algorithm>

#include "model/block_counts.h"
#include "model/odd_class_tables.h"

namespace lodra {

namespace {

// At most this share of odd cells moves a pixel's colour by under two levels however they
// share out (by 2 x share x 255 at most).
constexpr double kFewOdd = 0.004;
// Pixels of up to this many odd cells have them counted exactly.
constexpr double kExactOdd = 2187;
// Table look-ups a pixel of more odd cells takes, spread over its lit blocks by their cells.
constexpr double kLookups = 27;
// A block that pixel edges cut, in pixels estimated by look-ups, is split by its cells on
// either side once its odd cells are at most this share of the fewest any of them holds.
constexpr double kSplitShare = 1.0 / 9;
// In pixels counted exactly, cut blocks from this level down are counted cell by cell.
constexpr int kCellLevel = 3;
// A pixel range this small is looked at pixel by pixel before a block is split.
constexpr int kFewPixels = 16;

enum class Way : uint8_t { kAsAllCells, kExact, kLookedUp };

int64_t FloorDiv(int64_t a, int64_t b) {
    const int64_t q = a / b;
    return a % b != 0 && (a < 0) != (b < 0) ? q - 1 : q;
}

int64_t CeilDiv(int64_t a, int64_t b) {
    return -FloorDiv(-a, b);
}

double CellsOfLevel(int k) {
    double v = 1;
    for (int i = 0; i < k; ++i) v *= 3;
    return v;
}

// A number in [0, 1) drawn for a block, the same wherever the block is met.
double DrawFor(uint64_t N, uint64_t R, int k) {
    uint64_t x = N * 0x9E3779B97F4A7C15ull ^ (R + 0x632BE59BD9B4E019ull) * 0xBF58476D1CE4E5B9ull ^ static_cast<uint64_t>(k);
    x ^= x >> 31;
    x *= 0x94D049BB133111EBull;
    x ^= x >> 29;
    return static_cast<double>(x >> 11) * 0x1p-53;
}

// The odd cells of each pixel of a tile by class mod q, from the lit blocks of the base-2
// triangle that reach the tile, descended from one that spans it.
class OddClassCounter {
public:
    OddClassCounter(const PixelEdges& e, const std::vector<double>& cells, TileCounts& byTwo, int q)
        : tables_(OddClassTablesOf(q)), e_(e), w_(e.Width()), h_(e.Height()), q_(q) {
        const size_t pixels = static_cast<size_t>(w_) * h_;
        way_.resize(pixels);
        odd_.resize(pixels);
        hist_.assign(pixels * q, 0.0);
        for (int j = 0; j < h_; ++j)
            for (int i = 0; i < w_; ++i) {
                const size_t px = static_cast<size_t>(j) * w_ + i;
                const double all = cells[px], odd = std::clamp<double>(byTwo.Pixel(i, j)[1], 0, all);
                odd_[px] = odd;
                way_[px] = odd <= kFewOdd * all ? Way::kAsAllCells : odd <= kExactOdd ? Way::kExact : Way::kLookedUp;
            }
    }

    void Run() {
        n0_ = e_.rows.front();
        n1_ = e_.rows.back();
        t0_ = std::max(e_.cols.front(), 1 - n1_);
        t1_ = std::min(e_.cols.back(), n1_);
        if (n0_ >= n1_ || t0_ >= t1_) return;
        int k = 0;
        while (k < 62 && (int64_t{1} << k) < n1_ - n0_) ++k;
        const int64_t size = int64_t{1} << k;
        for (int64_t N = n0_ >> k; N <= (n1_ - 1) >> k; ++N) {
            // Blocks at 2R - N = d span t from (d - 1) size + 1 to (d + 1) size - 1.
            const int64_t dLo = CeilDiv(t0_ - size + 1, size), dHi = FloorDiv(t1_ + size - 2, size);
            const int64_t rLo = std::max<int64_t>(0, CeilDiv(dLo + N, 2)), rHi = std::min<int64_t>(N, FloorDiv(dHi + N, 2));
            for (int64_t R = rLo; R <= rHi; ++R)
                if ((R & (N - R)) == 0) Visit(static_cast<uint64_t>(N), static_cast<uint64_t>(R), k, {0, h_ - 1, 0, w_ - 1});
        }
    }

    Way WayOf(size_t px) const { return way_[px]; }
    const double* Hist(size_t px) const { return &hist_[px * q_]; }

private:
    // The pixel row of row n, or column of t, among rows or columns lo .. hi that hold it.
    static int EdgeBelow(const std::vector<int64_t>& edges, int64_t x, int lo, int hi) {
        return static_cast<int>(std::upper_bound(edges.begin() + lo + 1, edges.begin() + hi + 1, x) - edges.begin()) - 1;
    }
    int RowOf(int64_t n, int lo = 0, int hi = -1) const { return EdgeBelow(e_.rows, n, lo, hi < 0 ? h_ - 1 : hi); }
    int ColOf(int64_t t, int lo = 0, int hi = -1) const { return EdgeBelow(e_.cols, t, lo, hi < 0 ? w_ - 1 : hi); }
    size_t Px(int i, int j) const { return static_cast<size_t>(j) * w_ + i; }

    // Pixel rows j0 .. j1 and columns i0 .. i1.
    struct Range {
        int j0, j1, i0, i1;
    };

    // A block within the pixels of `within`.
    void Visit(uint64_t N, uint64_t R, int k, const Range& within) {
        const int64_t size = int64_t{1} << k, top = static_cast<int64_t>(N) << k;
        const int64_t tc = (2 * static_cast<int64_t>(R) - static_cast<int64_t>(N)) * size;
        const int64_t nA = std::max(top, n0_), nB = std::min(top + size, n1_) - 1;
        const int64_t tA = std::max(tc - size + 1, t0_), tB = std::min(tc + size - 1, t1_ - 1);
        if (nA > nB || tA > tB) return;
        const int j0 = RowOf(nA, within.j0, within.j1), j1 = RowOf(nB, j0, within.j1);
        const int i0 = ColOf(tA, within.i0, within.i1), i1 = ColOf(tB, i0, within.i1);
        // A block that reaches past the tile is not whole in the pixel its part lies in.
        const bool whole = nA == top && nB == top + size - 1 && tA == tc - size + 1 && tB == tc + size - 1;
        if (j0 == j1 && i0 == i1 && whole) {
            Inside(N, R, k, Px(i0, j0));
            return;
        }
        if ((j1 - j0 + 1) * (i1 - i0 + 1) <= kFewPixels) {
            bool any = false, exact = false;
            double fewest = 0;
            for (int j = j0; j <= j1; ++j)
                for (int i = i0; i <= i1; ++i) {
                    const size_t px = Px(i, j);
                    if (way_[px] == Way::kAsAllCells) continue;
                    exact = exact || way_[px] == Way::kExact;
                    fewest = any ? std::min(fewest, odd_[px]) : odd_[px];
                    any = true;
                }
            if (!any) return;
            if (exact && k <= kCellLevel) {
                CountCells(N, R, k, {j0, j1, i0, i1});
                return;
            }
            if (!exact && CellsOfLevel(k) <= kSplitShare * fewest) {
                Split(N, R, k, fewest, j0, j1, i0, i1);
                return;
            }
        }
        for (int c = 0; c < 3; ++c) Visit(2 * N + (c > 0), 2 * R + (c > 1), k - 1, {j0, j1, i0, i1});
    }

    void Inside(uint64_t N, uint64_t R, int k, size_t px) {
        if (way_[px] == Way::kAsAllCells) return;
        const double budget = way_[px] == Way::kExact ? 1e300 : kLookups * CellsOfLevel(k) / odd_[px];
        Sample(N, R, k, budget, 1, &hist_[px * q_]);
    }

    // Every look-up of the block's lit descendants at the tables' top level while the budget
    // holds three a level, then one child drawn for all three.
    void Sample(uint64_t N, uint64_t R, int k, double budget, double weight, double* hist) {
        if (budget < 1) {
            // Kept or left by a draw, so that what is kept stands for all.
            if (DrawFor(N, R, k) >= budget) return;
            weight /= budget;
            budget = 1;
        }
        if (k <= tables_.TopLevel()) {
            tables_.AddBlock(N, R, k, weight, hist, highs_);
            return;
        }
        if (budget >= 3) {
            for (int c = 0; c < 3; ++c) Sample(2 * N + (c > 0), 2 * R + (c > 1), k - 1, budget / 3, weight, hist);
            return;
        }
        const int c = static_cast<int>(3 * DrawFor(N, R, k + 64));
        Sample(2 * N + (c > 0), 2 * R + (c > 1), k - 1, budget, 3 * weight, hist);
    }

    // A small cut block's classes shared among its pixels by its cells in each.
    void Split(uint64_t N, uint64_t R, int k, double fewest, int j0, int j1, int i0, int i1) {
        double classes[5] = {0, 0, 0, 0, 0};
        Sample(N, R, k, kLookups * CellsOfLevel(k) / fewest, 1, classes);
        const int64_t size = int64_t{1} << k, top = static_cast<int64_t>(N) << k;
        const int64_t tc = (2 * static_cast<int64_t>(R) - static_cast<int64_t>(N)) * size;
        const double all = static_cast<double>(size) * static_cast<double>(size + 1) / 2;
        for (int j = j0; j <= j1; ++j) {
            const int64_t a0 = std::max(e_.rows[j], top) - top, a1 = std::min(e_.rows[j + 1], top + size) - top;
            if (a0 >= a1) continue;
            for (int i = i0; i <= i1; ++i) {
                const size_t px = Px(i, j);
                if (way_[px] == Way::kAsAllCells) continue;
                const Int128 in = CellsLeftOf(a0, a1, Int128(e_.cols[i + 1]) - tc, true, 0) - CellsLeftOf(a0, a1, Int128(e_.cols[i]) - tc, true, 0);
                if (in <= 0) continue;
                const double share = static_cast<double>(in) / all;
                for (int c = 0; c < q_; ++c) hist_[px * q_ + c] += share * classes[c];
            }
        }
    }

    // The block's odd cells one by one: local (a, b) with b a subset of a.
    void CountCells(uint64_t N, uint64_t R, int k, const Range& within) {
        const int64_t size = int64_t{1} << k, top = static_cast<int64_t>(N) << k, r0 = static_cast<int64_t>(R) << k;
        for (int64_t n = std::max(top, n0_); n < std::min(top + size, n1_); ++n) {
            const int j = RowOf(n, within.j0, within.j1);
            const int64_t a = n - top;
            for (int64_t b = a;; b = (b - 1) & a) {
                const int64_t r = r0 + b, t = 2 * r - n;
                if (t >= t0_ && t < t1_) {
                    const size_t px = Px(ColOf(t, within.i0, within.i1), j);
                    if (way_[px] != Way::kAsAllCells)
                        hist_[px * q_ + tables_.Residue(static_cast<uint64_t>(n), static_cast<uint64_t>(r), highs_)] += 1;
                }
                if (b == 0) break;
            }
        }
    }

    const OddClassTables& tables_;
    HighResidues highs_;
    const PixelEdges& e_;
    int w_, h_, q_;
    int64_t n0_ = 0, n1_ = 0, t0_ = 0, t1_ = 0;
    std::vector<Way> way_;
    std::vector<double> odd_, hist_;
};

}  // namespace

void AddProductCounts(const PixelEdges& e, const std::vector<double>& cells, TileCounts& counts) {
    const int m = counts.modulus, q = m / 2;
    const int w = e.Width(), h = e.Height();
    TileCounts byTwo, byQ;
    byTwo.Reset(w, h, 2);
    byQ.Reset(w, h, q);
    AddBlockCounts(e, BlockLevelFor(e, 2), cells, byTwo);
    AddBlockCounts(e, BlockLevelFor(e, q), cells, byQ);
    OddClassCounter oddCells(e, cells, byTwo, q);
    oddCells.Run();
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            const size_t px = static_cast<size_t>(j) * w + i;
            const double all = cells[px];
            if (all <= 0) continue;
            double inClass[5], rest = all;
            for (int b = 1; b < q; ++b) {
                inClass[b] = std::clamp<double>(byQ.Pixel(i, j)[b], 0, all);
                rest -= inClass[b];
            }
            inClass[0] = std::max(rest, 0.0);
            const double odd = std::clamp<double>(byTwo.Pixel(i, j)[1], 0, all);
            const double* hist = oddCells.Hist(px);
            double seen = 0;
            for (int b = 0; b < q; ++b) seen += hist[b];
            // The odd cells of each class mod q.
            double oddIn[5];
            for (int b = 0; b < q; ++b) {
                if (oddCells.WayOf(px) == Way::kAsAllCells || seen <= 0) oddIn[b] = inClass[b] * odd / all;
                else if (oddCells.WayOf(px) == Way::kExact) oddIn[b] = hist[b];
                else oddIn[b] = odd * hist[b] / seen;
            }
            float* out = counts.Pixel(i, j);
            for (int x = 1; x < m; ++x)
                out[x] = static_cast<float>(x % 2 == 1 ? oddIn[x % q] : std::max(inClass[x % q] - oddIn[x % q], 0.0));
        }
}

}  // namespace lodra
