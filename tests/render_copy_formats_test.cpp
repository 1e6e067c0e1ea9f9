// The copied picture as other programs read it: the Enhanced Metafile converted by emf2svg-conv
// and both SVGs rasterised by rsvg-convert, compared with what the vector renderer drew.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <cstdlib>
#include <memory>
#include <variant>
#include <vector>

#include "cells.h"
#include "draw/emf_writer.h"
#include "draw/svg_writer.h"
#include "model/drawing_area.h"
#include "render/colors.h"
#include "render/vector_renderer.h"
#include "test_helpers.h"

namespace {

using draw::EllipseRecord;
using draw::TextRecord;
using lodra::LodraState;

// Colours here keep red in the low byte, so 0x000000C0 is a red of 192 and 0x00804000 has green 64
// and blue 128. SetUp puts these four at the front of ModeColor, where a cell's lodranum value
// picks its fill.
constexpr uint32_t kFills[4] = {0x000000C0, 0x00C0FFC0, 0x00804000, 0x00FFFFFF};
constexpr uint32_t kBackground = 0x00336699;

struct Element {
    QString name;
    QXmlStreamAttributes attributes;
    QString text;
};

// Every element of an SVG, in document order, with its own character data.
std::vector<Element> Elements(const QByteArray& svg) {
    std::vector<Element> out;
    QXmlStreamReader xml(svg);
    // atEnd() also turns true on a parse error, so malformed input ends the loop; the elements
    // read so far are still returned and the failure is reported below it.
    while (!xml.atEnd()) {
        xml.readNext();
        // Text is added to the element started last. After a nested child closes, further text of
        // the parent would therefore go to the child.
        if (xml.isStartElement())
            out.push_back({xml.name().toString(), xml.attributes(), QString()});
        else if (xml.isCharacters() && !xml.isWhitespace() && !out.empty())
            out.back().text += xml.text();
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return out;
}

// "640px" and "640" both read as 640; a missing attribute reads as 0.
double Number(const Element& e, const char* attribute) {
    return e.attributes.value(attribute).toString().remove("px").toDouble();
}

// Packs the colour with red in the low byte, as the records hold it: "#C00000" becomes 0x000000C0.
// A missing or unreadable attribute reads as black.
uint32_t ColourOf(const Element& e, const char* attribute) {
    const QColor c(e.attributes.value(attribute).toString());
    return static_cast<uint32_t>(c.red() | c.green() << 8 | c.blue() << 16);
}

// Both tests start from one picture recorded in SetUp. Its ellipse and text records are the
// reference that the converted elements and the rasterised pixels are held against. A failed
// ASSERT in SetUp keeps the test body from running.
class CopyFormatsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        s = std::make_unique<LodraState>();
        s->LineNo = 6;
        s->ModeNo = 4;
        // The area's quarter size comes out as 160 x 139, hence the picture of 640 x 556 that
        // ExpectPicture asks for.
        const lodra::DrawingArea area = lodra::DrawingAreaOf(320, 278);
        s->cx = area.cx;
        s->wx = area.wx;
        s->wy = area.wy;
        s->bdrStyle = true;
        s->ShowvalMode = 2;
        for (int i = 0; i < 4; ++i) s->ModeColor[i] = kFills[i];
        s->ModeColor[10] = kBackground;
        s->BuildTriangle();
        s->Blineno = 6;
        metafile.SetWidth(4 * s->wx);
        metafile.SetHeight(4 * s->wy);
        {
            // The canvas needs its own block: the recording reaches the metafile only when the
            // canvas is destroyed, and the loop below would otherwise find no records.
            vcl::TMetafileCanvas canvas(&metafile, nullptr);
            lodra::RenderVector(*s, canvas);
        }
        // Drawing order is kept, because the tests match records to SVG elements and to cells by
        // index alone.
        for (const draw::MetaRecord& r : metafile.Records()) {
            if (auto* e = std::get_if<EllipseRecord>(&r)) ellipses.push_back(*e);
            if (auto* t = std::get_if<TextRecord>(&r)) texts.push_back(*t);
        }
        // Six rows hold 1 + 2 + ... + 6 = 21 cells, each with one ellipse and one text.
        ASSERT_EQ(ellipses.size(), 21u);
        // The tests dereference fill and stroke without looking, so both must be set on every
        // ellipse.
        for (const EllipseRecord& e : ellipses) ASSERT_TRUE(e.fill && e.stroke);
        ASSERT_EQ(texts.size(), 21u);
        ASSERT_TRUE(dir.isValid());
    }

    // Runs a tool, or skips the test when it is not installed.
    bool Tool(const QString& program, const QStringList& args) {
        // The skip itself is left to the caller, since GTEST_SKIP returns only from the function
        // it stands in. A tool that is found but fails still gives true, with the failure
        // recorded.
        if (QStandardPaths::findExecutable(program).isEmpty()) return false;
        QProcess p;
        p.start(program, args);
        EXPECT_TRUE(p.waitForFinished(60000)) << program.toStdString();
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return true;
    }

