// The settings controls driven as a user drives them (keys and clicks on the real
// widgets): what each changes, how many full redraws it costs, and that the row-count
// controls always end up showing LineNo.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <vector>

#include "form_fixture.h"

namespace {

// Drives a fresh form through key and mouse events and measures the cost by RedrawCount. `returns`
// counts the Enter presses that get as far as the edit box's own returnPressed signal.
class SettingsTest : public FormTest {
  protected:
    void SetUp() override {
        FormTest::SetUp();
        form = MakeActiveForm();
        QObject::connect(form->Edit1, &QLineEdit::returnPressed, [this] { ++returns; });
    }

    // Full redraws that `action` causes, error reports included.
    int Redraws(const std::function<void()>& action) {
        // The cost is the difference of the counter, taken after the event queue has run, so that
        // work the action only posted is counted too. Set-up such as StartAt has to stay outside
        // the action, as it can redraw as well.
        const int before = form->RedrawCount;
        action();
        QCoreApplication::processEvents();
        return form->RedrawCount - before;
    }

    void FocusOn(QWidget* w) {
        w->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([w] { return w->hasFocus(); }, 2000));
    }

    // Replaces the box's text by typing, as a user who selected it all would.
    void Type(const QString& text) {
        FocusOn(form->Edit1);
        form->Edit1->selectAll();
        // For an empty text the loop would send no key and the old text would stay; otherwise the
        // first character typed replaces the selection.
        if (text.isEmpty())
            QTest::keyClick(form->Edit1, Qt::Key_Delete);
        else
            for (QChar ch : text)  // any character, not only what a key name exists for
                QTest::sendKeyEvent(QTest::Click, form->Edit1, Qt::Key_unknown, QString(ch),
                                    Qt::NoModifier);
    }

    void StartAt(int rows) {
        form->TrackBar1->SetPosition(rows);
        ASSERT_EQ(form->LineNo, rows);
    }

    void ExpectRowControlsShowLineNo() {
        EXPECT_EQ(form->Edit1->Text(), QString::number(form->LineNo));
        EXPECT_EQ(form->TrackBar1->Position(), form->LineNo);
        EXPECT_EQ(form->TrackBar1->SelEnd(), form->LineNo);
    }

    std::unique_ptr<Tform1> form;
    int returns = 0;
};

struct TypedCase {
    const char* typed;  // UTF-8
    int start, rows, redraws;
};

TEST_F(SettingsTest, TypedRowCountWithEnter) {
    // A new count costs 2 redraws, an unchanged or out-of-range one costs 1, and the latter falls
    // back to the old count without a message. Leading blanks, a plus sign and hexadecimal with 0x
    // or $ are read: 0x20 is 32, $1F is 31. 2147483647 is still a 32-bit integer and so merely out
    // of range; one more counts as no integer in the next test.
    const TypedCase cases[] = {
        {"100", 6, 100, 2}, {"6", 6, 6, 1},    {"512", 6, 512, 2}, {"1", 40, 1, 2},
        {"513", 6, 6, 1},   {"0", 6, 6, 1},    {"-5", 6, 6, 1},    {"2147483647", 6, 6, 1},
        {"  40", 6, 40, 2}, {"+007", 6, 7, 2}, {"0x20", 6, 32, 2}, {"$1F", 6, 31, 2},
    };
    for (const TypedCase& c : cases) {
        SCOPED_TRACE(c.typed);
        StartAt(c.start);
        Type(QString::fromUtf8(c.typed));
        EXPECT_EQ(Redraws([&] { QTest::keyClick(form->Edit1, Qt::Key_Return); }), c.redraws);
        EXPECT_EQ(form->LineNo, c.rows);
        ExpectRowControlsShowLineNo();
        EXPECT_TRUE(form->Edit1->hasFocus());
    }
    EXPECT_EQ(returns, 0) << "Enter must not reach the box";
    EXPECT_TRUE(system.boxes.empty());
}

