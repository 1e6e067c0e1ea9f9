// The integer conversion of typed text, and what becomes of an error that escapes an
// event handler.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QTimer>
#include <optional>
#include <vector>

#include "platform/dispatch.h"
#include "platform/forms.h"
#include "platform/system_calls.h"
#include "platform/sysutils.h"

using namespace vcl;

namespace {

// Runs StrToInt over tables of accepted and refused texts, then follows an exception from a
// handler through Dispatch to the message box. The error fixture swaps Sys().messageBox for a
// recorder, so its tests read the calls from a vector and no window opens. Dispatch only leaves
// the report pending, so those tests must run processEvents before they look for a box. The last
// test puts the real box back and inspects it from a timer while it is open.
struct ConvertCase {
    const char* text;  // UTF-8
    std::optional<int> value;
};

// Turns a refusal into nullopt, so that one table holds both outcomes. An exception of another
// type passes through and fails the test.
std::optional<int> Convert(const QString& s) {
    try {
        return StrToInt(s);
    } catch (const EConvertError&) {
        return std::nullopt;
    }
}

TEST(PlatformStrToInt, AcceptsSignedDecimalsAndHexInTheSigned32BitRange) {
    // Spaces may lead but not trail, and a tab is refused even in front. The sign comes before the
    // hex prefix, so -$10 is -16. Hex has the same upper limit as decimal: $80000000 is
    // 2147483648, one too many, and must not wrap round to a negative number.
    const ConvertCase cases[] = {
        {"6", 6},
        {"512", 512},
        {"007", 7},
        {"+12", 12},
        {"-5", -5},
        {"-0", 0},
        {"  42", 42},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"$1F", 31},
        {"0x200", 512},
        {"0XfF", 255},
        {"-$10", -16},
        {"$7FFFFFFF", 2147483647},
        {"00000000000000000000000000000000000001", 1},
        // Not integers.
        {"", std::nullopt},
        {" ", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"$", std::nullopt},
        {"0x", std::nullopt},
        {"42 ", std::nullopt},
        {"\t42", std::nullopt},
        {"4 2", std::nullopt},
        {"+-4", std::nullopt},
        {"abc", std::nullopt},
        {"12abc", std::nullopt},
        {"1.5", std::nullopt},
        {"1e3", std::nullopt},
        {"1,000", std::nullopt},
        {"１００", std::nullopt},  // full-width digits
        {"٣", std::nullopt},       // another script's digit
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"$80000000", std::nullopt},
        {"$FFFFFFFF", std::nullopt},
        {"0x1G", std::nullopt},
        {"12$", std::nullopt},
    };
    for (const ConvertCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Convert(QString::fromUtf8(c.text)), c.value);
    }
}

TEST(PlatformStrToInt, ErrorQuotesTheTextAndShortensALongOne) {
    struct Case {
        QString text;
        QString message;
    };
    // Begins with the closing quote, so an expected message is a quote, the text and this tail.
    const QString tail = QString::fromUtf8("' は整数ではありません");
    const QString longText(5000, u'9');
    // A surrogate pair straddling the cut is kept whole or dropped whole.
    const QString astral = QString(63, u'x') + QString::fromUtf8("😀") + "yy";
    // The quoted text is limited to 64 UTF-16 units: 64 letters pass whole, 5000 nines become 64
    // and an ellipsis. In astral the emoji takes units 64 and 65, so the cut falls back to the 63
    // letters before it. The %1 %2 row makes sure that typed placeholders are not filled in.
    const Case cases[] = {
        {"abc", "'abc" + tail},
        {"", "'" + tail},
        {"%1 %2", "'%1 %2" + tail},
        {QString(64, u'a'), "'" + QString(64, u'a') + tail},
        {longText, "'" + QString(64, u'9') + QChar(0x2026) + tail},
        {astral, "'" + QString(63, u'x') + QChar(0x2026) + tail},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.left(20).toStdString());
        try {
            StrToInt(c.text);
            ADD_FAILURE() << "no error";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
    }
}

