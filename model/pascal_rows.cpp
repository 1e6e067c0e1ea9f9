#include "model/pascal_rows.h"

#include <cstring>
#include <span>

#include "model/residue.h"

namespace lodra {

namespace {

using Bytes = uint8_t __attribute__((vector_size(32)));

uint64_t CeilHalf(uint64_t n) {
    return n / 2 + (n & 1);
}

// The residue at position q of row n; 0 off the row.
uint8_t ResidueAt(uint64_t n, int64_t q, int m) {
    const int64_t r = q + static_cast<int64_t>(CeilHalf(n));
    return r < 0 ? 0 : static_cast<uint8_t>(ResidueOf(n, static_cast<uint64_t>(r), m));
}

// out[i] = (a[i] + b[i]) mod m for i < count, whole vectors at a time (the room has spares).
#if defined(__x86_64__) && !defined(__SANITIZE_ADDRESS__)
__attribute__((target_clones("avx2", "default")))
#endif
void AddRows(uint8_t* out, const uint8_t* a, const uint8_t* b, int64_t count, int m) {
    const Bytes mv = Bytes{} + static_cast<uint8_t>(m);
    for (int64_t i = 0; i < count; i += sizeof(Bytes)) {
        Bytes x, y;
        std::memcpy(&x, a + i, sizeof x);
        std::memcpy(&y, b + i, sizeof y);
        Bytes s = x + y;
        s -= (s >= mv) & mv;
        std::memcpy(out + i, &s, sizeof s);
    }
}

}  // namespace

PascalRows::PascalRows(int m, int64_t qLo, int64_t qHi)
    : m_(m), qLo_(qLo),
      cur_(static_cast<size_t>(qHi - qLo + 2 + 2 * kPad), 0),
      prev_(cur_.size(), 0) {}

void PascalRows::Fresh(uint64_t n, int64_t q0, int64_t q1) {
    // Positions left of the row's first cell hold 0; ResiduesOfRun gives 0 past its last.
    const int64_t first = q0 - 1, firstOnRow = -static_cast<int64_t>(CeilHalf(n));
    int64_t q = first;
    for (; q < firstOnRow && q <= q1; ++q) cur_[Index(q)] = 0;
    if (q <= q1)
        ResiduesOfRun(n, static_cast<uint64_t>(q - firstOnRow), m_,
                      std::span<uint8_t>(&cur_[Index(q)], static_cast<size_t>(q1 - q + 1)));
}

void PascalRows::Advance(uint64_t n, int64_t q0, int64_t q1) {
    // Position q of row n sits on positions q + shift - 1 and q + shift of row n - 1.
    const int64_t shift = (n & 1) ? 1 : 0;
    continued_ = has_ && n_ + 1 == n && q0 + shift >= q0_ && q1 + shift <= q1_ + 1;
    cur_.swap(prev_);
    if (continued_) {
        if (q1 > q0) AddRows(&cur_[Index(q0)], &prev_[Index(q0 + shift - 1)], &prev_[Index(q0 + shift)], q1 - q0, m_);
        cur_[Index(q0 - 1)] = ResidueAt(n, q0 - 1, m_);
        cur_[Index(q1)] = ResidueAt(n, q1, m_);
    } else {
        Fresh(n, q0, q1);
    }
    has_ = true;
    n_ = n;
    q0_ = q0;
    q1_ = q1;
}

}  // namespace lodra