TEST_F(SettingsTest, TextThatIsNoIntegerIsReportedAndChangesNothing) {
    const QString tail = QString::fromUtf8("' は整数ではありません.");
    struct Case {
        QString typed, shownInBox;
    };
    // Longer than the message shows: the first 64 characters and an ellipsis (U+2026) are
    // expected.
    const QString longText(300, u'7');
    // A trailing blank is refused although leading blanks are accepted above, and full-width
    // digits do not count as digits. Markup and %1 must come out literally, so the typed text may
    // not be open to a later placeholder substitution when the message is built.
    const Case cases[] = {
        {"", ""},
        {"abc", "abc"},
        {"1.5", "1.5"},
        {"12 ", "12 "},
        {"-", "-"},
        {QString::fromUtf8("１００"), QString::fromUtf8("１００")},
        {"2147483648", "2147483648"},
        {"-2147483649", "-2147483649"},
        {longText, QString(64, u'7') + QChar(0x2026)},
        {"<b>40</b>", "<b>40</b>"},
        {"%1", "%1"},
    };
    StartAt(40);
    const vcl::TBitmap* snapshot = form->Bbm.get();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.left(20).toStdString());
        system.boxes.clear();
        Type(c.typed);
        EXPECT_EQ(Redraws([&] { QTest::keyClick(form->Edit1, Qt::Key_Return); }), 0);
        ASSERT_EQ(system.boxes.size(), 1u);
        EXPECT_EQ(system.boxes[0].text, "'" + c.shownInBox + tail);
        EXPECT_EQ(system.boxes[0].caption, "Lodra");
        EXPECT_EQ(system.boxes[0].icon, vcl::TMsgIcon::Error);
        EXPECT_EQ(form->LineNo, 40);
        ExpectRowControlsShowLineNo();
        EXPECT_EQ(form->Bbm.get(), snapshot);
        EXPECT_TRUE(form->Edit1->hasFocus());
    }
    EXPECT_EQ(returns, 0);
}

TEST_F(SettingsTest, ControlCharactersInTheTextAreShownNotObeyed) {
    FocusOn(form->Edit1);
    // ESC (0x1B) and tab (0x09) are expected as the control pictures at 0x2400 plus their code,
    // U+241B and U+2409; 0x85 has no such picture and becomes U+FFFD.
    form->Edit1->SetText(QString("1\x1b[2J") + QChar(0x85) + "\t");
    QTest::keyClick(form->Edit1, Qt::Key_Return);
    QCoreApplication::processEvents();
    ASSERT_EQ(system.boxes.size(), 1u);
    EXPECT_EQ(system.boxes[0].text, QString("'1") + QChar(0x241B) + "[2J" + QChar(0xFFFD) +
                                        QChar(0x2409) +
                                        QString::fromUtf8("' は整数ではありません."));
}

TEST_F(SettingsTest, LeavingTheBoxForAnotherControlRunsTheExit) {
    Type("40");
    // Tab moves on to the track bar.
    EXPECT_EQ(Redraws([&] { QTest::keyClick(form->Edit1, Qt::Key_Tab); }), 2);
    EXPECT_FALSE(form->Edit1->hasFocus());
    EXPECT_EQ(form->LineNo, 40);
    ExpectRowControlsShowLineNo();

    Type("abc");
    // The click takes the focus from the box, so the exit runs and reports the text without a
    // redraw; the one counted belongs to the outlines.
    EXPECT_EQ(Redraws([&] { QTest::mouseClick(form->cbBdr, Qt::LeftButton); }), 1)
        << "only the check box redraws";
    EXPECT_FALSE(form->bdrStyle);
    ASSERT_EQ(system.boxes.size(), 1u);
    EXPECT_EQ(system.boxes[0].text, QString::fromUtf8("'abc' は整数ではありません."));
    EXPECT_EQ(form->LineNo, 40);
    ExpectRowControlsShowLineNo();

    // Enter, then leaving: the second exit finds the value unchanged.
    Type("50");
    EXPECT_EQ(Redraws([&] { QTest::keyClick(form->Edit1, Qt::Key_Return); }), 2);
    // Enter left the focus in the box, so Tab still runs an exit; 50 typed at 50 rows costs one
    // redraw, like 6 at 6 rows in the table of typed counts.
    EXPECT_EQ(Redraws([&] { QTest::keyClick(form->Edit1, Qt::Key_Tab); }), 1);
    EXPECT_EQ(form->LineNo, 50);
    ExpectRowControlsShowLineNo();
}

TEST_F(SettingsTest, NoExitWhenTheWindowLosesTheFocusOrGoesAway) {
    // A valid count, so an exit run by mistake would show in LineNo.
    Type("90");
    QWidget elsewhere;
    elsewhere.resize(100, 100);
    elsewhere.show();
    elsewhere.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
    QCoreApplication::processEvents();
    EXPECT_EQ(form->LineNo, 6);
    EXPECT_EQ(form->Edit1->Text(), "90") << "the typing goes on when the user comes back";

    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    // Unreadable text this time, because once the form is gone only a message box can still tell
    // of an exit.
    Type("xyz");
    form->close();
    form.reset();
    QCoreApplication::processEvents();
    EXPECT_TRUE(system.boxes.empty());
}

