#include "model/binomial_digits.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <vector>

// Up to kExactDigitsRow, log10 C(n, r) is the sum of e_p log10 p over the primes p <= n, e_p
// the exponent of p in C(n, r) (Legendre). The logarithms are fixed-point integers, so the
// sum is exact but for their own rounding, which bounds its error; where an integer lies
// within that bound, big integers decide. Beyond, Stirling's series in long double.

namespace lodra {

namespace {

using u128 = unsigned __int128;

// log10 p in units of 2^-60: below 8 for p <= 10^6, so a word holds it.
constexpr int kLogPoint = 60;
// Each logarithm's error in those units: half a unit from the rounding to fixed point, and
// half a unit for each unit in the last place that the long double log10 is off (2^-61 in
// [4, 8)). glibc keeps that to a few; this allows 1,024.
constexpr uint64_t kLogError = 1 + 1024 / 2;
// Below this many factors of (s + 1) ... (s + k) / k!, the estimate sums their logarithms.
constexpr uint64_t kLogTermsSummed = 64;

struct PrimeTable {
    std::vector<uint32_t> primes;  // 2 .. kExactDigitsRow
    std::vector<uint64_t> logs;    // log10 p, fixed point
};

const PrimeTable& Primes() {
    static const PrimeTable table = [] {
        PrimeTable t;
        std::vector<bool> composite(kExactDigitsRow + 1);
        for (uint32_t p = 2; p <= kExactDigitsRow; ++p) {
            if (composite[p]) continue;
            t.primes.push_back(p);
            t.logs.push_back(static_cast<uint64_t>(
                std::llround(std::log10(static_cast<long double>(p)) * (1ull << kLogPoint))));
            for (uint64_t q = uint64_t{p} * p; q <= kExactDigitsRow; q += p) composite[q] = true;
        }
        return t;
    }();
    return table;
}

// fn(index of p in the table, e_p) for every prime p dividing C(n, k), k <= n <= 10^6.
template <class Fn>
void ForEachPrimeFactor(uint32_t n, uint32_t k, Fn fn) {
    const uint32_t s = n - k;
    const std::vector<uint32_t>& primes = Primes().primes;
    for (size_t i = 0; i < primes.size() && primes[i] <= n; ++i) {
        const uint32_t p = primes[i];
        uint32_t e = 0;
        // The carries of k + s in base p, one term per digit.
        for (uint64_t q = p; q <= n; q *= p) {
            const auto d = static_cast<uint32_t>(q);
            e += n / d - k / d - s / d;
        }
        if (e != 0) fn(i, e);
    }
}

// ---- Big integers: little-endian words, no leading zero word.
using Limbs = std::vector<uint64_t>;

Limbs Multiply(const Limbs& a, const Limbs& b) {
    Limbs out(a.size() + b.size(), 0);
    for (size_t i = 0; i < a.size(); ++i) {
        uint64_t carry = 0;
        // a[i] b[j] + out + carry < 2^128 for words below 2^64.
        for (size_t j = 0; j < b.size(); ++j) {
            const u128 t = static_cast<u128>(a[i]) * b[j] + out[i + j] + carry;
            out[i + j] = static_cast<uint64_t>(t);
            carry = static_cast<uint64_t>(t >> 64);
        }
        out[i + b.size()] = carry;
    }
    while (!out.empty() && out.back() == 0) out.pop_back();
    return out;
}

// The product of words, by a tree of pairs so that the big multiplications are few.
Limbs Product(const std::vector<uint64_t>& words) {
    std::vector<Limbs> level;
    for (uint64_t w : words) level.push_back(Limbs{w});
    if (level.empty()) return Limbs{1};
    while (level.size() > 1) {
        std::vector<Limbs> next;
        for (size_t i = 0; i + 1 < level.size(); i += 2)
            next.push_back(Multiply(level[i], level[i + 1]));
        if (level.size() % 2 != 0) next.push_back(std::move(level.back()));
        level = std::move(next);
    }
    return level.front();
}

// Collects factors into words, as many to a word as fit.
class Factors {
  public:
    void Add(uint64_t f, uint64_t times) {
        for (; times > 0; --times) {
            uint64_t next;
            if (__builtin_mul_overflow(word_, f, &next)) {
                words_.push_back(word_);
                next = f;
            }
            word_ = next;
        }
    }
    Limbs Product() {
        words_.push_back(word_);
        word_ = 1;
        return lodra::Product(words_);
    }

