#pragma once
// Consecutive rows of the triangle modulo m over a window that moves down with them, by the
// addition rule C(n + 1, r) = C(n, r - 1) + C(n, r), which holds for every modulus; exact
// residues start a row and give the window's two ends. A position is q = r - ceil(n / 2), so
// that a column of pixels takes the same positions on every row of one parity. The rows may
// be rows of blocks as well as of cells: block (A, B) of a level is C(A, B) times its base.
// Plain C++.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace lodra {

class PascalRows {
public:
    // Room for positions qLo .. qHi - 1 and one more on either side.
    PascalRows(int m, int64_t qLo, int64_t qHi);

    // Row n over positions q0 .. q1 - 1 (within the room), C(n, r) mod m, 0 off the row; from
    // the previous row where that was row n - 1 and covers what the addition needs.
    void Advance(uint64_t n, int64_t q0, int64_t q1);

    // Row n's residue at position q, for q0 - 1 <= q <= q1 of the last Advance.
    uint8_t At(int64_t q) const { return cur_[Index(q)]; }
    // The residues from position q on.
    const uint8_t* From(int64_t q) const { return &cur_[Index(q)]; }
    // Row n - 1's residue at its position q, where the last Advance continued a row.
    uint8_t PreviousAt(int64_t q) const { return prev_[Index(q)]; }
    const uint8_t* PreviousFrom(int64_t q) const { return &prev_[Index(q)]; }
    bool Continued() const { return continued_; }

    // Spare bytes past either end of the room, so that whole vectors may be read there.
    static constexpr int64_t kPad = 64;

private:
    size_t Index(int64_t q) const { return static_cast<size_t>(q - qLo_ + 1 + kPad); }
    void Fresh(uint64_t n, int64_t q0, int64_t q1);

    int m_;
    int64_t qLo_;
    std::vector<uint8_t> cur_, prev_;
    bool has_ = false, continued_ = false;
    uint64_t n_ = 0;
    int64_t q0_ = 0, q1_ = 0;
};

}  // namespace lodra
