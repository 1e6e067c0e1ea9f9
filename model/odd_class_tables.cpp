#include "model/odd_class_tables.h"

#include <algorithm>
#include <iterator>

#include "model/residue.h"

namespace lodra {

namespace {

// The deepest level with a table: 2^7 <= 3^5 and 2^6 <= 5^3 keep the tables near a megabyte
// each.
int TopLevelFor(int q) {
    return q == 3 ? 7 : 6;
}

// The least power of q not below 2^k.
uint32_t SpanFor(int q, int k) {
    uint32_t s = 1;
    while (s < (1u << k)) s *= static_cast<uint32_t>(q);
    return s;
}

// The low digits a residue takes from its table: q^6 and 5^4, under a megabyte.
uint32_t LowSpanFor(int q) {
    return q == 3 ? 729 : 625;
}

// C(x, y) mod q from the base-q digits (Lucas).
int LowClass(uint32_t x, uint32_t y, int q) {
    int c = 1;
    for (; x != 0 || y != 0; x /= q, y /= q) {
        const uint32_t dx = x % q, dy = y % q;
        if (dy > dx) return 0;
        int binom = 1;
        for (uint32_t i = 0; i < dy; ++i) binom = binom * static_cast<int>(dx - i) / static_cast<int>(i + 1);
        c = c * (binom % q) % q;
    }
    return c;
}

size_t IndexOf(uint32_t span, uint32_t x, uint32_t y, int carryN, int carryR, int q) {
    return ((static_cast<size_t>(x) * span + y) * 4 + 2 * carryN + carryR) * q;
}

// The tables of every level 0 .. last for one span, each from its three lit children one
// level down: those at local (0, 0), (h, 0) and (h, h), h = 2^(k - 1). A child whose corner
// passes Q starts with a carry; 2^k <= Q leaves room for one at most.
std::vector<std::vector<uint16_t>> LevelsFor(int q, uint32_t span, int last) {
    const size_t size = static_cast<size_t>(span) * span * 4 * q;
    std::vector<std::vector<uint16_t>> out;
    std::vector<uint16_t> level(size, 0);
    for (uint32_t x = 0; x < span; ++x)
        for (uint32_t y = 0; y < span; ++y) ++level[IndexOf(span, x, y, 0, 0, q) + LowClass(x, y, q)];
    out.push_back(level);
    for (int k = 1; k <= last; ++k) {
        const std::vector<uint16_t>& child = out.back();
        std::vector<uint16_t> next(size, 0);
        const uint32_t h = 1u << (k - 1);
        const uint32_t offsets[3][2] = {{0, 0}, {h, 0}, {h, h}};
        for (uint32_t x = 0; x < span; ++x)
            for (uint32_t y = 0; y < span; ++y)
                for (const auto& o : offsets) {
                    uint32_t cx = x + o[0], cy = y + o[1];
                    const int bn = cx >= span, br = cy >= span;
                    cx -= bn * span;
                    cy -= br * span;
                    for (int cn = 0; cn < 2; ++cn)
                        for (int cr = 0; cr < 2; ++cr) {
                            const uint16_t* from = &child[IndexOf(span, cx, cy, cn, cr, q)];
                            if (cn + bn > 1 || cr + br > 1) continue;  // never occurs: the counts are 0
                            uint16_t* to = &next[IndexOf(span, x, y, cn + bn, cr + br, q)];
                            for (int c = 0; c < q; ++c) to[c] = static_cast<uint16_t>(to[c] + from[c]);
                        }
                }
        out.push_back(std::move(next));
    }
    return out;
}

}  // namespace

HighResidues::HighResidues() {
    std::fill(std::begin(residue_), std::end(residue_), int8_t{-1});
}

int HighResidues::Of(uint64_t n, uint64_t r, int q) {
    const size_t slot = static_cast<size_t>((n * 0x9E3779B97F4A7C15ull + r) * 0xBF58476D1CE4E5B9ull >> 58) % kSlots;
    if (residue_[slot] < 0 || n_[slot] != n || r_[slot] != r) {
        n_[slot] = n;
        r_[slot] = r;
        residue_[slot] = static_cast<int8_t>(ResidueOf(n, r, q));
    }
    return residue_[slot];
}

OddClassTables::OddClassTables(int q) : q_(q), lowSpan_(LowSpanFor(q)) {
    low_.resize(static_cast<size_t>(lowSpan_) * lowSpan_);
    for (uint32_t x = 0; x < lowSpan_; ++x)
        for (uint32_t y = 0; y < lowSpan_; ++y) low_[static_cast<size_t>(x) * lowSpan_ + y] = static_cast<uint8_t>(LowClass(x, y, q));
    const int top = TopLevelFor(q);
    levels_.resize(top + 1);
    for (int k = 0; k <= top;) {
        // The levels that share a span are built together.
        const uint32_t span = SpanFor(q, k);
        int last = k;
        while (last < top && SpanFor(q, last + 1) == span) ++last;
        std::vector<std::vector<uint16_t>> built = LevelsFor(q, span, last);
        for (; k <= last; ++k) levels_[k] = {span, std::move(built[k])};
    }
}

int OddClassTables::Residue(uint64_t n, uint64_t r, HighResidues& high) const {
    // Lucas: the low digits by the table, the rest as met before.
    const int low = low_[static_cast<size_t>(n % lowSpan_) * lowSpan_ + r % lowSpan_];
    if (low == 0 || r > n) return 0;
    return low * high.Of(n / lowSpan_, r / lowSpan_, q_) % q_;
}

void OddClassTables::AddBlock(uint64_t N, uint64_t R, int k, double weight, double* hist) const {
    HighResidues high;
    AddBlock(N, R, k, weight, hist, high);
}

void OddClassTables::AddBlock(uint64_t N, uint64_t R, int k, double weight, double* hist, HighResidues& highs) const {
    const Level& l = levels_[k];
    const uint64_t n0 = N << k, r0 = R << k, span = l.span, last = (uint64_t{1} << k) - 1;
    const uint32_t x = static_cast<uint32_t>(n0 % span), y = static_cast<uint32_t>(r0 % span);
    const uint64_t highN = n0 / span, highR = r0 / span;
    const int carriesN = x + last >= span ? 2 : 1, carriesR = y + last >= span ? 2 : 1;
    // Cells of classes 1 .. q - 1 are moved out of class 0, which starts with them all.
    uint64_t cells = 1;
    for (int i = 0; i < k; ++i) cells *= 3;
    double rest = weight * static_cast<double>(cells);
    for (int cn = 0; cn < carriesN; ++cn)
        for (int cr = 0; cr < carriesR; ++cr) {
            const int high = Residue(highN + cn, highR + cr, highs);
            if (high == 0) continue;
            const uint16_t* c = &l.counts[IndexOf(l.span, x, y, cn, cr, q_)];
            for (int low = 1; low < q_; ++low) {
                const double v = weight * c[low];
                hist[high * low % q_] += v;
                rest -= v;
            }
        }
    hist[0] += rest;
}

const OddClassTables& OddClassTablesOf(int q) {
    if (q == 3) {
        static const OddClassTables three(3);
        return three;
    }
    static const OddClassTables five(5);
    return five;
}

}  // namespace lodra