class PlatformErrorReport : public ::testing::Test {
  protected:
    void SetUp() override {
        Sys().Reset();
        Sys().messageBox = [this](const MessageBoxCall& c) { boxes.push_back(c); };
        Application()->SetTitle("Lodra");
    }
    // The recorder writes into this fixture's vector and must not stay installed after it.
    void TearDown() override { Sys().Reset(); }
    std::vector<MessageBoxCall> boxes;
};

TEST_F(PlatformErrorReport, AnEscapingErrorIsReportedOnceTheEventIsDone) {
    bool after = false;
    std::function<void(int)> handler = [&](int) {
        throw EConvertError(QString::fromUtf8("'x' は整数ではありません"));
        after = true;
    };
    // Dispatch has to catch the exception itself; one that got out would fail the test here.
    Dispatch(handler, 1);
    EXPECT_FALSE(after);
    EXPECT_TRUE(boxes.empty()) << "the box must not open inside the event";
    // Runs the pending report, which opens the box outside the handler's event.
    QCoreApplication::processEvents();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QString::fromUtf8("'x' は整数ではありません."));
    EXPECT_EQ(boxes[0].caption, "Lodra");
    EXPECT_EQ(boxes[0].icon, TMsgIcon::Error);
}

TEST_F(PlatformErrorReport, FullStopOnlyWhenMissingAndNoBoxWithoutError) {
    std::function<void()> ends = [] { throw Exception("done."); };
    std::function<void()> fine = [] {};
    // Calling an empty std::function directly would throw, but Dispatch must pass over it without
    // a report.
    std::function<void()> unset;
    Dispatch(ends);
    Dispatch(fine);
    Dispatch(unset);
    QCoreApplication::processEvents();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "done.");
}

TEST_F(PlatformErrorReport, BoxTextsShowControlCharactersInsteadOfObeyingThem) {
    struct Case {
        QString text, shown;
    };
    // A control character below 0x20 is shown as the symbol at 0x2400 plus its code, so a line
    // feed, 0x0A, becomes 0x240A. 0x7F has its own symbol, 0x2421, and 0x85 turns into the
    // replacement character. Markup and non-ASCII letters stay as they are.
    const Case cases[] = {
        {"a\nb", QString("a") + QChar(0x240A) + "b"},
        {QString("\r\t") + QChar(0) + "x",
         QString(QChar(0x240D)) + QChar(0x2409) + QChar(0x2400) + "x"},
        {QString("\x1b[31m"), QString(QChar(0x241B)) + "[31m"},
        {QString("a") + QChar(0x7F) + QChar(0x85), QString("a") + QChar(0x2421) + QChar(0xFFFD)},
        {"<b>bold</b> &amp; é 日本", "<b>bold</b> &amp; é 日本"},
    };
    for (const Case& c : cases) {
        ShowMessageBox(c.text, c.text, TMsgIcon::None);
        ASSERT_FALSE(boxes.empty());
        EXPECT_EQ(boxes.back().text, c.shown);
        EXPECT_EQ(boxes.back().caption, c.shown);
    }
}

TEST_F(PlatformErrorReport, TheRealBoxShowsItsTextAsPlainText) {
    Sys().Reset();
    // Holds copies taken while the box is open, so nothing reads the box after it has closed.
    struct Seen {
        bool found = false;
        Qt::TextFormat format = Qt::AutoText;
        QString text, title;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
    } seen;
    // Has to be queued before ShowMessageBox, which does not return until the box is closed. The
    // timer fires in the box's own event loop, and accept() lets the call below return.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        seen = {true, box->textFormat(), box->text(), box->windowTitle(), box->icon()};
        box->accept();
    });
    ShowMessageBox("<b>7</b>\n", "Lodra", TMsgIcon::Error);
    ASSERT_TRUE(seen.found) << "no modal box";
    EXPECT_EQ(seen.format, Qt::PlainText);
    EXPECT_EQ(seen.text, QString("<b>7</b>") + QChar(0x240A));
    EXPECT_EQ(seen.title, "Lodra");
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
}

}  // namespace
