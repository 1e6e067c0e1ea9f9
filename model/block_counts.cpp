#include "model/block_counts.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "model/block_tables.h"
#include "model/pascal_rows.h"

namespace lodra {

namespace {

Int128 FloorDiv(Int128 a, Int128 b) {
    Int128 q = a / b;
    if (a % b != 0 && (a < 0) != (b < 0)) --q;
    return q;
}

Int128 CeilDiv(Int128 a, Int128 b) {
    return -FloorDiv(-a, b);
}

// The cells of rows [a0, a1) of a half of s rows.
Int128 HalfCells(Half h, int64_t s, int64_t a0, int64_t a1) {
    const Int128 sumA = (Int128(a1) * (a1 - 1) - Int128(a0) * (a0 - 1)) / 2;
    return h == Half::kUpright ? sumA + (a1 - a0) : Int128(s - 1) * (a1 - a0) - sumA;
}

// Where a half lies among the pixel columns: in column `col` whole, or split by the column
// edge at t = edge between columns col and `right` (a column -1 or width lies off the grid;
// columns squeezed to nothing far off the triangle lie between). A half is narrower than a
// pixel column, so no half meets more than two that hold anything.
struct Placement {
    int col, right;
    bool split;
    Int128 edge;
    double left;  // with all its rows, the share of its cells left of the edge
};

// A half of s rows whose cells lie at t = tc + 2b - a for local rows a and positions b.
struct HalfAt {
    Half half;
    int64_t s;
    Int128 tc;

    Int128 Lo() const { return half == Half::kUpright ? tc - (s - 1) : tc + 2; }
    Int128 Hi() const { return half == Half::kUpright ? tc + (s - 1) : tc + 2 * s - 2; }
    // Its cells in rows [a0, a1), and those of them left of t = edge.
    Int128 Cells(int64_t a0, int64_t a1) const { return HalfCells(half, s, a0, a1); }
    Int128 CellsLeft(Int128 edge, int64_t a0, int64_t a1) const {
        const Int128 upright = CellsLeftOf(a0, a1, edge - tc, true, 0);
        return half == Half::kUpright ? upright : CellsLeftOf(a0, a1, edge - tc, false, s) - upright;
    }
    // Where it lies, given that it lies within columns col and right, split at edge.
    Placement Within(int col, int right, Int128 edge) const {
        if (Hi() < edge) return {col, col, false, 0, 1};
        if (Lo() >= edge) return {right, right, false, 0, 1};
        return {col, right, true, edge, AsDouble(CellsLeft(edge, 0, s)) / AsDouble(Cells(0, s))};
    }
};

// Rows [a0, a1) of the halves of one level: the groups of rows that rows a0 and a1 cut, and
// how much of those groups' cells lie above them; the same for every half of a block row.
struct RowSpan {
    int64_t a0, a1;
    bool whole;     // all the rows of the halves
    bool byGroups;  // cuts groups, so that its counts are estimated
    int x0, x1;
    double f0[2], f1[2], cells[2];  // by half
};

RowSpan SpanOf(const BlockTables& t, int level, int64_t s, int64_t a0, int64_t a1) {
    RowSpan r;
    r.a0 = a0;
    r.a1 = a1;
    r.whole = a0 == 0 && a1 == s;
    const int64_t per = static_cast<int64_t>(t.RowsPerGroup(level));
    r.x0 = static_cast<int>(a0 / per);
    r.x1 = static_cast<int>(a1 / per);
    r.byGroups = a0 % per != 0 || a1 % per != 0;
    for (int hi = 0; hi < 2; ++hi) {
        const Half h = static_cast<Half>(hi);
        auto share = [&](int x, int64_t a) {
            const int64_t g0 = x * per;
            if (a == g0) return 0.0;
            const double group = AsDouble(HalfCells(h, s, g0, g0 + per));
            return group > 0 ? AsDouble(HalfCells(h, s, g0, a)) / group : 0.0;
        };
        r.f0[hi] = share(r.x0, a0);
        r.f1[hi] = share(r.x1, a1);
        r.cells[hi] = AsDouble(HalfCells(h, s, a0, a1));
    }
    return r;
}

// A half's pieces go to the pixels that hold them, with its exact counts where it lies
// whole in one; one that an edge splits is split by its cells on either side, after its rows
// by its counts in groups of rows, unless the piece takes much of a pixel: then its children
// are placed one by one, down to single cells if need be.
class BlockCounter {
public:
    BlockCounter(const PixelEdges& e, const std::vector<double>& cells, TileCounts& counts)
        : tables_(BlockTablesOf(counts.modulus)), edges_(e), width_(e.Width()), m_(counts.modulus),
          lanes_(LanesFor(m_)), counts_(counts) {
        // The most of a pixel's cells that one piece may take without being split further: a
        // tenth, in a pixel of few cells less; in a pixel that an edge of the triangle crosses
        // (fewer cells than half its rectangle) a hundredth, and where such a pixel holds few
        // cells, less than one, so that its cells are counted one by one.
        largest_.resize(cells.size());
        sliver_.resize(cells.size());
        for (int j = 0; j < e.Height(); ++j)
            for (int i = 0; i < width_; ++i) {
                const size_t px = static_cast<size_t>(j) * width_ + i;
                const double box = static_cast<double>(e.rows[j + 1] - e.rows[j]) * static_cast<double>(e.cols[i + 1] - e.cols[i]) / 2;
                sliver_[px] = cells[px] < box / 2;
                largest_[px] = !sliver_[px] ? cells[px] * (cells[px] > kFewCells ? kLargePiece : kLargeInFew)
                               : cells[px] > kFewCells ? cells[px] * kLargeInSliver : 0.5;
            }
    }

