#pragma once
// For 6 and 10 = 2q: the classes mod q of the odd cells of a lit block of the base-2 triangle,
// a table look-up a block. Block (N, R) of level k holds rows N 2^k .. and positions R 2^k ..;
// where C(N, R) is odd its odd cells are those of local (a, b) with b a subset of a's bits
// (Lucas), 3^k of them. Split at Q = q^t >= 2^k, C(n, r) = C(n div Q, r div Q) C(n mod Q,
// r mod Q) mod q: the low parts depend only on N 2^k mod Q and R 2^k mod Q, and a block's rows
// and positions carry at most once into the high parts, so that the block's classes follow
// from a table by those two remainders and the two carries, and from at most four residues
// of the high parts. Plain C++.
#include <cstdint>
#include <vector>

namespace lodra {

// C(n, r) mod q of the high parts of cells, kept as they are met: those of one tile's cells
// repeat. One q and one thread each.
class HighResidues {
public:
    HighResidues();
    int Of(uint64_t n, uint64_t r, int q);

private:
    static constexpr int kSlots = 64;
    uint64_t n_[kSlots] = {}, r_[kSlots] = {};
    int8_t residue_[kSlots];  // -1 where empty
};

class OddClassTables {
public:
    explicit OddClassTables(int q);

    int Prime() const { return q_; }
    // Blocks of levels 0 .. TopLevel() have tables.
    int TopLevel() const { return static_cast<int>(levels_.size()) - 1; }

    // Adds weight times the odd cells of lit block (N, R) of level k <= TopLevel(), by class
    // mod q, to hist[0 .. q - 1].
    void AddBlock(uint64_t N, uint64_t R, int k, double weight, double* hist, HighResidues& high) const;
    void AddBlock(uint64_t N, uint64_t R, int k, double weight, double* hist) const;

    // C(n, r) mod q, r <= n.
    int Residue(uint64_t n, uint64_t r, HighResidues& high) const;

private:
    struct Level {
        uint32_t span;  // Q
        // ((x Q + y) 4 + 2 carryN + carryR) q + c: the cells of low class c
        std::vector<uint16_t> counts;
    };
    int q_;
    std::vector<Level> levels_;
    // C(x, y) mod q for x, y below a power of q, x lowSpan_ + y: the low digits of a residue.
    uint32_t lowSpan_;
    std::vector<uint8_t> low_;
};

// The tables of q = 3 or 5, built on first use; safe from any thread.
const OddClassTables& OddClassTablesOf(int q);

}  // namespace lodra
