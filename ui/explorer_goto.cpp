#include "ui/explorer_goto.h"

#include <QRegularExpression>
#include <QStringList>

#include "ui/explorer_texts.h"

namespace lodra {

namespace {

// "Enter the row and the position as two whole numbers, as in "n r"."
const char* const kNotTwoNumbers =
    QT_TRANSLATE_NOOP("Explorer", "段と位置を二つの整数で「n r」のように入力してください");
// "Negative numbers cannot be entered."
const char* const kNegative = QT_TRANSLATE_NOOP("Explorer", "負の数は入力できません");
// "The row lies from 0 to %1."
const char* const kRowRange = QT_TRANSLATE_NOOP("Explorer", "段は 0 から %1 までです");
// "A position in row %1 lies from 0 to %1."
const char* const kPositionRange =
    QT_TRANSLATE_NOOP("Explorer", "段 %1 の位置は 0 から %1 までです");

struct Number {
    bool valid = false, negative = false;
    // The value, or kLastRow + 1 for any larger one.
    uint64_t value = 0;
};

Number Parse(const QString& token) {
    Number out;
    QStringView digits(token);
    if (digits.startsWith(u'+') || digits.startsWith(u'-')) {
        out.negative = digits.startsWith(u'-');
        digits = digits.mid(1);
    }
    if (digits.isEmpty()) return out;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9') return out;
        // Past the last row the exact value no longer matters: it stays one past it.
        const unsigned __int128 next = static_cast<unsigned __int128>(out.value) * 10 +
                                       static_cast<unsigned>(c.unicode() - u'0');
        out.value = next > kLastRow ? kLastRow + 1 : static_cast<uint64_t>(next);
    }
    out.valid = true;
    out.negative = out.negative && out.value != 0;
    return out;
}

}  // namespace

GoToEntry ParseGoTo(const QString& text) {
    static const QRegularExpression separators(QStringLiteral("[\\s,]+"));
    const QStringList tokens = text.trimmed().split(separators, Qt::SkipEmptyParts);
    const Number n = tokens.size() == 2 ? Parse(tokens[0]) : Number{};
    const Number r = tokens.size() == 2 ? Parse(tokens[1]) : Number{};
    if (!n.valid || !r.valid) return {std::nullopt, ExplorerText(kNotTwoNumbers)};
    if (n.negative || r.negative) return {std::nullopt, ExplorerText(kNegative)};
    if (n.value > kLastRow) return {std::nullopt, ExplorerText(kRowRange).arg(kLastRow)};
    if (r.value > n.value) return {std::nullopt, ExplorerText(kPositionRange).arg(n.value)};
    return {ExplorerCell{n.value, r.value}, QString()};
}

}  // namespace lodra