    const BlockTables& Tables() const { return tables_; }

    // Where a half lies among all the grid's columns.
    Placement Place(const HalfAt& h) const {
        const Int128 lo = h.Lo(), hi = h.Hi();
        const int col = ColumnOf(lo);
        if (col == width_ || hi < edges_.cols[col + 1]) return {col, col, false, 0, 1};
        return h.Within(col, ColumnOf(edges_.cols[col + 1]), edges_.cols[col + 1]);
    }

    // The rows of span `rows` of a half with the given key at the given level, in pixel row `row`.
    void Add(int level, const HalfAt& h, int key, const Placement& at, int row, const RowSpan& rows) {
        const int hi = static_cast<int>(h.half);
        if (!at.split) {
            if (at.col < 0 || at.col >= width_) return;
            if (!rows.byGroups) {
                const float* c = tables_.CountsOf(level, h.half, key);
                if (!rows.whole) {
                    Counts(level, h.half, key, rows, piece_);
                    c = piece_;
                }
                Put(row, at.col, 1, c);
                return;
            }
        }
        const double cells = rows.cells[hi];
        if (cells <= 0) return;
        double left = at.left;  // the share of the piece's cells left of the split
        if (at.split && !rows.whole) left = AsDouble(h.CellsLeft(at.edge, rows.a0, rows.a1)) / cells;
        if (level > 0 && (Large(row, at.col, left * cells) || (at.split && Large(row, at.right, (1 - left) * cells)))) {
            Descend(level, h, key, at, row, rows);
            return;
        }
        const float* c = tables_.CountsOf(level, h.half, key);
        if (!rows.whole) {
            Counts(level, h.half, key, rows, piece_);
            c = piece_;
        }
        Put(row, at.col, left, c);
        if (at.split) Put(row, at.right, 1 - left, c);
    }

    // Adds weight times a half's counts c to a pixel.
    void Put(int row, int col, double weight, const float* c) {
        if (weight <= 0 || col < 0 || col >= width_) return;
        AddScaled(counts_.Pixel(col, row), c, static_cast<float>(weight), lanes_);
    }

