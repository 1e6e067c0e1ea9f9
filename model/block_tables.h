#pragma once
// The self-similar blocks of the triangle modulo a prime power m = p^e, counted once. A block
// of level L takes rows A p^L .. (A + 1) p^L - 1 and positions r = B p^L .. (B + 1) p^L - 1; its
// upright half holds the cells of local b <= a, its inverted half those of b > a. The classes
// of a half, cell by cell, depend only on its key: C(A, B) mod m (upright) or C(A - 1, B) mod m
// (inverted), with A and B mod p^(e - 1). For a prime that is Lucas' theorem: the upright half
// is C(A, B) times the base triangle of p^L rows, the inverted one all zero; for 4, 8 and 9,
// Granville's theorem, whose windows of e digits reach across the block's edge. The counts are
// kept by groups of rows from the top, so that a half cut by a row can be split. Plain C++.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace lodra {

enum class Half { kUpright = 0, kInverted = 1 };

// A half-block of the level below, in row `row` and column `col` of its parent's p x p.
struct ChildHalf {
    Half half;
    int key;
    int row, col;
};

class BlockTables {
public:
    explicit BlockTables(int m);

    int Modulus() const { return m_; }
    int Prime() const { return p_; }
    // Levels 0 .. Levels() - 1: the largest block has no more than 2^62 rows.
    int Levels() const { return static_cast<int>(levels_.size()); }

    int KeyOf(int residue, uint64_t A, uint64_t B) const {
        return (residue * digits_ + Digits(A)) * digits_ + Digits(B);
    }
    int ResidueOfKey(int key) const { return key / (digits_ * digits_); }
    // KeyOf(r, A, B) = KeyOf(0, A, B) + r * KeysPerResidue(), and KeyOf(0, A, B) repeats when
    // B moves on by KeyPeriod(): keys of a row need no division per block.
    int KeysPerResidue() const { return digits_ * digits_; }
    int KeyPeriod() const { return digits_; }
    // Whether a key occurs at all (some pairs of residue and digits never do).
    bool Occurs(Half h, int key) const { return occurs_[static_cast<int>(h)][key] != 0; }

    // A half of a level is counted in groups of RowsPerGroup(level) rows, Groups(level) of them.
    int Groups(int level) const { return levels_[level].groups; }
    uint64_t RowsPerGroup(int level) const { return levels_[level].rowsPerGroup; }
    // The class counts, 0 .. m - 1, of the first x groups of rows of a half (x <= Groups), in
    // rows of LanesFor(m) with zeros past class m - 1.
    const float* RowsAbove(int level, Half h, int key, int x) const {
        const Level& l = levels_[level];
        return &l.counts[((static_cast<size_t>(h) * keys_ + key) * (l.groups + 1) + x) * lanes_];
    }
    const float* CountsOf(int level, Half h, int key) const { return RowsAbove(level, h, key, Groups(level)); }
    // RowsAbove(level, h, key, x) = KeyRows(level, h) + key * KeyStride(level) + x * lanes.
    const float* KeyRows(int level, Half h) const { return RowsAbove(level, h, 0, 0); }
    size_t KeyStride(int level) const { return static_cast<size_t>(levels_[level].groups + 1) * lanes_; }
    // The halves one level down that make up a half, row by row.
    const std::vector<ChildHalf>& ChildrenOf(Half h, int key) const { return children_[static_cast<int>(h)][key]; }

private:
    // x mod p^(e - 1), by constants the compiler divides by quickly.
    int Digits(uint64_t x) const {
        switch (digits_) {
            case 1: return 0;
            case 3: return static_cast<int>(x % 3);
            default: return static_cast<int>(x & static_cast<uint64_t>(digits_ - 1));  // 2, 4
        }
    }

    struct Level {
        int groups;
        uint64_t rowsPerGroup;
        std::vector<float> counts;
    };
    int m_, p_, digits_, keys_, lanes_;
    std::vector<uint8_t> occurs_[2];
    std::vector<std::vector<ChildHalf>> children_[2];
    std::vector<Level> levels_;
};

// The tables of m = 2, 3, 4, 5, 7, 8 or 9, built on first use; safe from any thread.
const BlockTables& BlockTablesOf(int m);

// The prime and exponent of a prime power m; {0, 0} for 6 and 10.
struct PrimePower {
    int p, e;
};
PrimePower PrimePowerOf(int m);

}  // namespace lodra
