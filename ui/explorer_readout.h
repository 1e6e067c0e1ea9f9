#pragma once
// The explorer's status bar texts for a cell: the window's two readout texts, with the
// number of decimal digits where the value does not fit 64 bits.
#include <QString>

#include "ui/explorer_view.h"

namespace lodra {

struct ReadoutTexts {
    QString cell;   // the first panel, " ( n , r ) = ( 5 , 2 )"
    QString value;  // the second, " nCr=10 , nCr ≡ 2 (mod 4)"
};

ReadoutTexts ExplorerReadout(ExplorerCell cell, int modulus);

}  // namespace lodra