    // The counts of a half's rows: whole groups from the tables, the groups that the span's
    // first and last rows cut by their shares of the groups' cells.
    void Counts(int level, Half h, int key, const RowSpan& r, float* out) const {
        const int hi = static_cast<int>(h);
        const float* a = tables_.RowsAbove(level, h, key, r.x0);
        const float* b = tables_.RowsAbove(level, h, key, r.x1);
        const float* a1 = r.f0[hi] > 0 ? tables_.RowsAbove(level, h, key, r.x0 + 1) : a;
        const float* b1 = r.f1[hi] > 0 ? tables_.RowsAbove(level, h, key, r.x1 + 1) : b;
        const float f0 = static_cast<float>(r.f0[hi]), f1 = static_cast<float>(r.f1[hi]);
        for (int k = 0; k < lanes_; ++k) out[k] = b[k] + (b1[k] - b[k]) * f1 - a[k] - (a1[k] - a[k]) * f0;
    }

    // Whether a half with all its rows, split as placed, takes too much of either pixel.
    bool Large(int row, const Placement& at, Half h, int64_t s) const {
        const double n = static_cast<double>(s), cells = h == Half::kUpright ? n * (n + 1) / 2 : n * (n - 1) / 2;
        return Large(row, at.col, at.left * cells) || Large(row, at.right, (1 - at.left) * cells);
    }
    bool Sliver(int row, int col) const { return sliver_[static_cast<size_t>(row) * width_ + col] != 0; }

private:
    static constexpr double kLargePiece = 0.1, kLargeInFew = 0.03, kLargeInSliver = 0.01, kFewCells = 4096;

    int ColumnOf(Int128 t) const {
        return static_cast<int>(std::upper_bound(edges_.cols.begin(), edges_.cols.end(), t) - edges_.cols.begin()) - 1;
    }

    bool Large(int row, int col, double pieceCells) const {
        // A pixel without cells takes nothing that counts; its parts need no care.
        if (col < 0 || col >= width_) return false;
        const size_t px = static_cast<size_t>(row) * width_ + col;
        return largest_[px] > 0 && pieceCells > largest_[px];
    }

    void Descend(int level, const HalfAt& h, int key, const Placement& at, int row, const RowSpan& rows) {
        const int p = tables_.Prime();
        const int64_t cs = h.s / p;
        RowSpan spans[16];
        bool has[16];
        for (int d = 0; d < p; ++d) {
            const int64_t lo = std::max<int64_t>(rows.a0 - d * cs, 0), hi = std::min<int64_t>(rows.a1 - d * cs, cs);
            has[d] = lo < hi;
            if (has[d]) spans[d] = SpanOf(tables_, level - 1, cs, lo, hi);
        }
        for (const ChildHalf& c : tables_.ChildrenOf(h.half, key)) {
            if (!has[c.row] || tables_.ResidueOfKey(c.key) == 0) continue;  // class 0 alone
            const HalfAt child{c.half, cs, h.tc + Int128(2 * c.col - c.row) * cs};
            Add(level - 1, child, c.key, at.split ? child.Within(at.col, at.right, at.edge) : at, row, spans[c.row]);
        }
    }

