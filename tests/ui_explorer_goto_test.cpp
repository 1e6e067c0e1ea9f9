// The explorer's go-to entry "n r": what it takes, and what it says of what it does not.
#include <gtest/gtest.h>

#include "ui/explorer_goto.h"

namespace {

using lodra::ExplorerCell;
using lodra::kLastRow;

struct GoodCase {
    const char* text;
    ExplorerCell cell;
};

// Blanks, a tab or a comma may part the numbers, a sign or leading zeros may stand before them,
// and -0 counts as 0 rather than as a negative number.
TEST(ExplorerGoTo, TakesARowAndAPosition) {
    const GoodCase cases[] = {
        {"0 0", {0, 0}},
        {"5 2", {5, 2}},
        {"  100\t50  ", {100, 50}},
        {"7,3", {7, 3}},
        {"7, 3", {7, 3}},
        {"+12 +0", {12, 0}},
        {"-0 0", {0, 0}},
        {"0004611686018427387903 0", {kLastRow, 0}},
        {"4611686018427387903 4611686018427387903", {kLastRow, kLastRow}},
        {"1000000000000000000 500000000000000000", {1000000000000000000, 500000000000000000}},
    };
    for (const GoodCase& c : cases) {
        SCOPED_TRACE(c.text);
        const lodra::GoToEntry e = lodra::ParseGoTo(QString::fromUtf8(c.text));
        // Stops the test here when there is no cell, since the next line dereferences the
        // optional; the parser's message is printed as the reason.
        ASSERT_TRUE(e.cell.has_value()) << e.error.toStdString();
        EXPECT_EQ(*e.cell, c.cell);
        EXPECT_TRUE(e.error.isEmpty());
    }
}

struct BadCase {
    const char* text;
    const char* error;
};

TEST(ExplorerGoTo, SaysWhatIsWrong) {
    const char* notNumbers = "段と位置を二つの整数で「n r」のように入力してください";
    const char* negative = "負の数は入力できません";
    // The upper bound written out is kLastRow, 2^62 - 1, so 4611686018427387904 in the cases below
    // is the first row refused.
    const char* rowRange = "段は 0 から 4611686018427387903 までです";
    // A number too long for 64 bits must still get the range message, not the one for malformed
    // text. The position's limit is the row itself: "5 6" fails because row 5 ends at position 5.
    const BadCase cases[] = {
        {"", notNumbers},
        {"5", notNumbers},
        {"5 2 1", notNumbers},
        {"five two", notNumbers},
        {"5 2x", notNumbers},
        {"0x10 2", notNumbers},
        {"1.5 1", notNumbers},
        {"1e3 1", notNumbers},
        {"- 1", notNumbers},
        {"５ ２", notNumbers},  // full-width digits
        {"-5 2", negative},
        {"5 -2", negative},
        {"4611686018427387904 0", rowRange},
        {"99999999999999999999999999 0", rowRange},
        {"5 6", "段 5 の位置は 0 から 5 までです"},
        {"0 1", "段 0 の位置は 0 から 0 までです"},
        {"4611686018427387903 4611686018427387904",
         "段 4611686018427387903 の位置は 0 から 4611686018427387903 までです"},
        {"10 99999999999999999999999", "段 10 の位置は 0 から 10 までです"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.text);
        const lodra::GoToEntry e = lodra::ParseGoTo(QString::fromUtf8(c.text));
        // Not fatal, so the message is still compared when a cell comes back by mistake.
        EXPECT_FALSE(e.cell.has_value());
        EXPECT_EQ(e.error, QString::fromUtf8(c.error));
    }
}

}  // namespace
