// Copy, save and print by key and from the window's picture: the files as independent
// readers see them, a failure named in a message box, and the row box's own Ctrl+C.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "form_fixture.h"
#include "fuzz/picture_checks.h"
#include "ui/explorer_link.h"
#include "ui/picture_actions.h"

namespace {

using lodra::PictureFormat;

class PictureActionsTest : public FormTest {
  protected:
    void SetUp() override {
        FormTest::SetUp();
        form = MakeActiveForm();
        ASSERT_TRUE(dir.isValid());
        QGuiApplication::clipboard()->clear();
    }
    QByteArray Read(const QString& name) {
        QFile f(dir.filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // A page rendered by poppler, or a null image where it is not installed.
    QImage Rendered(const QString& pdf) {
        if (QStandardPaths::findExecutable("pdftoppm").isEmpty()) {
            EXPECT_FALSE(qEnvironmentVariableIsSet("CI")) << "pdftoppm (poppler-utils) is missing";
            return {};
        }
        QProcess p;
        p.start("pdftoppm", {"-r", "24", "-png", "-singlefile", pdf, dir.filePath("page")});
        EXPECT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return QImage(dir.filePath("page.png"));
    }
    std::unique_ptr<Tform1> form;
    QTemporaryDir dir;
};

// The PNG is the picture's own pixels; the vector files read back with every cell.
TEST_F(PictureActionsTest, EachFormatSavesWhatTheCopiesHold) {
    lodra::PictureActions& actions = *form->PictureKeys;
    EXPECT_EQ(actions.Save(dir.filePath("p.png")), "");
    EXPECT_EQ(QImage::fromData(Read("p.png"), "PNG").convertToFormat(QImage::Format_RGB32),
              form->PImage->Picture()->Image().convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(actions.Save(dir.filePath("p.svg")), "");
    EXPECT_EQ(fuzz::CheckSvg(Read("p.svg")).ellipses, 21u);
    EXPECT_EQ(actions.Save(dir.filePath("p.emf")), "");
    const fuzz::Counted emf = fuzz::CheckEmf(Read("p.emf"));
    EXPECT_EQ(emf.error, "");
    EXPECT_EQ(emf.ellipses, 21u);
    // A format asked for by the dialog's filter, whatever the name.
    EXPECT_EQ(actions.Save(dir.filePath("named.png"), PictureFormat::kPdf), "");
    EXPECT_TRUE(Read("named.png").startsWith("%PDF-"));
    EXPECT_NE(actions.Save(dir.filePath("p.txt")), "");
    EXPECT_FALSE(QFile::exists(dir.filePath("p.txt")));
}

// A name without an extension takes the chosen filter's; one that cannot be written is
// named in a message box, and what stood there is left alone.
TEST_F(PictureActionsTest, TheDialogsChoiceAndItsFailures) {
    form->PictureKeys->SaveTo(dir.filePath("plain"), "SVG (*.svg)");
    EXPECT_EQ(fuzz::CheckSvg(Read("plain.svg")).ellipses, 21u);
    EXPECT_TRUE(system.boxes.empty());
    ASSERT_TRUE(QDir(dir.path()).mkdir("taken.png"));
    form->PictureKeys->SaveTo(dir.filePath("taken.png"), "SVG (*.svg)");
    ASSERT_EQ(system.boxes.size(), 1u);
    EXPECT_TRUE(system.boxes[0].text.contains("taken.png")) << system.boxes[0].text.toStdString();
    EXPECT_EQ(system.boxes[0].icon, vcl::TMsgIcon::Error);
    EXPECT_TRUE(QFileInfo(dir.filePath("taken.png")).isDir());
}

// Printed to a PDF file, as with no printer installed: the picture fitted to an A4 page.
TEST_F(PictureActionsTest, PrintFitsThePictureToThePage) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("printed.pdf"));
    printer.setPageSize(QPageSize(QPageSize::A4));
    form->ModeColor[10] = 0x00336699;
    form->Redraw();
    form->PictureKeys->PrintOn(printer);
    ASSERT_TRUE(Read("printed.pdf").startsWith("%PDF-"));
    const QImage page = Rendered(dir.filePath("printed.pdf"));
    if (page.isNull()) GTEST_SKIP() << "no pdftoppm";
    // A4 portrait, a picture wider than high: its width spans the page's printable width
    // (margins of about a twentieth), centred, and beside the triangle's middle rows lies
    // its background.
    const QColor background = page.pixelColor(page.width() * 8 / 100, page.height() / 2);
    EXPECT_NEAR(background.red(), 0x99, 3);
    EXPECT_NEAR(background.blue(), 0x33, 3);
    EXPECT_EQ(page.pixelColor(page.width() / 2, 2), QColor(Qt::white));
    EXPECT_TRUE(system.boxes.empty());
}

// Ctrl+C copies the picture as the copy button does; in the row box it copies the box's
// text instead.
TEST_F(PictureActionsTest, CtrlCCopiesThePictureExceptInTheRowBox) {
    QTest::keyClick(form.get(), Qt::Key_C, Qt::ControlModifier);
    const QMimeData* clip = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(clip);
    EXPECT_TRUE(clip->hasImage());
    QGuiApplication::clipboard()->clear();
    form->Edit1->setFocus();
    form->Edit1->selectAll();
    QTest::keyClick(form->Edit1, Qt::Key_C, Qt::ControlModifier);
    clip = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(clip);
    EXPECT_FALSE(clip->hasImage());
    EXPECT_EQ(clip->text(), "6");
}

// The picture's menu holds the same actions with their keys; its vector copy is the Shift
// copy.
TEST_F(PictureActionsTest, ThePicturesMenuCopiesAsTheKeysDo) {
    QMenu* menu = form->Explorer->Menu();
    QAction* vectors = nullptr;
    QList<QKeySequence> keys;
    for (QAction* a : menu->actions()) {
        keys << a->shortcut();
        if (a->shortcut() == QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C)) vectors = a;
    }
    for (const QKeySequence& k :
         {QKeySequence(Qt::CTRL | Qt::Key_C), QKeySequence(Qt::CTRL | Qt::Key_S),
          QKeySequence(Qt::CTRL | Qt::Key_P), QKeySequence(Qt::CTRL | Qt::Key_E)})
        EXPECT_TRUE(keys.contains(k)) << k.toString().toStdString();
    ASSERT_NE(vectors, nullptr);
    vectors->trigger();
    const QMimeData* clip = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(clip);
    EXPECT_EQ(fuzz::CheckSvg(clip->data("image/svg+xml")).ellipses, 21u);
    EXPECT_FALSE(clip->hasImage());
}

}  // namespace