    const BlockTables& tables_;
    const PixelEdges& edges_;
    int width_, m_, lanes_;
    TileCounts& counts_;
    // Kept by each thread from one tile to the next.
    static thread_local std::vector<double> largest_;
    static thread_local std::vector<uint8_t> sliver_;
    float piece_[12];
};

thread_local std::vector<double> BlockCounter::largest_;
thread_local std::vector<uint8_t> BlockCounter::sliver_;

// The residues of res[0 .. min(n, 8)) that are not 0, as the top bit of each one's byte:
// far down, most of a row is 0. The row has room to be read past its end.
uint64_t NonZeroBytes(const uint8_t* res, int n) {
    static_assert(std::endian::native == std::endian::little);
    // Residues lie below 128: adding 127 sets a byte's top bit just where it is not 0.
    constexpr uint64_t kLow = 0x7f7f7f7f7f7f7f7f, kTop = 0x8080808080808080;
    uint64_t word;
    std::memcpy(&word, res, sizeof word);
    const uint64_t mask = (word + kLow) & kTop;
    return n >= 8 ? mask : mask & ((uint64_t{1} << (8 * n)) - 1);
}

// The positions of one parity and half: where each lies, the runs of those that lie whole in
// one pixel column, column by column, and those that a column edge splits.
struct Run {
    int col, begin, end;
};
struct Layout {
    static constexpr int kSplit = -1, kOff = -2;
    std::vector<Placement> placed;
    std::vector<Run> runs;
    std::vector<int> runOf;  // by position: its run, or kSplit, or kOff
    // Calls whole(run) for each run that holds a residue not 0, and split(i) for each split
    // position of residue not 0, from left to right: a word of zeros at a time where the row
    // is 0, a run at a time where it is not.
    template <class Whole, class Split>
    void ForNonZero(const uint8_t* res, Whole&& whole, Split&& split) const {
        const int count = static_cast<int>(runOf.size());
        for (int i = 0; i < count;) {
            const uint64_t mask = NonZeroBytes(res + i, count - i);
            if (mask == 0) {
                i += 8;
                continue;
            }
            i += std::countr_zero(mask) / 8;
            const int r = runOf[i];
            if (r >= 0) {
                whole(runs[r]);
                i = runs[r].end;
            } else {
                if (r == kSplit) split(i);
                ++i;
            }
        }
    }
};

Layout LayoutOf(const BlockCounter& counter, Half h, int64_t s, int par, int64_t q0, int64_t q1, int width) {
    Layout l;
    for (int64_t q = q0; q < q1; ++q) {
        const Placement at = counter.Place({h, s, (2 * Int128(q) + par) * s});
        const int i = static_cast<int>(q - q0);
        l.placed.push_back(at);
        if (at.split) {
            l.runOf.push_back(Layout::kSplit);
        } else if (at.col < 0 || at.col >= width) {
            l.runOf.push_back(Layout::kOff);
        } else {
            if (l.runs.empty() || l.runs.back().col != at.col || l.runs.back().end != i) l.runs.push_back({at.col, i, i});
            ++l.runs.back().end;
            l.runOf.push_back(static_cast<int>(l.runs.size()) - 1);
        }
    }
    return l;
}

// One half of one block row: its residues, and the counts of each residue's key at each
// position, whose keys repeat along the row with the key's period.
struct RowKeys {
    const uint8_t* res;
    const uint8_t* phase;  // i % period
    const float* rowsOf[4][16];

