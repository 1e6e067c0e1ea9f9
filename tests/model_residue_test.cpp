// Residues and digit counts of cells far beyond the tables: against the program's tables,
// exact big integers (GMP), and near row 2^62 a second method of the test's own.
#include <gmp.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <random>
#include <set>
#include <vector>

#include "model/binomial_digits.h"
#include "model/residue.h"
#include "model/triangle.h"

namespace {

using lodra::DecimalDigits;
using lodra::kExactDigitsRow;
using lodra::kLastRow;
using lodra::ResidueOf;
using lodra::ResiduesOfRun;

constexpr int kModuli[] = {2, 3, 4, 5, 6, 7, 8, 9, 10};
constexpr uint64_t kGmpRows = 20'000;

class Mpz {
  public:
    Mpz() { mpz_init(v_); }
    ~Mpz() { mpz_clear(v_); }
    Mpz(const Mpz&) = delete;
    Mpz& operator=(const Mpz&) = delete;
    mpz_ptr get() { return v_; }

  private:
    mpz_t v_;
};

struct Binomial {
    Binomial(uint64_t n, uint64_t r) { mpz_bin_uiui(value.get(), n, r); }
    int Mod(int m) {
        return static_cast<int>(mpz_fdiv_ui(value.get(), static_cast<unsigned long>(m)));
    }
    // mpz_sizeinbase may count one digit too many; the power of ten below settles it.
    uint64_t Digits() {
        if (mpz_sgn(value.get()) == 0) return 1;
        const size_t d = mpz_sizeinbase(value.get(), 10);
        Mpz power;
        mpz_ui_pow_ui(power.get(), 10, d - 1);
        return mpz_cmp(value.get(), power.get()) < 0 ? d - 1 : d;
    }
    Mpz value;
};

// ---- The second method: n! with its factors p taken out, mod p^q, by the recursion on
// floor(n / p), and Kummer's count of borrows for the power of p.

uint64_t PowMod(uint64_t base, uint64_t exp, uint64_t m) {
    uint64_t v = 1 % m;
    for (base %= m; exp != 0; exp >>= 1, base = base * base % m)
        if (exp & 1) v = v * base % m;
    return v;
}

// The numbers up to x prime to p repeat their product mod p^q every p^q; the multiples of p
// are p times the numbers up to floor(x / p).
uint64_t FreeFactorial(uint64_t x, uint64_t p, uint64_t pq) {
    if (x == 0) return 1;
    uint64_t period = 1;
    uint64_t tail = 1;
    for (uint64_t i = 1; i < pq; ++i) {
        if (i % p == 0) continue;
        period = period * i % pq;
        if (i <= x % pq) tail = tail * i % pq;
    }
    return PowMod(period, x / pq, pq) * tail % pq * FreeFactorial(x / p, p, pq) % pq;
}

int Borrows(uint64_t n, uint64_t r, uint64_t p) {
    int borrows = 0;
    bool borrow = false;
    for (; n != 0; n /= p, r /= p) {
        borrow = r % p + borrow > n % p;
        borrows += borrow;
    }
    return borrows;
}

uint64_t Inverse(uint64_t a, uint64_t m) {
    for (uint64_t x = 1; x < m; ++x)
        if (a * x % m == 1) return x;
    ADD_FAILURE() << a << " has no inverse mod " << m;
    return 0;
}

int PrimePowerResidue(uint64_t n, uint64_t r, uint64_t p, int q) {
    const uint64_t pq = PowMod(p, q, ~uint64_t{0});
    const int e = Borrows(n, r, p);
    if (e >= q) return 0;
    const uint64_t unit = FreeFactorial(n, p, pq) * Inverse(FreeFactorial(r, p, pq), pq) % pq *
                          Inverse(FreeFactorial(n - r, p, pq), pq) % pq;
    return static_cast<int>(PowMod(p, e, pq) * unit % pq);
}

int SecondMethodResidue(uint64_t n, uint64_t r, int m) {
    struct Factor {
        uint64_t p;
        int q;
    };
    std::vector<Factor> factors;
    int rest = m;
    for (uint64_t p = 2; rest > 1; ++p) {
        int q = 0;
        for (; rest % p == 0; rest /= static_cast<int>(p)) ++q;
        if (q > 0) factors.push_back({p, q});
    }
    // Chinese remainders by search: the residue that agrees with every prime power's.
    for (int x = 0; x < m; ++x) {
        bool agrees = true;
        for (const Factor& f : factors) {
            const int pq = static_cast<int>(PowMod(f.p, f.q, ~uint64_t{0}));
            agrees = agrees && x % pq == PrimePowerResidue(n, r, f.p, f.q);
        }
        if (agrees) return x;
    }
    ADD_FAILURE() << "no residue mod " << m;
    return -1;
}

// A position in row n whose base-p digits mostly stay at or below n's, so that C(n, r) has
// few factors p and its residues are not nearly all 0 (as they are for most cells there).
uint64_t FewCarriesPosition(uint64_t n, uint64_t p, std::mt19937_64& rng) {
    for (;;) {
        uint64_t r = 0;
        uint64_t place = 1;
        for (uint64_t x = n; x != 0; x /= p, place *= p) {
            const uint64_t d = x % p;
            r += (rng() % 8 == 0 ? rng() % p : rng() % (d + 1)) * place;
        }
        if (r <= n) return r;
    }
}

// The prime whose carries decide most cells mod m; for 6 and 10 the odd one.
uint64_t LargestPrimeFactor(int m) {
    uint64_t p = 2;
    for (int rest = m; rest > 1; ++p)
        while (rest % p == 0) {
            rest /= static_cast<int>(p);
            if (rest == 1) return p;
        }
    return p;
}

// ---- Residues

TEST(ResidueTest, MatchesTheTablesOf512Rows) {
    auto state = std::make_unique<lodra::LodraState>();
    state->LineNo = lodra::kMaxLines;
    std::vector<uint8_t> run(lodra::kMaxLines + 2);
    for (int m : kModuli) {
        state->ModeNo = m;
        state->BuildTriangle();
        for (int n = 0; n < lodra::kMaxLines; ++n) {
            // The run goes two cells past the row's end, which are 0.
            ResiduesOfRun(n, 0, m, std::span(run).first(n + 3));
            for (int r = 0; r <= n + 2; ++r) {
                const int want = r <= n ? state->lodranum[n][r] : 0;
                ASSERT_EQ(ResidueOf(n, r, m), want) << "m=" << m << " n=" << n << " r=" << r;
                ASSERT_EQ(run[r], want) << "run: m=" << m << " n=" << n << " r=" << r;
            }
        }
    }
}

TEST(ResidueTest, MatchesGmpUpToRow20000) {
    std::mt19937_64 rng(36);
    for (int i = 0; i < 3000; ++i) {
        // Rows near the limit a third of the time; positions near the ends a third.
        const uint64_t n = i % 3 == 0 ? kGmpRows - rng() % 100 : rng() % (kGmpRows + 1);
        uint64_t r = rng() % (n + 1);
        if (i % 3 == 1) r = rng() % 2 == 0 ? r % 8 : n - r % 8;
        Binomial c(n, r);
        for (int m : kModuli)
            ASSERT_EQ(ResidueOf(n, r, m), c.Mod(m)) << "m=" << m << " n=" << n << " r=" << r;
    }
}

TEST(ResidueTest, MatchesASecondMethodNearTheLastRow) {
    std::mt19937_64 rng(62);
    for (int m : kModuli) {
        const uint64_t p = LargestPrimeFactor(m);
        std::set<int> seen;
        for (int i = 0; i < 3000; ++i) {
            uint64_t n = i == 0 ? kLastRow : kLastRow - (rng() >> 24);
            uint64_t r;
            if (p != 2 && m % 2 == 0 && i % 2 == 0) {
                // Odd values as well, for 6 and 10: n with few zero bits, r with none there.
                n = kLastRow ^ (rng() & rng() & rng() & 0xffffff);
                do r = FewCarriesPosition(n, p, rng);
                while ((r & ~n) != 0);
            } else {
                r = FewCarriesPosition(n, p, rng);
            }
            const int want = SecondMethodResidue(n, r, m);
            seen.insert(want);
            ASSERT_EQ(ResidueOf(n, r, m), want) << "m=" << m << " n=" << n << " r=" << r;
        }
        // Every residue came up, so the cells tried the unit parts and not just the zeros.
        EXPECT_EQ(seen.size(), static_cast<size_t>(m)) << "m=" << m;
    }
}

TEST(ResidueTest, RunsMatchSingleCells) {
    // Runs across the blocks of 3^6, 5^5 and 7^4 digits and the ends of rows.
    struct Case {
        uint64_t n, r0;
        size_t count;
    };
    const Case cases[] = {
        {0, 0, 3},
        {1, 0, 1},
        {5, 7, 4},  // wholly past the row's end
        {5, 3, 0},
        {100'000, 0, 5000},
        {100'000, 97'000, 4000},  // runs off the end
        {729 * 3 + 5, 700, 800},
        {3125 * 7 + 2, 3100, 3200},
        {2401 * 11 + 2400, 2390, 2500},
        {kLastRow, 0, 7000},
        {kLastRow, kLastRow / 2 - 3000, 7000},
        {kLastRow, kLastRow - 6000, 7000},
        {kLastRow - 12345, (uint64_t{1} << 61) + 729 * 5 - 10, 4000},
        {(uint64_t{1} << 62) - (uint64_t{1} << 40), 3'000'000'000'000, 8000},
    };
    std::vector<uint8_t> out;
    for (const Case& c : cases) {
        for (int m : kModuli) {
            out.assign(c.count, 0xff);
            ResiduesOfRun(c.n, c.r0, m, out);
            for (size_t i = 0; i < c.count; ++i)
                ASSERT_EQ(out[i], ResidueOf(c.n, c.r0 + i, m))
                    << "m=" << m << " n=" << c.n << " r0=" << c.r0 << " i=" << i;
        }
    }
}

TEST(ResidueTest, ZeroPastTheRowsEnd) {
    const uint64_t positions[][2] = {{0, 1},
                                     {7, 8},
                                     {kLastRow, kLastRow + 1},
                                     {kLastRow, std::numeric_limits<uint64_t>::max()}};
    for (int m : kModuli)
        for (const auto& [n, r] : positions)
            EXPECT_EQ(ResidueOf(n, r, m), 0) << "m=" << m << " n=" << n << " r=" << r;
}

// ---- Digit counts

TEST(DigitsTest, MatchGmpUpToRow20000) {
    std::mt19937_64 rng(10);
    for (int i = 0; i < 2000; ++i) {
        const uint64_t n = rng() % (kGmpRows + 1);
        const uint64_t r = i % 4 == 0 ? rng() % std::min<uint64_t>(n + 1, 40) : rng() % (n + 1);
        const auto got = DecimalDigits(n, r);
        EXPECT_TRUE(got.exact) << "n=" << n << " r=" << r;
        ASSERT_EQ(got.digits, Binomial(n, r).Digits()) << "n=" << n << " r=" << r;
    }
}

TEST(DigitsTest, MatchGmpOnLargeRows) {
    const uint64_t cells[][2] = {
        {1'000'000, 500'000},
        {1'000'000, 333'333},
        {999'999, 499'999},
        {999'999, 500'000},
        {654'321, 12'345},
        {1'000'000, 2},
        {1'000'000, 999'990},
        // Powers of ten themselves, where the sum of logarithms is too near an integer to say.
        {10, 1},
        {1000, 999},
        {100'000, 1},
        {1'000'000, 1},
        {1'000'000, 999'999},
    };
    for (const auto& [n, r] : cells) {
        const auto got = DecimalDigits(n, r);
        EXPECT_TRUE(got.exact) << "n=" << n << " r=" << r;
        EXPECT_EQ(got.digits, Binomial(n, r).Digits()) << "n=" << n << " r=" << r;
    }
}

TEST(DigitsTest, EdgeCells) {
    struct Case {
        uint64_t n, r, digits;
        bool exact;
    };
    const uint64_t last = kLastRow;
    // C(last, 2) = last (last - 1) / 2, exact in 128 bits.
    const unsigned __int128 pair = static_cast<unsigned __int128>(last) * (last - 1) / 2;
    uint64_t pairDigits = 0;
    for (unsigned __int128 v = pair; v != 0; v /= 10) ++pairDigits;
    const Case cases[] = {
        {0, 0, 1, true},
        {0, 1, 1, true},
        {7, 0, 1, true},
        {7, 7, 1, true},
        {7, 8, 1, true},
        {last, 0, 1, true},
        {last, last, 1, true},
        {last, last + 1, 1, true},
        {last, std::numeric_limits<uint64_t>::max(), 1, true},
        {last, 1, 19, false},
        {last, last - 1, 19, false},
        {last, 2, pairDigits, false},
    };
    for (const Case& c : cases) {
        const auto got = DecimalDigits(c.n, c.r);
        EXPECT_EQ(got.digits, c.digits) << "n=" << c.n << " r=" << c.r;
        EXPECT_EQ(got.exact, c.exact) << "n=" << c.n << " r=" << c.r;
    }
}

TEST(DigitsTest, EstimatesBeyondTheExactRows) {
    // Rows just past the exact ones, against GMP: their logarithms lie far from integers
    // compared with the estimate's error there (below 1e-12), so the counts must agree.
    const uint64_t cells[][2] = {{kExactDigitsRow + 1, 500'000},
                                 {1'500'000, 500'000},
                                 {2'000'000, 1'000'000},
                                 {2'000'000, 100},
                                 {2'000'000, 63},
                                 {2'000'000, 64}};
    for (const auto& [n, r] : cells) {
        const auto got = DecimalDigits(n, r);
        EXPECT_FALSE(got.exact) << "n=" << n << " r=" << r;
        EXPECT_EQ(got.digits, Binomial(n, r).Digits()) << "n=" << n << " r=" << r;
    }

    // The middle of the last row, C(2h + 1, h) with h = 2^61 - 1, from the central binomial's
    // asymptotics: 2h log10 2 - log10(pi h) / 2 + log10((2h + 1) / (h + 1)), the large term
    // exact from 40 digits of log10 2 and the rest, below 10, in long double (the next
    // term, log10(1 - 1 / 8h), is below 1e-19). Its fractional part, 0.34, lies further from an
    // integer than the estimate's error there (0.2), so the counts must agree.
    const uint64_t h = (uint64_t{1} << 61) - 1;
    Mpz large, scale, whole, fraction;
    mpz_set_str(large.get(), "3010299956639811952137388947244930267681", 10);
    mpz_mul_ui(large.get(), large.get(), 2 * h);
    mpz_ui_pow_ui(scale.get(), 10, 40);
    mpz_fdiv_qr(whole.get(), fraction.get(), large.get(), scale.get());
    const long double pi = 3.141592653589793238462643383279502884L;
    const long double rest = mpz_get_d(fraction.get()) / 1e40L - std::log10(pi * h) / 2 +
                             std::log10((2.0L * h + 1) / (h + 1.0L));
    const long double below = std::floor(rest);
    ASSERT_GT(rest - below, 0.3L);
    ASSERT_LT(rest - below, 0.7L);
    const uint64_t want =
        mpz_get_ui(whole.get()) + static_cast<uint64_t>(static_cast<int64_t>(below)) + 1;
    const auto got = DecimalDigits(kLastRow, h + 1);
    EXPECT_FALSE(got.exact);
    EXPECT_EQ(got.digits, want);
}

TEST(DigitsTest, PowerOfTenComparisonMatchesGmp) {
    std::mt19937_64 rng(3);
    for (int i = 0; i < 300; ++i) {
        const uint64_t n = rng() % 3001;
        const uint64_t r = rng() % (n + 1);
        const uint64_t digits = Binomial(n, r).Digits();
        // 10^(digits - 1) <= C(n, r) < 10^digits.
        EXPECT_FALSE(lodra::BinomialBelowPowerOfTen(n, r, digits - 1)) << "n=" << n << " r=" << r;
        EXPECT_TRUE(lodra::BinomialBelowPowerOfTen(n, r, digits)) << "n=" << n << " r=" << r;
        EXPECT_FALSE(lodra::BinomialBelowPowerOfTen(n, r, 0)) << "n=" << n << " r=" << r;
    }
    // Equal to a power of ten is not below it; the middle of the last exact row.
    EXPECT_FALSE(lodra::BinomialBelowPowerOfTen(1000, 1, 3));
    EXPECT_TRUE(lodra::BinomialBelowPowerOfTen(1000, 1, 4));
    EXPECT_FALSE(lodra::BinomialBelowPowerOfTen(kExactDigitsRow, 500'000, 301'026));
    EXPECT_TRUE(lodra::BinomialBelowPowerOfTen(kExactDigitsRow, 500'000, 301'027));
}

}  // namespace
