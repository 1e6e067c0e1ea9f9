// The window's texts in the user's language: Japanese as written where the languages put
// Japanese first or name none (C, POSIX), English everywhere else; the language chosen
// from a given locale as the program does, and from the environment in a process of its
// own, which reads LANGUAGE, LC_ALL, LC_MESSAGES and LANG before its application exists.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <ostream>
#include <string>

#include "app/language.h"
#include "form_fixture.h"

// Failures show the texts, not their code units.
static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Each text in Japanese and in English as the user reads it; the error box's after the
// row-count box took "abc".
struct Text {
    const char* ja;
    const char* en;
};
// clang-format off
const Text kModulus   = {"剰余系",       "Modulus"};
const Text kRows      = {"段 数",        "Rows"};
const Text kValues    = {"値表示",       "Values"};
const Text kResidues  = {"剰余表示",     "Residues"};
const Text kNoText    = {"非表示",       "No text"};
const Text kOutlines  = {"枠表示",       "Outlines"};
const Text kReset     = {"初期化",       "Reset"};
const Text kResetHint = {"色の初期化",   "Reset the colours"};
const Text kNotNumber = {"'abc' は整数ではありません.", "'abc' is not a valid integer."};
const Text kCancel    = {"キャンセル",   "Cancel"};  // a button of Qt's own
// clang-format on

QString U(const char* s) {
    return QString::fromUtf8(s);
}

class LanguageTest : public FormTest {
  protected:
    // The window made after the translations, as the program makes it, in `language`.
    void ExpectTexts(const QString& language) {
        ASSERT_TRUE(language == "ja" || language == "en") << language.toStdString();
        const auto in = [&](const Text& t) { return U(language == "en" ? t.en : t.ja); };
        const auto f = MakeActiveForm();
        EXPECT_EQ(f->Label23->Caption(), in(kModulus));
        EXPECT_EQ(f->Label14->Caption(), in(kRows));
        EXPECT_EQ(f->RadioButton1->Caption(), in(kValues));
        EXPECT_EQ(f->RadioButton2->Caption(), in(kResidues));
        EXPECT_EQ(f->RadioButton3->Caption(), in(kNoText));
        EXPECT_EQ(f->cbBdr->Caption(), in(kOutlines));
        EXPECT_EQ(f->btninit->Caption(), in(kReset));
        EXPECT_EQ(f->btninit->toolTip(), in(kResetHint));
        // Neither language touches the texts that are the same in both.
        EXPECT_EQ(f->BtnCopy->Caption(), "copy");
        EXPECT_EQ(f->Label4->Caption(), "0");

        f->Edit1->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&] { return f->Edit1->hasFocus(); }, 2000));
        f->Edit1->SetText("abc");
        QTest::keyClick(f->Edit1, Qt::Key_Return);
        QCoreApplication::processEvents();
        ASSERT_EQ(system.boxes.size(), 1u);
        EXPECT_EQ(system.boxes[0].text, in(kNotNumber));

        QMessageBox box;
        box.setStandardButtons(QMessageBox::Cancel);
        EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), in(kCancel));
    }
};

struct LocaleCase {
    const char* locale;
    const char* language;
};
std::ostream& operator<<(std::ostream& o, const LocaleCase& c) {
    return o << c.locale;
}

class GivenLocale : public LanguageTest, public ::testing::WithParamInterface<LocaleCase> {};

TEST_P(GivenLocale, ShowsItsLanguage) {
    const lodra::Translations translations{QLocale(GetParam().locale)};
    EXPECT_EQ(translations.Language(), GetParam().language);
    ExpectTexts(GetParam().language);
}

INSTANTIATE_TEST_SUITE_P(Locales, GivenLocale,
                         ::testing::Values(LocaleCase{"ja_JP", "ja"}, LocaleCase{"C", "ja"},
                                           LocaleCase{"POSIX", "ja"}, LocaleCase{"en_US", "en"},
                                           LocaleCase{"en_GB", "en"},
                                           // No translation of their own: English.
                                           LocaleCase{"de_DE", "en"}, LocaleCase{"zh_CN", "en"}),
                         [](const auto& info) { return std::string(info.param.locale); });

