#include "model/residue.h"

#include <algorithm>
#include <array>
#include <cassert>

// Throughout, s = n - r, so that r + s = n, and e is the exponent of the prime p in C(n, r):
// by Kummer's theorem the number of carries when r and s are added in base p. The rest of
// C(n, r), its unit part, is the quotient of the p-free parts of n!, r! and s!.

namespace lodra {

namespace {

// ---- Powers of two, from the bits alone.
// The carries of r + s are the bits of n ^ r ^ s (bit i is the carry into bit i), so e is its
// bit count. x! / 2^v is the product over j >= 0 of (floor(x / 2^j))!_2, the product of the
// odd numbers up to it. Mod 8 that factor depends on bits j .. j + 2 of x only (the odd
// numbers below 8 multiply to 1); mod 4 on bits j, j + 1, up to a sign
// (-1)^floor(x / 2^(j+2)) whose exponents add up to the carries past bit 1, none where e = 0,
// the only case whose unit part counts. Parities are used rather than bit counts: the
// baseline x86-64 has no bit-count instruction, and parities are a few shifts and xors.

// min(e, 3): set bits cleared one by one, without branches.
int CarriesUpTo3(uint64_t n, uint64_t r, uint64_t s) {
    const uint64_t c0 = n ^ r ^ s;
    const uint64_t c1 = c0 & (c0 - 1);
    const uint64_t c2 = c1 & (c1 - 1);
    return (c0 != 0) + (c1 != 0) + (c2 != 0);
}

int Parity(uint64_t w) {
    return __builtin_parityll(w);
}

// The unit part mod 4 as a power of 3: (k mod 4)!_2 is 3 where bits j and j + 1 are set.
uint64_t OddWord4(uint64_t x) {
    return x & (x >> 1);
}

// The unit part mod 8 as 3^a 5^b. (k mod 8)!_2 for k mod 8 = 0 .. 7 is 1, 1, 1, 3, 3, 7, 7,
// 1: a = b2 ^ (b1 & b0) and b = b2 & (b1 ^ b0) of the window's bits b2 b1 b0, so a and b are
// the parities of these words. Every unit mod 8 is its own inverse: quotients are products,
// and exponents add by xor.
uint64_t OddWord8A(uint64_t x) {
    return (x >> 2) ^ (x & (x >> 1));
}
uint64_t OddWord8B(uint64_t x) {
    return (x >> 2) & (x ^ (x >> 1));
}

int Mod2(uint64_t r, uint64_t s) {
    return (r & s) == 0;
}

// Inlined into the runs, so that the words of the row's n are worked out once a run.
[[gnu::always_inline]] inline int Mod4(uint64_t n, uint64_t r, uint64_t s) {
    constexpr int kByCarries[4] = {0, 2, 0, 0};  // 2^e times a unit, mod 4, for e >= 1
    const int e = CarriesUpTo3(n, r, s);
    if (e != 0) return kByCarries[e];
    return Parity(OddWord4(n) ^ OddWord4(r) ^ OddWord4(s)) != 0 ? 3 : 1;
}

[[gnu::always_inline]] inline int Mod8(uint64_t n, uint64_t r, uint64_t s) {
    const int e = CarriesUpTo3(n, r, s);
    const int a = Parity(OddWord8A(n) ^ OddWord8A(r) ^ OddWord8A(s));
    const int b = Parity(OddWord8B(n) ^ OddWord8B(r) ^ OddWord8B(s));
    // 3^a 5^b mod 8 = 1 + 2a + 4b.
    return ((1 | a << 1 | b << 2) << e) & 7;
}

// ---- Odd primes: a profile of x's base-p digits that adds over blocks of digits, three
// fields of 10 bits in one word:
//   S, the digit sum: e = (S(r) + S(s) - S(n)) / (p - 1) (Legendre);
//   L, the sum over the digits d of log_g (d! mod p), g a primitive root, mod p - 1: by
//      Anton's congruence x! / p^v == (-1)^v prod d! (mod p), the unit part mod p is
//      (-1)^e g^(L(n) - L(r) - L(s));
//   G (p = 3 only), the sum over j of log_2 ((floor(x / 3^j) mod 9)!_3 mod 9), mod 6, the
//      product of the numbers prime to 3: x! / 3^v is the product over j of
//      (floor(x / 3^j))!_3, and (k)!_3 == (-1)^floor(k / 9) (k mod 9)!_3 (mod 9), signs whose
//      exponents add up to the carries past digit 1, none where e = 0 (Granville).
// A table holds the profile of every block of K digits; for G it is indexed by one digit
// more, the next block's lowest, which the block's top window reads. Then
//   profile(x) = table[x mod span] + profile(floor(x / step)).
constexpr int kFieldBits = 10;
constexpr uint32_t kFieldMask = (1u << kFieldBits) - 1;
// Added to every field of profile(n) - profile(r) - profile(s) so that no field goes below
// zero: fields of a profile stay below 240 for x < 2^62 (checked below), so the difference's
// lie in 0 .. 720. A multiple of 2, 4 and 6, it leaves the exponents mod p - 1 unchanged.
constexpr uint32_t kFieldBias = 480;
constexpr uint32_t kBias = kFieldBias | kFieldBias << kFieldBits | kFieldBias << 2 * kFieldBits;

constexpr uint32_t S(uint32_t d) {
    return d & kFieldMask;
}
constexpr uint32_t L(uint32_t d) {
    return d >> kFieldBits & kFieldMask;
}
constexpr uint32_t G(uint32_t d) {
    return d >> 2 * kFieldBits & kFieldMask;
}

constexpr uint32_t Power(uint32_t base, int exp) {
    uint32_t v = 1;
    while (exp-- > 0) v *= base;
    return v;
}

// The product of the numbers 1 .. k not divisible by skip (0: all of them), mod m.
constexpr int FactorialMod(int k, int skip, int m) {
    int v = 1 % m;
    for (int i = 2; i <= k; ++i)
        if (skip == 0 || i % skip != 0) v = v * i % m;
    return v;
}

// The order of g among the units mod m.
constexpr int Order(int g, int m) {
    int order = 1;
    for (int v = g % m; v != 1; v = v * g % m) ++order;
    return order;
}

constexpr int PrimitiveRoot(int p) {
    int g = 2;
    while (Order(g, p) != p - 1) ++g;
    return g;
}

// log_g v among the units mod m.
constexpr int Log(int g, int v, int m) {
    int j = 0;
    for (int x = 1; x != v % m; x = x * g % m) ++j;
    return j;
}

template <int P, int K>
struct OddPrime {
    static constexpr int kWindow = P == 3 ? 1 : 0;  // digits read past the block, for G
    static constexpr uint32_t kStep = Power(P, K);
    static constexpr uint32_t kSpan = Power(P, K + kWindow);
    static constexpr int kRoot = PrimitiveRoot(P);
    static constexpr auto kTable = [] {
        std::array<uint32_t, kSpan> t{};
        for (uint32_t w = 0; w < kSpan; ++w) {
            int digit[K + 1] = {};
            for (int j = 0, x = static_cast<int>(w); j < K + kWindow; ++j, x /= P) digit[j] = x % P;
            int s = 0, l = 0, g = 0;
            for (int j = 0; j < K; ++j) {
                s += digit[j];
                l += Log(kRoot, FactorialMod(digit[j], 0, P), P);
                if (kWindow != 0)
                    g += Log(2, FactorialMod(digit[j] + P * digit[j + 1], P, P * P), P * P);
            }
            t[w] = static_cast<uint32_t>(s | l % (P - 1) << kFieldBits | g % 6 << 2 * kFieldBits);
        }
        return t;
    }();
    // g^j mod p.
    static constexpr auto kPower = [] {
        std::array<uint8_t, P - 1> t{};
        for (int j = 0, v = 1; j < P - 1; ++j, v = v * kRoot % P) t[j] = static_cast<uint8_t>(v);
        return t;
    }();