TEST_F(SettingsTest, ArrowButtons) {
    struct Case {
        int start;
        bool down;
        int rows, redraws;
    };
    // Down means one row more, up one row fewer. At 512 and at 1 the step beyond the limit costs
    // no redraw, unlike the box, which redraws even for an unchanged count.
    const Case cases[] = {
        {6, true, 7, 2},     {6, false, 5, 2}, {511, true, 512, 2},  {2, false, 1, 2},
        {512, true, 512, 0}, {1, false, 1, 0}, {512, false, 511, 2}, {1, true, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << (c.down ? " down" : " up"));
        StartAt(c.start);
        vcl::TSpeedButton* b = c.down ? form->btnDwn : form->btnUp;
        EXPECT_EQ(Redraws([&] { QTest::mouseClick(b, Qt::LeftButton); }), c.redraws);
        EXPECT_EQ(form->LineNo, c.rows);
        ExpectRowControlsShowLineNo();
    }
}

TEST_F(SettingsTest, ArrowButtonLeavesTheFocusWhereItIs) {
    Type("300");
    // The button takes no focus, so no exit reads the 300: the step goes from 6 to 7, and the
    // box's text is overwritten with the new count.
    EXPECT_EQ(Redraws([&] { QTest::mouseClick(form->btnDwn, Qt::LeftButton); }), 2);
    EXPECT_EQ(form->LineNo, 7) << "the typed text was not taken";
    EXPECT_TRUE(form->Edit1->hasFocus());
    ExpectRowControlsShowLineNo();
}

TEST_F(SettingsTest, SliderMovedByTheUserRedrawsOncePerPosition) {
    struct Case {
        Qt::Key key;
        int rows, redraws;
    };
    // The steps build on each other: Page Up adds 20, from 7 to 27. A move costs one redraw, where
    // the box and the arrow buttons cost 2; a key that pushes beyond either end costs none.
    const Case steps[] = {
        {Qt::Key_Right, 7, 1},   {Qt::Key_PageUp, 27, 1}, {Qt::Key_End, 512, 1},
        {Qt::Key_Right, 512, 0}, {Qt::Key_Home, 1, 1},    {Qt::Key_Left, 1, 0},
    };
    FocusOn(form->TrackBar1);
    for (const Case& s : steps) {
        SCOPED_TRACE(s.rows);
        EXPECT_EQ(Redraws([&] { QTest::keyClick(form->TrackBar1, s.key); }), s.redraws);
        EXPECT_EQ(form->LineNo, s.rows);
        ExpectRowControlsShowLineNo();
    }
}

TEST_F(SettingsTest, SliderShowsTheNewCountInTheBoxBeforeTheRedraw) {
    struct Paint {
        QString text;
        int redraws;
    };
    std::vector<Paint> paints;
    struct Recorder : QObject {
        std::function<void()> onPaint;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint) onPaint();
            return false;
        }
    } recorder;
    // Records at each paint of the box what it says and how many redraws there have been, so that
    // the order of the two can be told afterwards.
    recorder.onPaint = [&] { paints.push_back({form->Edit1->Text(), form->RedrawCount}); };
    form->Edit1->installEventFilter(&recorder);
    const int before = form->RedrawCount;
    form->TrackBar1->SetPosition(40);
    // Removed without running the event loop, so only a paint made inside SetPosition is recorded,
    // not one left for later.
    form->Edit1->removeEventFilter(&recorder);
    bool early = false;
    for (const Paint& p : paints) early |= p.text == "40" && p.redraws == before;
    EXPECT_TRUE(early) << "the box was not repainted before the redraw";
    EXPECT_EQ(form->RedrawCount, before + 1);
}

TEST_F(SettingsTest, ModulusPickedByTheUser) {
    FocusOn(form->ComboBox1);
    EXPECT_EQ(Redraws([&] { QTest::keyClicks(form->ComboBox1, "7"); }), 1);
    EXPECT_EQ(form->ModeNo, 7);
    EXPECT_FALSE(form->ComboBox1->hasFocus()) << "the redraw takes the focus from the list";
    // Modulus 7 has the residues 0 to 6, so labels 0 to 6 are enabled and 7 to 9 are not.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(form->Modelbl[i]->Enabled(), i < 7) << i;

    FocusOn(form->ComboBox1);
    EXPECT_EQ(Redraws([&] { QTest::keyClick(form->ComboBox1, Qt::Key_Down); }), 1);
    EXPECT_EQ(form->ModeNo, 8);

    EXPECT_EQ(Redraws([&] { form->ComboBox1->SetItemIndex(0); }), 0);
    EXPECT_EQ(form->ModeNo, 8) << "an index set by program changes nothing";
}