    const float* At(int i) const { return rowsOf[phase[i]][res[i]]; }
    // The positions of a run whose residues are not 0, onto `to`.
    void NonZero(int begin, int end, std::vector<int>& to) const {
        for (int i = begin; i < end; ++i)
            if (res[i] != 0) to.push_back(i);
    }
};

// Lanes kFirst .. kFirst + 4 kParts - 1 take every class >= 1, and those are all that count.
template <int kFirst, int kParts>
void AddBlockRows(const PixelEdges& e, int level, const std::vector<double>& cells, TileCounts& counts) {
    using Sum = LaneSum<kFirst, kParts>;
    const int m = counts.modulus, kLanes = LanesFor(m);
    BlockCounter counter(e, cells, counts);
    const BlockTables& tables = counter.Tables();
    const int p = tables.Prime();
    int64_t s = 1;
    for (int i = 0; i < level; ++i) s *= p;
    const int width = e.Width(), height = e.Height();
    const int64_t nTop = e.rows[0], nEnd = e.rows[height];
    // Only t in [-(nEnd - 1), nEnd - 1] hold cells.
    const int64_t tLeft = std::max(e.cols[0], 1 - nEnd), tRight = std::min(e.cols[width], nEnd);
    if (nTop >= nEnd || tLeft >= tRight) return;
    // Inverted halves of a prime's blocks are all zero.
    const bool inverted = m != p && s > 1;
    const int halves = inverted ? 2 : 1;

    // Block (A, B) sits at position q = B - ceil(A / 2), its upright apex at t = (2q + A % 2) s;
    // those whose halves reach into the grid's columns have 2q + A % 2 from jLo to jHi.
    const Int128 jLo = CeilDiv(Int128(tLeft) - 2 * s + 2, s), jHi = FloorDiv(Int128(tRight) - 2 + s, s);
    int64_t q0[2], q1[2];
    for (int par = 0; par < 2; ++par) {
        q0[par] = static_cast<int64_t>(CeilDiv(jLo - par, 2));
        q1[par] = static_cast<int64_t>(FloorDiv(jHi - par, 2)) + 1;
    }
    PascalRows blocks(m, std::min(q0[0], q0[1]), std::max(q1[0], q1[1]));

    // Where the halves lie among the columns, by parity and position, found once.
    Layout layout[2][2];
    for (int par = 0; par < 2; ++par)
        for (int hi = 0; hi < halves; ++hi) layout[par][hi] = LayoutOf(counter, static_cast<Half>(hi), s, par, q0[par], q1[par], width);

    const int period = tables.KeyPeriod(), perResidue = tables.KeysPerResidue();
    std::vector<uint8_t> phase(static_cast<size_t>(std::max(q1[0] - q0[0], q1[1] - q0[1])));
    for (size_t i = 0; i < phase.size(); ++i) phase[i] = static_cast<uint8_t>(i % period);
    const size_t stride = tables.KeyStride(level), all = static_cast<size_t>(tables.Groups(level)) * kLanes;

    struct Piece {
        int row;
        RowSpan rows;
    };
    std::vector<Piece> pieces;
    std::vector<int> rest;  // positions left to the general way
    const uint64_t a0 = static_cast<uint64_t>(nTop / s), a1 = static_cast<uint64_t>((nEnd - 1) / s);
    int band = 0;
    for (uint64_t A = inverted && a0 > 0 ? a0 - 1 : a0; A <= a1; ++A) {
        const int par = static_cast<int>(A & 1);
        blocks.Advance(A, q0[par], q1[par]);
        if (A < a0) continue;
        // The block row's rows in each pixel row it reaches.
        const int64_t top = static_cast<int64_t>(A) * s;
        pieces.clear();
        while (band < height && e.rows[band + 1] <= top) ++band;
        for (int j = band; j < height && e.rows[j] < top + s; ++j) {
            const int64_t lo = std::max(e.rows[j], top) - top, hi = std::min(e.rows[j + 1], top + s) - top;
            if (lo < hi) pieces.push_back({j, SpanOf(tables, level, s, lo, hi)});
        }
        if (pieces.empty()) continue;
        // Most block rows lie within one pixel row, or two that one edge parts. Their halves
        // that lie whole in a pixel column are summed column by column, but for runs of
        // residue 0, which hold class 0 alone; the rest go the general way.
        const bool one = pieces.size() == 1 && pieces[0].rows.whole;
        const bool two = pieces.size() == 2 && pieces[0].rows.a0 == 0 && pieces[1].rows.a1 == s;
        const int64_t half = static_cast<int64_t>(A / 2 + (A & 1));  // B = q + ceil(A / 2)
        // B's digits by its remainder, which a B left of the row's start shares with one on it.
        int keyOfPhase[4];
        for (int k = 0; k < period; ++k) {
            const int64_t b = (q0[par] + k + half) % period;
            keyOfPhase[k] = tables.KeyOf(0, A, static_cast<uint64_t>(b < 0 ? b + period : b));
        }
        for (int hi = 0; hi < halves; ++hi) {
            const Half h = static_cast<Half>(hi);
            const Layout& lay = layout[par][hi];
            RowKeys keys;
            // The inverted half of block (A, A) lies past the row's end; C(A - 1, A) = 0 there.
            keys.res = hi == 0 ? blocks.From(q0[par]) : blocks.PreviousFrom(q0[par] + par);
            keys.phase = phase.data();
            const float* keyRows = tables.KeyRows(level, h);
            for (int k = 0; k < period; ++k)
                for (int r = 0; r < m; ++r) keys.rowsOf[k][r] = keyRows + static_cast<size_t>(keyOfPhase[k] + r * perResidue) * stride;
            const uint8_t* res = keys.res;
            rest.clear();
            auto later = [&](int i) { rest.push_back(i); };
            if (one) {
                const int j = pieces[0].row;
                float* row = counts.Pixel(0, j);
                lay.ForNonZero(
                    res,
                    [&](const Run& r) {
                        Sum sum;
                        for (int i = r.begin; i < r.end; ++i) sum.Add(keys.At(i) + all);
                        sum.AddTo(row + static_cast<size_t>(r.col) * kLanes);
                    },
                    [&](int i) {
                        // Split by its cells on either side, unless a part takes much of a pixel.
                        const Placement& at = lay.placed[i];
                        if (counter.Large(j, at, h, s)) {
                            rest.push_back(i);
                        } else {
                            const float* c = keys.At(i) + all;
                            counter.Put(j, at.col, at.left, c);
                            counter.Put(j, at.right, 1 - at.left, c);
                        }
                    });
            } else if (two) {
                // The upper piece from the groups above the cut and the one it cuts, the lower
                // one as what the upper leaves.
                const int up = pieces[0].row, down = pieces[1].row;
                const size_t above = static_cast<size_t>(pieces[0].rows.x1) * kLanes, cut = above + kLanes;
                const float f = static_cast<float>(pieces[0].rows.f1[hi]);
                float* rowUp = counts.Pixel(0, up);
                float* rowDown = counts.Pixel(0, down);
                lay.ForNonZero(
                    res,
                    [&](const Run& r) {
                        if (counter.Sliver(up, r.col) || counter.Sliver(down, r.col)) {
                            keys.NonZero(r.begin, r.end, rest);
                            return;
                        }
                        Sum sumAll, sumAbove, sumCut;
                        for (int i = r.begin; i < r.end; ++i) {
                            const float* c = keys.At(i);
                            sumAll.Add(c + all);
                            sumAbove.Add(c + above);
                            sumCut.Add(c + cut);
                        }
                        const Sum upper = sumAbove + (sumCut - sumAbove) * f;
                        upper.AddTo(rowUp + static_cast<size_t>(r.col) * kLanes);
                        (sumAll - upper).AddTo(rowDown + static_cast<size_t>(r.col) * kLanes);
                    },
                    later);
            } else {
                lay.ForNonZero(res, [&](const Run& r) { keys.NonZero(r.begin, r.end, rest); }, later);
            }
            for (int i : rest) {
                const HalfAt where{h, s, (2 * Int128(q0[par] + i) + par) * s};
                const int key = keyOfPhase[phase[i]] + res[i] * perResidue;
                for (const Piece& pc : pieces) counter.Add(level, where, key, lay.placed[i], pc.row, pc.rows);
            }
        }
    }
}

}  // namespace

int BlockLevelFor(const PixelEdges& e, int p) {
    // Columns and rows clipped at the triangle's ends, far off it, do not count.
    const int64_t far = static_cast<int64_t>(kLastRow) + 1;
    int64_t narrowest = INT64_MAX, lowest = INT64_MAX;
    for (int i = 0; i < e.Width(); ++i)
        if (e.cols[i] > -far && e.cols[i + 1] < far) narrowest = std::min(narrowest, e.cols[i + 1] - e.cols[i]);
    for (int j = 0; j < e.Height(); ++j)
        if (e.rows[j] > 0 && e.rows[j + 1] <= static_cast<int64_t>(kLastRow))
            lowest = std::min(lowest, e.rows[j + 1] - e.rows[j]);
    int level = 0;
    for (int64_t s = p; s <= narrowest / 4 && s <= lowest / 2; s *= p) ++level;
    return level;
}

void AddBlockCounts(const PixelEdges& e, int level, const std::vector<double>& cells, TileCounts& counts) {
    static_assert(LanesFor(9) >= 1 + 8 && LanesFor(8) >= 8 && LanesFor(5) >= 1 + 4);
    if (counts.modulus <= 5)
        AddBlockRows<1, 1>(e, level, cells, counts);
    else if (counts.modulus <= 8)
        AddBlockRows<0, 2>(e, level, cells, counts);
    else
        AddBlockRows<1, 2>(e, level, cells, counts);
}

}  // namespace lodra
