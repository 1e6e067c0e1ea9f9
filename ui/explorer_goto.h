#pragma once
// What the explorer's go-to box takes: a row and a position, "n r".
#include <QString>
#include <optional>

#include "ui/explorer_view.h"

namespace lodra {

// The cell, or what is wrong with the entry, in words for the user.
struct GoToEntry {
    std::optional<ExplorerCell> cell;
    QString error;
};

// Two whole numbers in ASCII digits, apart by blanks or a comma: the row 0 .. 2^62 - 1 and a
// position 0 .. n in it.
GoToEntry ParseGoTo(const QString& text);

}  // namespace lodra