TEST_F(SettingsTest, TextModeAndOutlinesChangeThePicture) {
    struct Case {
        QWidget* control;
        int mode;
        bool borders;
        int redraws;
    };
    // The cases run on one form, each from the state the previous one left: the second click on
    // RadioButton2 finds it chosen already and costs nothing.
    const Case cases[] = {
        {form->RadioButton2, 1, true, 1},  {form->RadioButton2, 1, true, 0},
        {form->RadioButton3, 0, true, 1},  {form->cbBdr, 0, false, 1},
        {form->RadioButton1, 2, false, 1}, {form->cbBdr, 2, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.control->objectName().toStdString() << " " << c.mode);
        const QImage before = form->Bbm->Image();
        EXPECT_EQ(Redraws([&] { QTest::mouseClick(c.control, Qt::LeftButton); }), c.redraws);
        EXPECT_EQ(form->ShowvalMode, c.mode);
        EXPECT_EQ(form->bdrStyle, c.borders);
        if (c.redraws > 0) {
            EXPECT_NE(form->Bbm->Image(), before) << "the picture did not change";
        }
    }
}

TEST_F(SettingsTest, InitialiseButtonRestoresTheDefaults) {
    struct Case {
        const char* name;
        int rows, modulus;
        vcl::TRadioButton* Tform1::*textMode;
        bool borders;
        int redraws;
    };
    // The button costs one redraw itself, plus one for each of row count, text mode and outlines
    // that it has to change: 1 + 1 + 1 + 1 = 4 in the second case. The modulus adds none, since a
    // list index set by program redraws nothing.
    const Case cases[] = {
        {"defaults", 6, 4, &Tform1::RadioButton1, true, 1},
        {"40 rows, residues, no outlines", 40, 4, &Tform1::RadioButton2, false, 4},
        {"other modulus only", 6, 9, &Tform1::RadioButton1, true, 1},
        {"no text only", 6, 4, &Tform1::RadioButton3, true, 2},
        {"512 rows only", 512, 4, &Tform1::RadioButton1, true, 2},
        {"no outlines only", 6, 4, &Tform1::RadioButton1, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartAt(c.rows);
        FocusOn(form->ComboBox1);
        // The list begins with modulus 2, so modulus 9 is item 7. Arrow keys walk there because an
        // index set by program would not change ModeNo.
        const int item = c.modulus - 2;
        while (form->ComboBox1->ItemIndex() < item) QTest::keyClick(form->ComboBox1, Qt::Key_Down);
        while (form->ComboBox1->ItemIndex() > item) QTest::keyClick(form->ComboBox1, Qt::Key_Up);
        ASSERT_EQ(form->ModeNo, c.modulus);
        (form.get()->*c.textMode)->SetChecked(true);
        form->cbBdr->SetChecked(c.borders);
        // Puts a colour other than 0x00FFFFFF into all eleven slots, 0 to 10, so that each check
        // after the click can fail if its slot is not reset.
        for (int i = 0; i <= 10; ++i) form->ModeColor[i] = 0x000000FF + i;

        EXPECT_EQ(Redraws([&] { QTest::mouseClick(form->btninit, Qt::LeftButton); }), c.redraws);
        EXPECT_EQ(form->LineNo, 6);
        EXPECT_EQ(form->ModeNo, 4);
        EXPECT_EQ(form->ShowvalMode, 2);
        EXPECT_TRUE(form->bdrStyle);
        EXPECT_EQ(form->ComboBox1->Text(), "4");
        EXPECT_TRUE(form->RadioButton1->Checked());
        EXPECT_TRUE(form->cbBdr->Checked());
        ExpectRowControlsShowLineNo();
        for (int i = 0; i <= 10; ++i) EXPECT_EQ(form->ModeColor[i], 0x00FFFFFFu) << "slot " << i;
        EXPECT_EQ(form->rect1->Brush().Color, 0x00FFFFFFu) << "the legend shows the reset";
    }
}

}  // namespace