    static uint32_t ProfileOf(uint64_t x) {
        uint32_t sum = 0;
        do {
            sum += kTable[x % kSpan];
            x /= kStep;
        } while (x != 0);
        return sum;
    }

    // profile(n) - profile(r) - profile(s) + kBias, the three walked together (r, s <= n).
    // The word may wrap on the way; its end is exact, every field being in range there.
    static uint32_t Difference(uint64_t n, uint64_t r, uint64_t s) {
        uint32_t d = kBias;
        do {
            d += kTable[n % kSpan] - kTable[r % kSpan] - kTable[s % kSpan];
            n /= kStep;
            r /= kStep;
            s /= kStep;
        } while (n != 0);
        return d;
    }

    // C(n, r) mod p from the difference: 0 where p divides it, else g^(L(n) - L(r) - L(s)).
    static int Residue(uint32_t d) { return S(d) == kFieldBias ? kPower[L(d) % (P - 1)] : 0; }

    // The largest field of a profile of x < 2^62: a block's largest times the blocks.
    static constexpr uint32_t LargestField() {
        int blocks = 0;
        for (uint64_t x = kLastRow; x != 0; x /= kStep) ++blocks;
        uint32_t largest = 0;
        for (uint32_t v : kTable) largest = std::max({largest, S(v), L(v), G(v)});
        return largest * static_cast<uint32_t>(blocks);
    }
};

// Block sizes: tables of 2,187, 3,125 and 2,401 words, and 7, 6 and 6 blocks for n < 2^62.
using Three = OddPrime<3, 6>;
using Five = OddPrime<5, 5>;
using Seven = OddPrime<7, 4>;
template <class Prime>
constexpr bool kFieldsFit =
    2 * Prime::LargestField() <= kFieldBias&& kFieldBias + Prime::LargestField() <= kFieldMask;
static_assert(kFieldsFit<Three> && kFieldsFit<Five> && kFieldsFit<Seven>);

// C(n, r) mod 9 from the difference of the base-3 profiles.
int Mod9(uint32_t d) {
    const uint32_t twiceE = kFieldBias - S(d);
    if (twiceE >= 4) return 0;
    // e = 1: 3 times the unit part mod 3, (-1)^(1 + L(n) - L(r) - L(s)) as g = 2 == -1.
    if (twiceE == 2) return (L(d) & 1) != 0 ? 3 : 6;
    constexpr int kPowerOf2[6] = {1, 2, 4, 8, 7, 5};
    return kPowerOf2[G(d) % 6];
}

// The residue mod 2p from those mod 2 (index 0 .. 1) and mod p (index 0 .. p - 1).
constexpr auto kFromTwoAndThree = [] {
    std::array<std::array<uint8_t, 3>, 2> t{};
    for (int x = 0; x < 6; ++x) t[x % 2][x % 3] = static_cast<uint8_t>(x);
    return t;
}();
constexpr auto kFromTwoAndFive = [] {
    std::array<std::array<uint8_t, 5>, 2> t{};
    for (int x = 0; x < 10; ++x) t[x % 2][x % 5] = static_cast<uint8_t>(x);
    return t;
}();

// ---- Runs of one row. For the odd primes, r and s each split into a block position and a
// quotient q = floor(x / step); the profiles of the quotients change once a block, so a cell
// costs two table reads: the block position of r rises while that of s falls.
template <class Prime, class Finish>
void OddRun(uint64_t n, uint64_t r, std::span<uint8_t> out, Finish finish) {
    constexpr uint32_t kStep = Prime::kStep;
    const uint32_t bn = Prime::ProfileOf(n) + kBias;
    uint64_t s = n - r;
    uint64_t qr = r / kStep;
    uint64_t qs = s / kStep;
    uint32_t lr = static_cast<uint32_t>(r % kStep);
    uint32_t ls = static_cast<uint32_t>(s % kStep);
    uint8_t* dst = out.data();
    size_t left = out.size();
    while (left > 0) {
        // The next block digit selects the table's part that the block's top window reads.
        const uint32_t* tr = &Prime::kTable[qr % (Prime::kSpan / kStep) * kStep];
        const uint32_t* ts = &Prime::kTable[qs % (Prime::kSpan / kStep) * kStep];
        const uint32_t base = bn - Prime::ProfileOf(qr) - Prime::ProfileOf(qs);
        const size_t len = std::min({left, size_t{kStep - lr}, size_t{ls} + 1});
        for (size_t i = 0; i < len; ++i)
            dst[i] = static_cast<uint8_t>(finish(base - tr[lr + i] - ts[ls - i], r + i, s - i));
        dst += len;
        left -= len;
        r += len;
        s -= len;
        lr += static_cast<uint32_t>(len);
        if (lr == kStep) {
            lr = 0;
            ++qr;
        }
        if (len == size_t{ls} + 1) {
            // Below s = 0 only once the run is done.
            ls = kStep - 1;
            --qs;
        } else {
            ls -= static_cast<uint32_t>(len);
        }
    }
}

template <class Cell>
void BitRun(uint64_t n, uint64_t r, std::span<uint8_t> out, Cell cell) {
    for (uint8_t& v : out) {
        v = static_cast<uint8_t>(cell(n, r, n - r));
        ++r;
    }
}

}  // namespace

int ResidueOf(uint64_t n, uint64_t r, int m) {
    assert(n <= kLastRow && m >= 2 && m <= 10);
    if (r > n) return 0;
    const uint64_t s = n - r;
    switch (m) {
        case 2:
            return Mod2(r, s);
        case 4:
            return Mod4(n, r, s);
        case 8:
            return Mod8(n, r, s);
        case 3:
            return Three::Residue(Three::Difference(n, r, s));
        case 5:
            return Five::Residue(Five::Difference(n, r, s));
        case 7:
            return Seven::Residue(Seven::Difference(n, r, s));
        case 9:
            return Mod9(Three::Difference(n, r, s));
        case 6:
            return kFromTwoAndThree[Mod2(r, s)][Three::Residue(Three::Difference(n, r, s))];
        case 10:
            return kFromTwoAndFive[Mod2(r, s)][Five::Residue(Five::Difference(n, r, s))];
        default:
            return 0;
    }
}

void ResiduesOfRun(uint64_t n, uint64_t r0, int m, std::span<uint8_t> out) {
    assert(n <= kLastRow && m >= 2 && m <= 10);
    const size_t inRow =
        r0 > n ? 0 : static_cast<size_t>(std::min<uint64_t>(out.size(), n - r0 + 1));
    std::fill(out.begin() + inRow, out.end(), uint8_t{0});
    const std::span<uint8_t> cells = out.first(inRow);
    if (cells.empty()) return;
    switch (m) {
        case 2:
            return BitRun(n, r0, cells,
                          [](uint64_t, uint64_t r, uint64_t s) { return Mod2(r, s); });
        case 4:
            return BitRun(n, r0, cells, [](auto... x) { return Mod4(x...); });
        case 8:
            return BitRun(n, r0, cells, [](auto... x) { return Mod8(x...); });
        case 3:
            return OddRun<Three>(n, r0, cells,
                                 [](uint32_t d, uint64_t, uint64_t) { return Three::Residue(d); });
        case 5:
            return OddRun<Five>(n, r0, cells,
                                [](uint32_t d, uint64_t, uint64_t) { return Five::Residue(d); });
        case 7:
            return OddRun<Seven>(n, r0, cells,
                                 [](uint32_t d, uint64_t, uint64_t) { return Seven::Residue(d); });
        case 9:
            return OddRun<Three>(n, r0, cells,
                                 [](uint32_t d, uint64_t, uint64_t) { return Mod9(d); });
        case 6:
            return OddRun<Three>(n, r0, cells, [](uint32_t d, uint64_t r, uint64_t s) {
                return kFromTwoAndThree[Mod2(r, s)][Three::Residue(d)];
            });
        case 10:
            return OddRun<Five>(n, r0, cells, [](uint32_t d, uint64_t r, uint64_t s) {
                return kFromTwoAndFive[Mod2(r, s)][Five::Residue(d)];
            });
        default:
            return;
    }
}

}  // namespace lodra
