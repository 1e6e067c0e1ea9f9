// The picture as files: the format a name asks for, each format's bytes read back by an
// independent reader, and a file written whole or not at all.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <memory>

#include "fuzz/picture_checks.h"
#include "model/drawing_area.h"
#include "platform/metafile.h"
#include "render/picture_files.h"
#include "render/vector_renderer.h"
#include "test_helpers.h"

namespace {

using lodra::PictureFormat;

// The extension alone decides: case is ignored, only the part after the last dot counts
// ("two.png.txt" gives nothing), and a dot in a folder's name does not ("folder.png/inside"). An
// unknown or absent extension gives nullopt.
TEST(PictureFilesTest, FormatFromTheNamesExtension) {
    const struct {
        const char* name;
        std::optional<PictureFormat> format;
    } cases[] = {{"picture.png", PictureFormat::kPng}, {"a/b/c.svg", PictureFormat::kSvg},
                 {"UPPER.PDF", PictureFormat::kPdf},   {"old.Emf", PictureFormat::kEmf},
                 {"photo.jpg", std::nullopt},          {"no-extension", std::nullopt},
                 {"folder.png/inside", std::nullopt},  {"two.png.txt", std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(lodra::FormatOfName(c.name), c.format) << c.name;
    // SuffixOf and FormatOfName must stay inverses of each other. The suffix comes without its
    // dot, which is why "x." supplies one.
    for (const PictureFormat f :
         {PictureFormat::kPng, PictureFormat::kSvg, PictureFormat::kPdf, PictureFormat::kEmf})
        EXPECT_EQ(lodra::FormatOfName("x." + lodra::SuffixOf(f)), f);
}

TEST(PictureFilesTest, PngIsTheImagesPixels) {
    QImage image(37, 21, QImage::Format_RGB32);
    // Red grows with x alone and green with y alone, so a flipped, shifted or channel-swapped
    // image cannot compare equal. At 37 by 21 the largest values are 7 * 36 = 252 and 11 * 20 =
    // 220, so no channel wraps past 255.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb(7 * x, 11 * y, x ^ y));
    const QImage back = QImage::fromData(lodra::PngBytes(image), "PNG");
    ASSERT_EQ(back.size(), image.size());
    // QImage's comparison also looks at the pixel format, and the PNG reader picks its own, hence
    // the conversion first.
    EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), image);
}

// Six rows of the vector picture, as the Shift copy draws them.
class VectorFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        s = std::make_unique<lodra::LodraState>();
        s->LineNo = 6;
        s->ModeNo = 4;
        const lodra::DrawingArea area = lodra::DrawingAreaOf(320, 278);
        s->cx = area.cx, s->wx = area.wx, s->wy = area.wy;
        s->bdrStyle = true;
        s->ShowvalMode = 2;
        // One fill for each residue modulo 4. Entry 10 below is the background, which the PDF test
        // looks for in the page's corner.
        for (int i = 0; i < 4; ++i) s->ModeColor[i] = kFills[i];
        s->ModeColor[10] = 0x00FFFFFF;
        s->BuildTriangle();
        s->Blineno = 6;
        // The metafile is four times the drawing area each way, so positions from lodrapos need
        // the same factor 4 to find them on the page.
        metafile.SetWidth(4 * s->wx);
        metafile.SetHeight(4 * s->wy);
        // The canvas lives only in this function: it is gone, and its recording finished, before a
        // test reads the metafile.
        vcl::TMetafileCanvas canvas(&metafile, nullptr);
        lodra::RenderVector(*s, canvas);
    }
    static constexpr uint32_t kFills[4] = {0x000000C0, 0x00C0FFC0, 0x00804000, 0x00FFFFFF};
    std::unique_ptr<lodra::LodraState> s;
    vcl::TMetafile metafile;
};

TEST_F(VectorFilesTest, SvgAndEmfReadBackWithEveryCell) {
    const fuzz::Counted svg =
        fuzz::CheckSvg(lodra::VectorFileBytes(metafile.Picture(), PictureFormat::kSvg));
    EXPECT_EQ(svg.error, "");
    // Six rows hold 1 + 2 + ... + 6 = 21 cells, each one ellipse.
    EXPECT_EQ(svg.ellipses, 21u);
    const fuzz::Counted emf =
        fuzz::CheckEmf(lodra::VectorFileBytes(metafile.Picture(), PictureFormat::kEmf));
    EXPECT_EQ(emf.error, "");
    EXPECT_EQ(emf.ellipses, 21u);
    EXPECT_EQ(emf.texts, 21u);
}