TEST_F(LanguageTest, OnlyWhileInstalled) {
    {
        const lodra::Translations english{QLocale("en_US")};
        EXPECT_EQ(QCoreApplication::translate("Tform1", "剰余系"), "Modulus");
    }
    EXPECT_EQ(QCoreApplication::translate("Tform1", "剰余系"), U("剰余系"));
}

// The environment a child process starts with; null leaves a variable unset.
struct EnvironmentCase {
    const char* language;  // LANGUAGE
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    const char* expected;  // the language shown
};

const char* const kExpectVariable = "LODRA_TEST_EXPECT_LANGUAGE";

// Run by FromTheEnvironment in a process of its own.
TEST_F(LanguageTest, ChildShowsTheLanguageOfItsEnvironment) {
    const QByteArray expected = qgetenv(kExpectVariable);
    if (expected.isEmpty()) GTEST_SKIP() << "run by FromTheEnvironment with " << kExpectVariable;
    const lodra::Translations translations{QLocale()};
    EXPECT_EQ(translations.Language(), QString::fromLatin1(expected));
    ExpectTexts(QString::fromLatin1(expected));
}

TEST(LanguageEnvironment, FromTheEnvironment) {
    const EnvironmentCase cases[] = {
        {nullptr, nullptr, nullptr, "en_US.UTF-8", "en"},
        {nullptr, nullptr, nullptr, "ja_JP.UTF-8", "ja"},
        {nullptr, nullptr, nullptr, "C.UTF-8", "ja"},
        {nullptr, nullptr, nullptr, "POSIX", "ja"},
        {nullptr, nullptr, nullptr, nullptr, "ja"},
        {nullptr, nullptr, nullptr, "fr_FR.UTF-8", "en"},
        // LANGUAGE lists the languages in order; the first with a translation wins, and
        // Japanese, the texts' own, counts as one.
        {"ja:en", nullptr, nullptr, "en_US.UTF-8", "ja"},
        {"en:ja", nullptr, nullptr, "ja_JP.UTF-8", "en"},
        {"fr:ja", nullptr, nullptr, "fr_FR.UTF-8", "ja"},
        // Qt reads LANGUAGE under a C locale too (gettext would not).
        {"en", nullptr, nullptr, "C.UTF-8", "en"},
        // LC_ALL, then LC_MESSAGES, then LANG.
        {nullptr, "en_US.UTF-8", "ja_JP.UTF-8", "ja_JP.UTF-8", "en"},
        {nullptr, "C", nullptr, "en_US.UTF-8", "ja"},
        {nullptr, nullptr, "ja_JP.UTF-8", "en_US.UTF-8", "ja"},
        {nullptr, nullptr, "en_GB.UTF-8", "ja_JP.UTF-8", "en"},
    };
    for (const EnvironmentCase& c : cases) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const QString& name : env.keys())
            if (name.startsWith("LC_") || name == "LANG" || name == "LANGUAGE") env.remove(name);
        const std::pair<const char*, const char*> vars[] = {{"LANGUAGE", c.language},
                                                            {"LC_ALL", c.lcAll},
                                                            {"LC_MESSAGES", c.lcMessages},
                                                            {"LANG", c.lang}};
        std::string trace;
        for (const auto& [name, value] : vars) {
            if (!value) continue;
            env.insert(name, value);
            trace += std::string(name) + "=" + value + " ";
        }
        SCOPED_TRACE(trace);
        env.insert(kExpectVariable, c.expected);
        QProcess child;
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {"--gtest_filter=LanguageTest.ChildShowsTheLanguageOfItsEnvironment"});
        ASSERT_TRUE(child.waitForFinished(120000));
        const QString out = QString::fromUtf8(child.readAll());
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
        EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.toStdString();
    }
}

}  // namespace
