#pragma once
// C(n, r) for every cell of the largest triangle, worked out apart from the program's
// tables: the values from Pascal's rule in 128 bits, saturating far above 2^63, and the
// residues from the prime factorisation of n! / (r! (n - r)!) rather than from sums.
#include <QString>
#include <cstdint>
#include <limits>
#include <vector>

#include "model/triangle.h"

class Binomials {
  public:
    using u128 = unsigned __int128;
    static constexpr int kRows = lodra::kMaxLines;

    static const Binomials& Get() {
        static const Binomials table;
        return table;
    }

    u128 Value(int n, int r) const { return value_[n * kRows + r]; }
    bool Fits64(int n, int r) const {
        return Value(n, r) <= static_cast<u128>(std::numeric_limits<int64_t>::max());
    }
    // The decimal value, or empty when it does not fit a signed 64-bit integer.
    QString Text(int n, int r) const {
        return Fits64(n, r) ? QString::number(static_cast<qulonglong>(Value(n, r))) : QString();
    }
    // Modulo m of 2 .. 10, all of which divide 2520.
    int Residue(int n, int r, int m) const { return mod2520_[n * kRows + r] % m; }

  private:
    static constexpr u128 kCap = u128{1} << 100;

    Binomials() : value_(kRows * kRows, 0), mod2520_(kRows * kRows, 0) {
        for (int n = 0; n < kRows; ++n) {
            value_[n * kRows] = value_[n * kRows + n] = 1;
            for (int r = 1; r < n; ++r) {
                const u128 sum = Value(n - 1, r - 1) + Value(n - 1, r);
                value_[n * kRows + r] = sum < kCap ? sum : kCap;
            }
        }

        std::vector<int> primes;
        for (int p = 2; p < kRows; ++p) {
            bool prime = true;
            for (int q = 2; q * q <= p; ++q) prime = prime && p % q != 0;
            if (prime) primes.push_back(p);
        }
        // factExp[i][k]: the exponent of primes[i] in k! (Legendre).
        std::vector<std::vector<int>> factExp(primes.size(), std::vector<int>(kRows, 0));
        for (size_t i = 0; i < primes.size(); ++i)
            for (int k = 0; k < kRows; ++k)
                for (int q = primes[i]; q <= k; q *= primes[i]) factExp[i][k] += k / q;
        for (int n = 0; n < kRows; ++n)
            for (int r = 0; r <= n; ++r) {
                int prod = 1;
                for (size_t i = 0; i < primes.size(); ++i) {
                    const int e = factExp[i][n] - factExp[i][r] - factExp[i][n - r];
                    for (int k = 0; k < e; ++k) prod = prod * primes[i] % 2520;
                }
                mod2520_[n * kRows + r] = prod;
            }
    }

    std::vector<u128> value_;
    std::vector<int> mod2520_;
};