  private:
    std::vector<uint64_t> words_;
    uint64_t word_ = 1;
};

bool Below(const Limbs& a, const Limbs& b) {
    if (a.size() != b.size()) return a.size() < b.size();
    return std::lexicographical_compare(a.rbegin(), a.rend(), b.rbegin(), b.rend());
}

// log10 C(n, k) for 1 <= k <= n / 2. Summed factor by factor for small k; otherwise
// Stirling's series for ln x! to its x^-5 term (its remainder is below 1 / (1680 x^7)), with
// n ln n - k ln k - s ln s written as k ln(n / k) + s ln(1 + k / s) so that nothing cancels.
long double Log10Estimate(uint64_t n, uint64_t k) {
    const long double s = static_cast<long double>(n - k);
    if (k < kLogTermsSummed) {
        long double sum = 0;
        for (uint64_t i = 1; i <= k; ++i) sum += std::log10((s + i) / i);
        return sum;
    }
    const long double nn = n;
    const long double kk = k;
    const long double pi = 3.141592653589793238462643383279502884L;
    const auto series = [](long double x) {
        const long double y = 1 / (x * x);
        return (1 / 12.0L - y * (1 / 360.0L - y / 1260)) / x;
    };
    const long double ln = kk * std::log(nn / kk) + s * std::log1p(kk / s) +
                           std::log(nn / (2 * pi * kk * s)) / 2 + series(nn) - series(kk) -
                           series(s);
    return ln / std::log(10.0L);
}

}  // namespace

bool BinomialBelowPowerOfTen(uint64_t n, uint64_t r, uint64_t k) {
    assert(r <= n && n <= kExactDigitsRow);
    // C(n, r) = x 2^e2 5^e5 against 10^k = 2^k 5^k, each power of 2 and 5 on one side only.
    Factors value;
    Factors power;
    uint64_t e2 = 0;
    uint64_t e5 = 0;
    const std::vector<uint32_t>& primes = Primes().primes;
    ForEachPrimeFactor(static_cast<uint32_t>(n), static_cast<uint32_t>(std::min(r, n - r)),
                       [&](size_t i, uint32_t e) {
                           if (primes[i] == 2)
                               e2 = e;
                           else if (primes[i] == 5)
                               e5 = e;
                           else
                               value.Add(primes[i], e);
                       });
    (e2 > k ? value : power).Add(2, e2 > k ? e2 - k : k - e2);
    (e5 > k ? value : power).Add(5, e5 > k ? e5 - k : k - e5);
    return Below(value.Product(), power.Product());
}

DecimalDigitCount DecimalDigits(uint64_t n, uint64_t r) {
    if (r > n) return {1, true};
    const uint64_t k = std::min(r, n - r);
    if (k == 0) return {1, true};
    if (n > kExactDigitsRow)
        return {static_cast<uint64_t>(std::floor(Log10Estimate(n, k))) + 1, false};

    const std::vector<uint64_t>& logs = Primes().logs;
    u128 sum = 0;
    uint64_t factors = 0;
    ForEachPrimeFactor(static_cast<uint32_t>(n), static_cast<uint32_t>(k),
                       [&](size_t i, uint32_t e) {
                           sum += static_cast<u128>(logs[i]) * e;
                           factors += e;
                       });
    // log10 C(n, k) lies within error of sum, and the error is far below one.
    const u128 error = static_cast<u128>(factors) * kLogError;
    const auto low = static_cast<uint64_t>((sum > error ? sum - error : 0) >> kLogPoint);
    const auto high = static_cast<uint64_t>((sum + error) >> kLogPoint);
    if (low == high) return {low + 1, true};
    // high is the one integer within the error of the sum.
    return {BinomialBelowPowerOfTen(n, k, high) ? high : high + 1, true};
}

}  // namespace lodra
