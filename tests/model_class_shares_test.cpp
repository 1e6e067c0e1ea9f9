// The shares of the residue classes in explorer pixels: every cell counted one by one from its
// exact residue where views are small, whole blocks against the same where they are not,
// and the deepest views against cells drawn at random.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <thread>
#include <vector>

#include "model/block_counts.h"
#include "model/block_tables.h"
#include "model/class_shares.h"
#include "model/odd_class_tables.h"
#include "model/pixel_edges.h"
#include "model/product_counts.h"
#include "model/residue.h"

namespace {

using lodra::Fixed;
using lodra::Int128;
using lodra::kFixedOne;
using lodra::kLastRow;
using lodra::PixelGrid;

constexpr double kLevel = 1.0 / 255;
constexpr int kModuli[] = {2, 3, 4, 5, 6, 7, 8, 9, 10};
constexpr int kPrimePowers[] = {2, 3, 4, 5, 7, 8, 9};

Fixed FixedOf(long double x) {
    return static_cast<Fixed>(std::floor(x * static_cast<long double>(kFixedOne)));
}

// Pixels of round cells: rows sqrt(3) / 2 cell diameters apart.
PixelGrid GridOf(long double v0, long double u0, long double stepU, int width, int height) {
    return {FixedOf(v0), FixedOf(u0), FixedOf(stepU * 2 / std::sqrt(3.0L)), FixedOf(stepU), width, height};
}

Int128 FloorDiv(Int128 a, Int128 b) {
    const Int128 q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

struct Truth {
    std::vector<double> cells, counts;
};

// Every cell of the grid's rows and columns, its pixel found from its centre (v = n,
// 2u = 2r - n) as the grid defines pixels, its class from its exact residue.
Truth CountEveryCell(const PixelGrid& g, int m) {
    Truth t;
    t.cells.assign(static_cast<size_t>(g.width) * g.height, 0);
    t.counts.assign(t.cells.size() * m, 0);
    const Int128 vEnd = g.v0 + g.stepV * g.height;
    const int64_t n0 = std::max<int64_t>(0, static_cast<int64_t>(-FloorDiv(-g.v0, kFixedOne)));
    const int64_t n1 = std::min<int64_t>(kLastRow, static_cast<int64_t>(FloorDiv(vEnd - 1, kFixedOne)));
    std::vector<uint8_t> residues;
    std::vector<int64_t> first(static_cast<size_t>(g.width) + 1);
    for (int64_t n = n0; n <= n1; ++n) {
        const Int128 j = FloorDiv(Int128(n) * kFixedOne - g.v0, g.stepV);
        if (j < 0 || j >= g.height) continue;
        // Column i takes the r with 2r - n >= 2 (u0 + i stepU): from ceil((that + n) / 2) on.
        for (int i = 0; i <= g.width; ++i) {
            const Int128 twoU = 2 * (g.u0 + g.stepU * i) + Int128(n) * kFixedOne;
            first[i] = static_cast<int64_t>(std::clamp<Int128>(-FloorDiv(-twoU, 2 * kFixedOne), 0, n + 1));
        }
        if (first[0] >= first[g.width]) continue;
        residues.resize(static_cast<size_t>(first[g.width] - first[0]));
        lodra::ResiduesOfRun(static_cast<uint64_t>(n), static_cast<uint64_t>(first[0]), m, residues);
        for (int i = 0; i < g.width; ++i)
            for (int64_t r = first[i]; r < first[i + 1]; ++r) {
                const size_t px = static_cast<size_t>(j) * g.width + i;
                t.cells[px] += 1;
                t.counts[px * m + residues[r - first[0]]] += 1;
            }
    }
    return t;
}

// The counts of classes 1 .. m - 1 of a tile with class 0 taking the cells they leave, m a
// pixel, row by row.
std::vector<double> AllClasses(lodra::TileCounts& tile, const std::vector<double>& cells) {
    const int m = tile.modulus;
    std::vector<double> all(cells.size() * m);
    for (int j = 0; j < tile.height; ++j)
        for (int i = 0; i < tile.width; ++i) {
            const size_t px = static_cast<size_t>(j) * tile.width + i;
            double rest = cells[px];
            for (int k = 1; k < m; ++k) rest -= all[px * m + k] = tile.Pixel(i, j)[k];
            all[px * m] = rest;
        }
    return all;
}

// The largest difference of a share between two sets of counts, over pixels with cells.
double WorstShareError(const std::vector<double>& cells, const std::vector<double>& got,
                       const std::vector<double>& want, int m) {
    double worst = 0;
    for (size_t px = 0; px < cells.size(); ++px) {
        if (cells[px] == 0) continue;
        for (int k = 0; k < m; ++k)
            worst = std::max(worst, std::fabs(got[px * m + k] - want[px * m + k]) / cells[px]);
    }
    return worst;
}

// A cell (n, r) whose rows above the given size add r and n - r without a carry in base p,
// so that C(n, r) is not 0 mod p there and the view around it shows the triangle's detail.
struct Cell {
    uint64_t n, r;
};
Cell DetailedCell(int p, uint64_t scale, std::mt19937_64& rng, int digits) {
    uint64_t r = 0, s = 0, place = 1;
    for (int d = 0; d < digits; ++d, place *= p) {
        uint64_t dr, ds;
        do {
            dr = rng() % p;
            ds = rng() % p;
        } while (dr + ds >= static_cast<uint64_t>(p) && place >= scale);
        r += dr * place;
        s += ds * place;
    }
    return {r + s, r};
}

int PrimeOf(int m) {
    return m % 2 == 0 ? 2 : m % 3 == 0 ? 3 : m;
}

TEST(ModelClassShares, ViewsOfTheFirstRowsCountEveryCell) {
    // Views anywhere in rows 0 .. 4095, from many pixels a cell to many cells a pixel, some
    // reaching past the triangle's sides and top.
    std::mt19937_64 rng(20261);
    for (int trial = 0; trial < 90; ++trial) {
        const int m = kModuli[trial % 9];
        const long double stepU = std::ldexp(1.0L, static_cast<int>(rng() % 10) - 4) * (1 + (rng() % 1000) / 1000.0L);
        const int w = 1 + static_cast<int>(rng() % 48), h = 1 + static_cast<int>(rng() % 48);
        const long double v0 = static_cast<long double>(rng() % 4000) - 40 + (rng() % 997) / 997.0L;
        // From left of the triangle's side to right of the other.
        const long double u0 = -std::max(v0, 0.0L) / 2 - w * stepU + (rng() % 1000) / 1000.0L * (std::max(v0, 0.0L) + w * stepU);
        const PixelGrid g = GridOf(v0, u0, stepU, w, h);
        if (g.v0 + g.stepV * h > lodra::ToFixed(4096)) continue;
        lodra::PixelCounts got;
        lodra::ClassCounts(g, m, got);
        const Truth want = CountEveryCell(g, m);
        SCOPED_TRACE(testing::Message() << "m " << m << " v0 " << static_cast<double>(v0) << " u0 "
                                        << static_cast<double>(u0) << " step " << static_cast<double>(stepU));
        EXPECT_TRUE(got.exact);
        EXPECT_EQ(got.cells, want.cells);
        EXPECT_EQ(got.counts, want.counts);
    }
}

TEST(ModelClassShares, TheWholeFirst4096RowsInOneViewAreExact) {
    // 8.4 million cells in 256 x 256 pixels, of a modulus of each kind.
    const long double stepU = 4096 / 256.0L;
    const int height = static_cast<int>(std::ceil(4096 / (stepU * 2 / std::sqrt(3.0L))));
    const PixelGrid g = GridOf(-0.5L, -stepU * 128, stepU, 256, height);
    for (int m : {3, 8, 10}) {
        lodra::PixelShares shares;
        lodra::ClassShares(g, m, shares);
        const Truth want = CountEveryCell(g, m);
        EXPECT_TRUE(shares.exact);
        for (size_t px = 0; px < want.cells.size(); ++px) {
            ASSERT_EQ(shares.hasCells[px] != 0, want.cells[px] > 0) << "pixel " << px;
            for (int k = 0; k < m && want.cells[px] > 0; ++k)
                ASSERT_NEAR(shares.shares[px * m + k], want.counts[px * m + k] / want.cells[px], 1e-6) << "pixel " << px;
        }
    }
}

TEST(ModelBlockTables, HalvesOfOneKeyHoldTheSameClasses) {
    // Lucas' theorem for the primes, Granville's for 4, 8 and 9: a half block's classes follow
    // from its key. Random blocks, counted cell by cell, against the tables, whole and by
    // groups of rows.
    std::mt19937_64 rng(7);
    for (int m : kPrimePowers) {
        const lodra::BlockTables& tables = lodra::BlockTablesOf(m);
        const int p = tables.Prime();
        for (int level = 0; level <= (p == 2 ? 5 : p == 3 ? 3 : 2); ++level) {
            const uint64_t s = static_cast<uint64_t>(std::pow(p, level) + 0.5);
            for (int trial = 0; trial < 12; ++trial) {
                const uint64_t A = 1 + rng() % (3000 / s), B = rng() % A;
                for (lodra::Half h : {lodra::Half::kUpright, lodra::Half::kInverted}) {
                    const bool up = h == lodra::Half::kUpright;
                    const int key = tables.KeyOf(lodra::ResidueOf(up ? A : A - 1, B, m), A, B);
                    ASSERT_TRUE(tables.Occurs(h, key));
                    const uint64_t per = tables.RowsPerGroup(level);
                    std::vector<double> above(static_cast<size_t>(m), 0.0);
                    for (int x = 0; x <= tables.Groups(level); ++x) {
                        const float* c = tables.RowsAbove(level, h, key, x);
                        for (int k = 0; k < m; ++k)
                            ASSERT_EQ(c[k], above[k]) << "m " << m << " level " << level << " A " << A << " B " << B
                                                      << (up ? " upright" : " inverted") << " groups " << x;
                        if (x == tables.Groups(level)) break;
                        for (uint64_t a = x * per; a < (x + 1) * per; ++a)
                            for (uint64_t b = up ? 0 : a + 1; b <= (up ? a : s - 1); ++b)
                                above[lodra::ResidueOf(A * s + a, B * s + b, m)] += 1;
                    }
                }
            }
        }
    }
}

// Grids of w x w pixels of c cells each about a cell, passed to the blocks directly, so that
// views small enough to count cell by cell still take the blocks' way.
struct BlockCase {
    const char* where;
    int log2Cells;
};

TEST(ModelBlockCounts, BlocksAgreeWithEveryCellWithinThreeLevels) {
    // Detail at depth, the triangle's left edge far down, its top: pixels of 2^10 to 2^14
    // cells, the blocks a quarter of a pixel or smaller, split where pixel edges cross them.
    const BlockCase cases[] = {{"detail", 10}, {"detail", 14}, {"edge", 12}, {"edge", 14}, {"top", 12}};
    std::mt19937_64 rng(99);
    for (int m : kPrimePowers) {
        for (const BlockCase& bc : cases) {
            const int w = 12;
            const long double stepU = std::sqrt(std::ldexp(1.0L, bc.log2Cells) * std::sqrt(3.0L) / 2);
            const long double stepV = stepU * 2 / std::sqrt(3.0L);
            long double v0, u0;
            if (bc.where[0] == 'd') {
                const Cell c = DetailedCell(PrimeOf(m), static_cast<uint64_t>(stepU), rng, m % 2 == 0 ? 40 : 24);
                v0 = c.n - w * stepV / 2 + 0.3L;
                u0 = c.r - c.n / 2.0L - w * stepU / 2 + 0.7L;
            } else if (bc.where[0] == 'e') {
                v0 = std::ldexp(1.0L, 40) + static_cast<long double>(rng() % (uint64_t{1} << 39)) + 0.3L;
                u0 = -v0 / 2 - 2.5L * stepU;
            } else {
                v0 = 0.3L;
                u0 = -w * stepU / 2;
            }
            const PixelGrid g = GridOf(v0, u0, stepU, w, w);
            const lodra::PixelEdges e = lodra::EdgesOf(g);
            const std::vector<double> cells = lodra::CellsPerPixel(e);
            lodra::TileCounts tile;
            tile.Reset(w, w, m);
            const int level = lodra::BlockLevelFor(e, PrimeOf(m));
            ASSERT_GT(level, 0);
            lodra::AddBlockCounts(e, level, cells, tile);
            const std::vector<double> got = AllClasses(tile, cells);
            const Truth want = CountEveryCell(g, m);
            ASSERT_EQ(cells, want.cells);
            EXPECT_LE(WorstShareError(want.cells, got, want.counts, m), 3 * kLevel)
                << "m " << m << " " << bc.where << " 2^" << bc.log2Cells << " cells a pixel, level " << level;
        }
    }
}

// The worst share error of the product counts of a grid against every cell.
double ProductCountsError(const PixelGrid& g, int m) {
    const lodra::PixelEdges e = lodra::EdgesOf(g);
    const std::vector<double> cells = lodra::CellsPerPixel(e);
    lodra::TileCounts tile;
    tile.Reset(g.width, g.height, m);
    lodra::AddProductCounts(e, cells, tile);
    const Truth want = CountEveryCell(g, m);
    EXPECT_EQ(cells, want.cells);
    return WorstShareError(want.cells, AllClasses(tile, cells), want.counts, m);
}

TEST(ModelProductCounts, InsideFarDownWithinThreeLevels) {
    // 6 and 10 about cells where both factors' patterns show (C(n, r) not 0 mod 2 nor mod q far
    // above the pixels), 2^18 cells a pixel: every pixel inside the triangle against every cell.
    std::mt19937_64 rng(606);
    for (int m : {6, 10}) {
        const int q = m / 2;
        for (int trial = 0; trial < 2; ++trial) {
            const int w = 6;
            const long double stepU = std::sqrt(std::ldexp(1.0L, 18) * std::sqrt(3.0L) / 2);
            // r = 2^a and n - r = q^b plus a little: sums without carries in both bases, mostly.
            uint64_t r, s;
            for (;;) {
                r = (uint64_t{1} << (30 + rng() % 9)) + rng() % static_cast<uint64_t>(stepU);
                s = static_cast<uint64_t>(std::pow(q, q == 3 ? 19 + rng() % 5 : 13 + rng() % 4) + 0.5) + rng() % static_cast<uint64_t>(stepU);
                // Digits above the pixels' size, in base 2 and base q.
                uint64_t two = 1, byQ = 1;
                while (2 * two <= stepU) two *= 2;
                while (q * byQ <= stepU) byQ *= q;
                bool clear = true;
                for (uint64_t x = r / two, y = s / two; x || y; x >>= 1, y >>= 1) clear = clear && !((x & 1) && (y & 1));
                for (uint64_t x = r / byQ, y = s / byQ; x || y; x /= q, y /= q) clear = clear && x % q + y % q < static_cast<uint64_t>(q);
                if (clear) break;
            }
            const PixelGrid g = GridOf(r + s - w * stepU / 2 + 0.4L, r - (r + s) / 2.0L - w * stepU / 2 + 0.6L, stepU, w, w);
            EXPECT_LE(ProductCountsError(g, m), 3 * kLevel) << "m " << m << " r " << r << " s " << s;
        }
    }
}

// Shares of a deep view against cells drawn at random in each pixel, uniformly: a row of the
// pixel and a t of its columns, kept where a cell lies there.
double WorstAgainstSamples(const PixelGrid& g, int m, int samples, uint64_t seed) {
    lodra::PixelShares shares;
    lodra::ClassShares(g, m, shares);
    EXPECT_FALSE(shares.exact);
    const lodra::PixelEdges e = lodra::EdgesOf(g);
    std::mt19937_64 rng(seed);
    double worst = 0;
    const std::vector<double> cells = lodra::CellsPerPixel(e);
    for (int j = 0; j < g.height; ++j)
        for (int i = 0; i < g.width; ++i) {
            const int64_t n0 = e.rows[j], rows = e.rows[j + 1] - n0, t0 = e.cols[i], ts = e.cols[i + 1] - t0;
            // Draws keep about cells / (rows ts / 2) of the tries: pixels mostly off the
            // triangle are left to the tests that count every cell.
            if (cells[static_cast<size_t>(j) * g.width + i] < static_cast<double>(rows) * static_cast<double>(ts) / 16) continue;
            std::vector<double> seen(static_cast<size_t>(m), 0);
            for (int drawn = 0; drawn < samples;) {
                const int64_t n = n0 + static_cast<int64_t>(rng() % static_cast<uint64_t>(rows));
                const int64_t t = t0 + static_cast<int64_t>(rng() % static_cast<uint64_t>(ts));
                if ((t - n) % 2 != 0 || t < -n || t > n) continue;
                seen[lodra::ResidueOf(static_cast<uint64_t>(n), static_cast<uint64_t>((t + n) / 2), m)] += 1;
                ++drawn;
            }
            EXPECT_TRUE(shares.HasCells(i, j));
            for (int k = 0; k < m; ++k) worst = std::max(worst, std::fabs(shares.Share(i, j, k) - seen[k] / samples));
        }
    return worst;
}

TEST(ModelClassShares, DeepViewsAgreeWithCellsDrawnAtRandom) {
    // A share from n cells drawn at random is off by more than 4.5 standard deviations
    // (at most 0.5 / sqrt(n) each) about once in 150,000 tries; with fixed seeds the draws are
    // the same on every run. Those 4.5 deviations come on top of the three levels allowed.
    constexpr int kSamples = 16384;
    const double tolerance = 3 * kLevel + 4.5 * 0.5 / std::sqrt(static_cast<double>(kSamples));
    std::mt19937_64 rng(4242);
    const long double whole = std::ldexp(1.0L, 62) / 1080 * std::sqrt(3.0L) / 2;  // all rows in 1080 pixels
    for (int m : kModuli) {
        struct View {
            const char* what;
            PixelGrid grid;
        };
        const long double stepU = std::ldexp(1.0L, 20);
        const Cell c = DetailedCell(PrimeOf(m), static_cast<uint64_t>(stepU) * 4, rng, m % 2 == 0 ? 60 : m % 3 == 0 ? 38 : 20);
        const long double edgeStep = std::ldexp(1.0L, 15), far = std::ldexp(1.0L, 61) + static_cast<long double>(rng() % (uint64_t{1} << 60));
        const View views[] = {
            {"detail at 2^40 cells a pixel", GridOf(c.n - stepU, c.r - c.n / 2.0L - stepU, stepU, 2, 2)},
            {"the left edge far down, 2^30 cells a pixel", GridOf(far, -far / 2 - 1.5L * edgeStep, edgeStep, 3, 2)},
            {"next to row 2^62 - 1", GridOf(std::ldexp(1.0L, 62) - 3 * stepU, -stepU, stepU, 2, 2)},
            {"all rows, near the top", GridOf(whole * 40, -whole, whole, 2, 2)},
        };
        for (const View& v : views)
            EXPECT_LE(WorstAgainstSamples(v.grid, m, kSamples, rng()), tolerance) << "m " << m << ": " << v.what;
    }
}

TEST(ModelOddClassTables, ALitBlocksOddCellsByClassAsEveryCell) {
    // Lit blocks of every level with a table, near the top and far down, against their odd
    // cells (local b a subset of a) one by one.
    std::mt19937_64 rng(3105);
    for (int q : {3, 5}) {
        const lodra::OddClassTables& tables = lodra::OddClassTablesOf(q);
        ASSERT_GE(tables.TopLevel(), 6);
        for (int k = 0; k <= tables.TopLevel(); ++k)
            for (int trial = 0; trial < 24; ++trial) {
                const uint64_t N = rng() % (trial % 2 == 0 ? 5000 : (uint64_t{1} << (62 - k)) - 1);
                const uint64_t R = N & rng();  // C(N, R) odd: R's bits among N's
                double got[5] = {0, 0, 0, 0, 0}, want[5] = {0, 0, 0, 0, 0};
                tables.AddBlock(N, R, k, 2.0, got);
                for (uint64_t a = 0; a < (uint64_t{1} << k); ++a)
                    for (uint64_t b = a;; b = (b - 1) & a) {
                        want[lodra::ResidueOf((N << k) + a, (R << k) + b, q)] += 2.0;
                        if (b == 0) break;
                    }
                for (int c = 0; c < q; ++c) ASSERT_EQ(got[c], want[c]) << "q " << q << " level " << k << " N " << N << " R " << R << " class " << c;
            }
    }
}

TEST(ModelOddClassTables, ResiduesKeptAcrossCellsMatchEachCellsOwn) {
    // One store of high parts' residues for many cells, as a tile's counting keeps it: cells
    // near each other (high parts met again), far apart (slots taken over), C(n, r) with r > n
    // and rows near 2^62, against the residue of each cell alone.
    std::mt19937_64 rng(3106);
    for (int q : {3, 5}) {
        const lodra::OddClassTables& tables = lodra::OddClassTablesOf(q);
        lodra::HighResidues high;
        for (int trial = 0; trial < 20000; ++trial) {
            // Rows of few high parts and positions of many, so that slots are shared.
            const uint64_t n = trial % 3 == 0 ? kLastRow - rng() % 5000 : rng() % (trial % 3 == 1 ? 1u << 20 : kLastRow);
            const uint64_t r = trial % 2 == 0 ? rng() % std::min<uint64_t>(n + 2, 200000) : rng() % (n + 2);
            const int want = r > n ? 0 : lodra::ResidueOf(n, r, q);
            ASSERT_EQ(tables.Residue(n, r, high), want) << "q " << q << " n " << n << " r " << r;
        }
        // Blocks looked up with the same store, against their cells.
        for (int trial = 0; trial < 200; ++trial) {
            const int k = trial % (tables.TopLevel() + 1);
            const uint64_t N = (uint64_t{1} << 40) + rng() % 64, R = N & rng();
            double got[5] = {0, 0, 0, 0, 0}, want[5] = {0, 0, 0, 0, 0};
            tables.AddBlock(N, R, k, 1.0, got, high);
            for (uint64_t a = 0; a < (uint64_t{1} << k); ++a)
                for (uint64_t b = a;; b = (b - 1) & a) {
                    want[lodra::ResidueOf((N << k) + a, (R << k) + b, q)] += 1;
                    if (b == 0) break;
                }
            for (int c = 0; c < q; ++c) ASSERT_EQ(got[c], want[c]) << "q " << q << " level " << k << " N " << N << " R " << R;
        }
    }
}

// Where 6 and 10 show both factors' patterns: the top, either side of the triangle, and
// about a cell whose rows and positions add without a carry in base 2 and base q above the
// pixels' size.
enum class Where { kTop, kLeft, kRight, kInside };

const char* NameOf(Where w) {
    return w == Where::kTop ? "top" : w == Where::kLeft ? "left side" : w == Where::kRight ? "right side" : "inside";
}

// A grid of w x w pixels of about 2^log2Cells cells, its middle at the place asked for.
PixelGrid ProductGrid(Where where, int q, int log2Cells, int w, std::mt19937_64& rng) {
    const long double stepU = std::sqrt(std::ldexp(1.0L, log2Cells) * std::sqrt(3.0L) / 2), stepV = stepU * 2 / std::sqrt(3.0L);
    const int scale = static_cast<int>(std::log2(static_cast<double>(stepU)));
    if (where == Where::kTop) return GridOf(0.3L, -w * stepU / 2 + 0.2L, stepU, w, w);
    if (where != Where::kInside) {
        // Far down, the side through the middle of the grid.
        const long double v0 = std::ldexp(1.0L, std::min(61, scale + 16)) + static_cast<long double>(rng() % (uint64_t{1} << (scale + 8))) + 0.3L;
        const long double side = (v0 + w * stepV / 2) / 2;
        return GridOf(v0, (where == Where::kLeft ? -side : side) - w * stepU / 2, stepU, w, w);
    }
    uint64_t two = 1, byQ = 1;
    while (2 * two <= stepU) two *= 2;
    while (static_cast<long double>(q) * byQ <= stepU) byQ *= q;
    for (;;) {
        const int bits = std::min(58, scale + 6 + static_cast<int>(rng() % 6));
        const uint64_t r = (uint64_t{1} << bits) + rng() % static_cast<uint64_t>(stepU);
        uint64_t s = 1;
        while (s < (uint64_t{1} << std::min(58, scale + 6 + static_cast<int>(rng() % 6)))) s *= q;
        s += rng() % static_cast<uint64_t>(stepU);
        bool clear = true;
        for (uint64_t x = r / two, y = s / two; x || y; x >>= 1, y >>= 1) clear = clear && !((x & 1) && (y & 1));
        for (uint64_t x = r / byQ, y = s / byQ; x || y; x /= q, y /= q) clear = clear && x % q + y % q < static_cast<uint64_t>(q);
        if (clear) return GridOf(r + s - w * stepV / 2 + 0.4L, r - (r + s) / 2.0L - w * stepU / 2 + 0.6L, stepU, w, w);
    }
}

struct ProductCase {
    Where where;
    int log2Cells;
};

TEST(ModelProductCounts, WithinThreeLevelsOfEveryCell) {
    // Pixels of 2^9 to 2^18 cells, passed to the product counts directly (a view this small
    // would be counted cell by cell), against every cell.
    std::vector<ProductCase> cases;
    for (Where w : {Where::kTop, Where::kLeft, Where::kRight, Where::kInside})
        for (int log2Cells : {9, 12, 15, 18}) cases.push_back({w, log2Cells});
    std::mt19937_64 rng(6010);
    for (int m : {6, 10})
        for (const ProductCase& pc : cases) {
            const int w = pc.log2Cells >= 18 ? 5 : 8;
            const PixelGrid g = ProductGrid(pc.where, m / 2, pc.log2Cells, w, rng);
            EXPECT_LE(ProductCountsError(g, m), 3 * kLevel)
                << "m " << m << " " << NameOf(pc.where) << " 2^" << pc.log2Cells << " cells a pixel";
        }
}

TEST(ModelProductCounts, DeepViewsWithinThreeLevelsOfCellsDrawnAtRandom) {
    // 2^24 to 2^60 cells a pixel. 2^19 cells drawn a pixel put a share's own standard
    // deviation at 0.5 / 2^9.5, 0.18 levels, and 4.5 of them at 0.79 levels, on top of the
    // three allowed. Under the sanitizers, 2^17 cells: 0.35 and 1.6 levels.
#if defined(__SANITIZE_ADDRESS__)
    constexpr int kDrawn = 1 << 17;
#else
    constexpr int kDrawn = 1 << 19;
#endif
    const double tolerance = 3 * kLevel + 4.5 * 0.5 / std::sqrt(static_cast<double>(kDrawn));
    std::vector<ProductCase> cases;
    for (Where w : {Where::kTop, Where::kLeft, Where::kRight, Where::kInside})
        for (int log2Cells : {24, 30, 45, 60}) cases.push_back({w, log2Cells});
    std::mt19937_64 rng(6011);
    for (int m : {6, 10})
        for (const ProductCase& pc : cases)
            EXPECT_LE(WorstAgainstSamples(ProductGrid(pc.where, m / 2, pc.log2Cells, 2, rng), m, kDrawn, rng()), tolerance)
                << "m " << m << " " << NameOf(pc.where) << " 2^" << pc.log2Cells << " cells a pixel";
}

TEST(ModelClassShares, PixelsWithoutCellsHoldNone) {
    // Left and right of the triangle, above row 0, past row 2^62 - 1, and a view across that
    // last row: a pixel holds cells exactly where some cell's centre lies in it.
    const long double deep = std::ldexp(1.0L, 62);
    const long double step = std::ldexp(1.0L, 40);
    const PixelGrid empty[] = {
        GridOf(deep / 2, -deep / 4 - 40 * step, step, 16, 16),  // left of the triangle
        GridOf(deep / 2, deep / 4 + 12 * step, step, 16, 16),   // right of it
        GridOf(-40.5L, -8, 0.5L, 16, 16),                       // above row 0
        GridOf(deep, -8 * step, step, 16, 16),                  // past the last row
    };
    for (int m : kModuli)
        for (const PixelGrid& g : empty) {
            lodra::PixelShares shares;
            lodra::ClassShares(g, m, shares);
            EXPECT_TRUE(std::none_of(shares.hasCells.begin(), shares.hasCells.end(), [](uint8_t h) { return h != 0; }));
            EXPECT_TRUE(std::all_of(shares.shares.begin(), shares.shares.end(), [](float s) { return s == 0; }));
        }
    // Across the last row, close enough to count: rows from 2^62 - 40 on.
    const PixelGrid across = GridOf(deep - 40.25L, -deep / 2 - 3, 0.75L, 24, 48);
    for (int m : kModuli) {
        lodra::PixelShares shares;
        lodra::ClassShares(across, m, shares);
        const Truth want = CountEveryCell(across, m);
        for (size_t px = 0; px < want.cells.size(); ++px) ASSERT_EQ(shares.hasCells[px] != 0, want.cells[px] > 0) << px;
        EXPECT_TRUE(std::any_of(shares.hasCells.begin(), shares.hasCells.end(), [](uint8_t h) { return h == 0; }));
    }
}

TEST(ModelClassShares, CellCountsHoldAtAnyDepth) {
    // All N rows in one view hold N (N + 1) / 2 cells, however deep.
    for (int log2Rows : {12, 40, 62}) {
        const long double rows = std::ldexp(1.0L, log2Rows), stepU = rows / 96;
        const PixelGrid g = GridOf(-0.25L, -rows * 0.6L, stepU, 120, 90);  // wider than the rows reached
        lodra::PixelCounts counts;
        lodra::ClassCounts(g, 5, counts);
        long double sum = 0;
        for (double c : counts.cells) sum += c;
        // The rows the view reaches: those from 0 up to its bottom edge, or the last row.
        const long double n = std::min<long double>(kLastRow + 1.0L, std::ceil(-0.25L + 90 * (stepU * 2 / std::sqrt(3.0L))));
        const long double want = n * (n + 1) / 2;
        EXPECT_NEAR(static_cast<double>(sum / want), 1.0, 1e-12) << log2Rows;
        for (size_t px = 0; px < counts.cells.size(); ++px) {
            double classes = 0;
            for (int k = 0; k < 5; ++k) classes += counts.counts[px * 5 + k];
            EXPECT_NEAR(classes, counts.cells[px], counts.cells[px] * 1e-6) << log2Rows << " pixel " << px;
        }
    }
}

TEST(ModelClassShares, ManyThreadsAtOnceGetWhatOneGets) {
    // Tables built on first use by whichever thread comes first, tiles counted side by side.
    std::vector<PixelGrid> grids;
    for (int k = 0; k < 8; ++k) grids.push_back(GridOf(std::ldexp(1.0L, 20 + 5 * k), -std::ldexp(1.0L, 19 + 5 * k), std::ldexp(1.0L, 13 + 5 * k) / 64, 64, 64));
    std::vector<lodra::PixelShares> together(grids.size() * 9);
    std::vector<std::thread> threads;
    for (size_t k = 0; k < grids.size(); ++k)
        threads.emplace_back([&, k] {
            for (int x = 0; x < 9; ++x) lodra::ClassShares(grids[k], kModuli[(x + k) % 9], together[k * 9 + (x + k) % 9]);
        });
    for (std::thread& t : threads) t.join();
    for (size_t k = 0; k < grids.size(); ++k)
        for (int x = 0; x < 9; ++x) {
            lodra::PixelShares alone;
            lodra::ClassShares(grids[k], kModuli[x], alone);
            EXPECT_EQ(alone.shares, together[k * 9 + x].shares) << "grid " << k << " m " << kModuli[x];
        }
}

}  // namespace