// The PDF as poppler renders it: a page of the picture's size, the apex cell in its fill.
TEST_F(VectorFilesTest, PdfIsOnePageOfThePicture) {
    const QByteArray pdf = lodra::VectorFileBytes(metafile.Picture(), PictureFormat::kPdf);
    ASSERT_TRUE(pdf.startsWith("%PDF-"));
    if (QStandardPaths::findExecutable("pdftoppm").isEmpty()) {
        // On CI a missing tool fails the test, so that this check cannot drop out unnoticed;
        // elsewhere it is skipped.
        if (qEnvironmentVariableIsSet("CI")) FAIL() << "pdftoppm (poppler-utils) is missing";
        GTEST_SKIP() << "no pdftoppm";
    }
    QTemporaryDir dir;
    QFile file(dir.filePath("p.pdf"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(pdf);
    file.close();
    QProcess p;
    // At 96 dots per inch a pixel of the page is a pixel of the metafile: 400 pixels are 300
    // points, which render as 400 again. With -singlefile the output is named p.png, without a
    // page number.
    p.start("pdftoppm", {"-r", "96", "-png", "-singlefile", file.fileName(), dir.filePath("p")});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QImage page(dir.filePath("p.png"));
    ASSERT_EQ(page.width(), metafile.Width());
    ASSERT_EQ(page.height(), metafile.Height());
    // The apex cell's fill, clear of its text, half way from its centre to its outline.
    const int R = lodra::ComputeVectorQuantities(*s).R;
    const QPoint apex(page.width() / 2, static_cast<int>(4 * s->lodrapos[0][0].y));
    // The apex is C(0, 0) = 1, residue 1, hence kFills[1].
    EXPECT_LE(Diff(vcl::FromRgb32(page.pixel(apex.x() - R / 2, apex.y())), kFills[1]), 8);
    EXPECT_LE(Diff(vcl::FromRgb32(page.pixel(2, 2)), 0x00FFFFFFu), 2);
}

TEST_F(VectorFilesTest, NoFileOfAPictureWithoutArea) {
    vcl::TMetafile empty;
    // A metafile never sized or drawn on gives no bytes at all, not a file with only a header.
    for (const PictureFormat f : {PictureFormat::kSvg, PictureFormat::kPdf, PictureFormat::kEmf})
        EXPECT_TRUE(lodra::VectorFileBytes(empty.Picture(), f).isEmpty());
}

// A file that cannot be opened reads as empty, so this tells failure from success only where the
// expected contents are not empty.
QByteArray Contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(WriteWholeTest, NewAndReplacedFilesHoldExactlyTheBytes) {
    QTemporaryDir dir;
    const QString path = dir.filePath("picture.png");
    EXPECT_EQ(lodra::WriteWhole(path, QByteArray(5000, 'a')), "");
    EXPECT_EQ(Contents(path), QByteArray(5000, 'a'));
    // The second write is shorter than the first: overwriting in place without truncation would
    // leave 4995 old bytes behind it.
    EXPECT_EQ(lodra::WriteWhole(path, "short"), "");
    EXPECT_EQ(Contents(path), "short");
    // The listing also shows that no helper file stays beside the finished one.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"picture.png"});
}

// A folder that is not there, and a folder where the file should be: a reason, and nothing
// left behind.
TEST(WriteWholeTest, FailuresSayWhyAndLeaveNothing) {
    QTemporaryDir dir;
    EXPECT_NE(lodra::WriteWhole(dir.filePath("missing/picture.svg"), "x"), "");
    ASSERT_TRUE(QDir(dir.path()).mkdir("taken.svg"));
    EXPECT_NE(lodra::WriteWhole(dir.filePath("taken.svg"), "x"), "");
    EXPECT_TRUE(QFileInfo(dir.filePath("taken.svg")).isDir());
    // Hidden files are listed too, so a leftover whose name starts with a dot would show. The
    // folder taken.svg is no file and does not count.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
}

}  // namespace
