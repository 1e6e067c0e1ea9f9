/*
 * Formats a cell's value in full when it fits 64 bits, else as its count of digits, and appends
 * the residue for the modulus to either.
 */
#include "ui/explorer_readout.h"

#include "model/binomial_digits.h"
#include "model/residue.h"
#include "render/explorer_binomial.h"
#include "ui/explorer_texts.h"

namespace lodra {

namespace {

// " nCr=(301027 digits) ", and "(≈301027 digits)" where the count is an estimate.
const char* const kDigits = QT_TRANSLATE_NOOP("Explorer", " nCr=(%1%2桁) ");
const char* const kApproximately = "≈";

}  // namespace

ReadoutTexts ExplorerReadout(ExplorerCell cell, int modulus) {
    ReadoutTexts t;
    t.cell = QString(" ( n , r ) = ( %1 , %2 )").arg(cell.n).arg(cell.r);
    // Negative means that the value does not fit; a binomial with 0 <= r <= n is at least 1, so no
    // real value is mistaken for it.
    const int64_t v = BinomialIfFits(cell.n, cell.r);
    QString value;
    if (v >= 0) {
        value = QString(" nCr=%1 ").arg(v);
    } else {
        const DecimalDigitCount d = DecimalDigits(cell.n, cell.r);
        value = ExplorerText(kDigits)
                    .arg(d.exact ? QString() : QString::fromUtf8(kApproximately))
                    .arg(d.digits);
    }
    t.value = value + QString::fromUtf8(", nCr ≡ %1 (mod %2)")
                          .arg(ResidueOf(cell.n, cell.r, modulus))
                          .arg(modulus);
    return t;
}

}  // namespace lodra