    // The file is closed, and so flushed, when f goes out of scope on return; the tool started
    // next reads it complete.
    QString Write(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    QByteArray Read(const QString& path) {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        return f.readAll();
    }

    // The rasterised picture: its size, the fill inside every cell clear of the text, the
    // outline on the top of every ring, the background in a corner, and ink at the apex.
    void ExpectPicture(const QImage& img) {
        // An image that could not be loaded has width 0 and stops here, before any pixel is asked
        // for.
        ASSERT_EQ(img.width(), 640);
        ASSERT_EQ(img.height(), 556);
        auto at = [&](int x, int y) { return vcl::FromRgb32(img.pixel(x, y)); };
        EXPECT_LE(Diff(at(1, 1), kBackground), 2);
        EXPECT_LE(Diff(at(638, 554), kBackground), 2);
        const int R = lodra::ComputeVectorQuantities(*s).R;
        // Counts along with n and r, so the ellipses must have been recorded row by row, left to
        // right in r.
        size_t i = 0;
        for (int n = 0; n < 6; ++n)
            for (int r = 0; r <= n; ++r, ++i) {
                const QPoint c = CopyCentre(*s, n, r);
                const uint32_t fill = s->ModeColor[s->lodranum[n][r]];
                // Three quarters of the radius above and below the centre is inside the circle but
                // away from the number in its middle.
                EXPECT_LE(Diff(at(c.x(), c.y() - 3 * R / 4), fill), 2) << n << "," << r;
                EXPECT_LE(Diff(at(c.x(), c.y() + 3 * R / 4), fill), 2) << n << "," << r;
                if (n > 0) {
                    // The outline is narrow and its edge pixels blend with their neighbours, so it
                    // gets a wider tolerance than the flat fills.
                    EXPECT_LE(Diff(at(c.x(), c.y() - R), ellipses[i].stroke->colour), 24)
                        << n << "," << r;
                }
            }
        // The apex "1" in black on white: some pixel near the centre is nearly black.
        const QPoint apex = CopyCentre(*s, 0, 0);
        // Smoothed glyphs have grey edges, so the minimum over a square of about R pixels a side
        // is taken instead of one chosen pixel.
        int darkest = 255;
        for (int y = apex.y() - R / 2; y <= apex.y() + R / 2; ++y)
            for (int x = apex.x() - R / 2; x <= apex.x() + R / 2; ++x)
                darkest = std::min(darkest, qGray(img.pixel(x, y)));
        EXPECT_LT(darkest, 60);
    }

    std::unique_ptr<LodraState> s;
    vcl::TMetafile metafile;
    std::vector<EllipseRecord> ellipses;
    std::vector<TextRecord> texts;
    // Removed with its files when the fixture goes; each test has its own.
    QTemporaryDir dir;
};

// The metafile is checked twice: converted to SVG, its elements are compared with the records one
// by one, then that SVG is rasterised and its pixels are checked.
TEST_F(CopyFormatsTest, MetafileAsAnotherProgramReadsIt) {
    const QString emf = Write("copy.emf", draw::EmfBytes(metafile.Picture()));
    const QString converted = dir.filePath("from-emf.svg");
    if (!Tool("emf2svg-conv", {"-i", emf, "-o", converted})) GTEST_SKIP() << "no emf2svg-conv";
    const std::vector<Element> all = Elements(Read(converted));
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all[0].name, "svg");
    EXPECT_EQ(Number(all[0], "width"), 640);
    EXPECT_EQ(Number(all[0], "height"), 556);

    std::vector<Element> found, words;
    for (const Element& e : all) {
        if (e.name == "ellipse") found.push_back(e);
        if (e.name == "text") words.push_back(e);
    }
    // Equal counts make the shared index below valid.
    ASSERT_EQ(found.size(), ellipses.size());
    for (size_t i = 0; i < found.size(); ++i) {
        const draw::Box b = ellipses[i].box;
        // Dividing by 2.0 keeps the half pixel of an odd sum: edges 10 and 21 give 15.5. Halves
        // are exact in a double, so plain equality works.
        EXPECT_EQ(Number(found[i], "cx"), (b.left + b.right) / 2.0) << i;
        EXPECT_EQ(Number(found[i], "cy"), (b.top + b.bottom) / 2.0) << i;
        EXPECT_EQ(Number(found[i], "rx"), (b.right - b.left) / 2.0) << i;
        EXPECT_EQ(ColourOf(found[i], "fill"), *ellipses[i].fill) << i;
        EXPECT_EQ(ColourOf(found[i], "stroke"), ellipses[i].stroke->colour) << i;
        EXPECT_EQ(Number(found[i], "stroke-width"), ellipses[i].stroke->width) << i;
    }
    ASSERT_EQ(words.size(), texts.size());
    for (size_t i = 0; i < words.size(); ++i) {
        EXPECT_EQ(words[i].text, texts[i].text) << i;
        EXPECT_EQ(ColourOf(words[i], "fill"), texts[i].colour) << i;
        EXPECT_EQ(Number(words[i], "x"), texts[i].x) << i;
    }

    const QString png = dir.filePath("from-emf.png");
    // The element checks above have run by now, so a missing rasteriser leaves out only the pixel
    // check.
    if (!Tool("rsvg-convert", {converted, "-o", png})) GTEST_SKIP() << "no rsvg-convert";
    ExpectPicture(QImage(png));
}

TEST_F(CopyFormatsTest, SvgAsAnotherProgramReadsIt) {
    const QByteArray bytes = draw::SvgBytes(metafile.Picture());
    const QString svg = Write("copy.svg", bytes);
    const QString png = dir.filePath("from-svg.png");
    if (!Tool("rsvg-convert", {svg, "-o", png})) GTEST_SKIP() << "no rsvg-convert";
    ExpectPicture(QImage(png));

    size_t circles = 0, words = 0;
    for (const Element& e : Elements(bytes)) {
        // Each comparison adds 1 or 0, giving one ellipse and one text for each of the 21 cells.
        circles += e.name == "ellipse";
        words += e.name == "text";
    }
    EXPECT_EQ(circles, 21u);
    EXPECT_EQ(words, 21u);
}

}  // namespace
