// The SVG writer against a plain one that gives every element its presentation as
// attributes (the form the copy had before styles were shared): the same drawing
// elements in the same order, and the same pixels from rsvg-convert and from Qt's own
// SVG renderer.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <memory>

#include "draw/metafile.h"
#include "draw/svg_writer.h"
#include "render/vector_renderer.h"

namespace {

using namespace draw;

// HexRgb gives "#rrggbb" without alpha, so fills, strokes and text colours share one spelling.
QString Colour(vcl::TColor c) {
    return vcl::ToQColor(c).name(QColor::HexRgb);
}

// One Write overload per record type. The std::visit in PlainSvg picks among them at compile time,
// so a new alternative in MetaRecord needs an overload here before the test builds.
void Write(QXmlStreamWriter& w, const FillRectRecord& f) {
    w.writeEmptyElement("rect");
    w.writeAttribute("x", QString::number(f.rect.Left));
    w.writeAttribute("y", QString::number(f.rect.Top));
    w.writeAttribute("width", QString::number(f.rect.Width()));
    w.writeAttribute("height", QString::number(f.rect.Height()));
    w.writeAttribute("fill", Colour(f.color));
}

void Write(QXmlStreamWriter& w, const EllipseRecord& e) {
    w.writeEmptyElement("ellipse");
    // Dividing by 2.0 keeps the half of an odd sum: edges 0 and 5 give a centre of 2.5.
    // QString::number writes a whole result without a fraction ("3"), and Drawing compares these
    // strings as text, so the spelling matters.
    w.writeAttribute("cx", QString::number((e.box.Left + e.box.Right) / 2.0));
    w.writeAttribute("cy", QString::number((e.box.Top + e.box.Bottom) / 2.0));
    w.writeAttribute("rx", QString::number(e.box.Width() / 2.0));
    w.writeAttribute("ry", QString::number(e.box.Height() / 2.0));
    // "none" has to be written out, because SVG fills a shape with black when the attribute is
    // absent.
    w.writeAttribute("fill", e.brush.Style == vcl::TBrushStyle::bsClear ? QString("none")
                                                                        : Colour(e.brush.Color));
    if (e.pen.Style == vcl::TPenStyle::psClear || e.pen.Width <= 0) {
        w.writeAttribute("stroke", "none");
    } else {
        w.writeAttribute("stroke", Colour(e.pen.Color));
        w.writeAttribute("stroke-width", QString::number(e.pen.Width));
    }
}

void Write(QXmlStreamWriter& w, const TextRecord& t) {
    // The background box is written first so that it lies beneath the text. Its width is the sum
    // of the advances: 7, 7 and 4 give 18.
    if (t.opaque) {
        int width = 0;
        for (const int a : t.advances) width += a;
        Write(w, FillRectRecord{vcl::Rect(t.x, t.y, t.x + width, t.y + t.height), t.background});
    }
    QStringList families;
    // The quotes keep a family name with spaces together, and the comma-joined list lets the
    // renderer fall back from one family to the next.
    for (const QString& f : vcl::FontFamilies(t.font.Name)) families << "'" + f + "'";
    w.writeStartElement("text");
    w.writeAttribute("x", QString::number(t.x));
    // The record's y is the top of the text, while SVG places text by its baseline: y 10 with an
    // ascent of 12 is written as 22.
    w.writeAttribute("y", QString::number(t.y + t.ascent));
    w.writeAttribute("font-family", families.join(','));
    w.writeAttribute("font-size", QString::number(vcl::ToQFont(t.font).pixelSize()));
    w.writeAttribute("fill", Colour(t.font.Color));
    // Without this, a renderer may collapse runs of spaces and drop those at the ends.
    w.writeAttribute("xml:space", "preserve");
    w.writeCharacters(t.text);
    w.writeEndElement();
}

// Writes the records in metafile order, each carrying its own presentation. The viewBox equals the
// size in pixels, so one user unit is one pixel and the records' coordinates go in unscaled.
QByteArray PlainSvg(const TMetafile& m) {
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.writeStartDocument();
    w.writeStartElement("svg");
    w.writeDefaultNamespace("http://www.w3.org/2000/svg");
    w.writeAttribute("version", "1.1");
    const QString width = QString::number(m.Width()), height = QString::number(m.Height());
    w.writeAttribute("width", width);
    w.writeAttribute("height", height);
    w.writeAttribute("viewBox", "0 0 " + width + " " + height);
    for (const MetaRecord& r : m.Records())
        std::visit([&](const auto& rec) { Write(w, rec); }, r);
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

// The drawing elements in order with their geometry and text: what must not change.
QString Drawing(const QByteArray& svg) {
    // One entry per element; character data is appended to the entry before it.
    QStringList out;
    bool inStyle = false;
    QXmlStreamReader xml(svg);
    while (!xml.atEnd()) {
        xml.readNext();
        // The flag is raised by the start of a style element and dropped by the next tag, which
        // includes its own end tag. Character tokens leave it alone, so the style rules are not
        // taken for the text of a drawing element.
        if (xml.isStartElement() || xml.isEndElement())
            inStyle = xml.isStartElement() && xml.name() == QLatin1String("style");
        // Groups are left out because they only carry shared presentation. The svg root stays in,
        // so its width and height are compared too.
        if (xml.isStartElement() && xml.name() != QLatin1String("g") && !inStyle) {
            QString e = xml.name().toString();
            // Asking for the names in a fixed order makes the order of attributes in the file
            // irrelevant. Colours, strokes and fonts are left to the pixel comparisons.
            for (const char* a : {"x", "y", "width", "height", "cx", "cy", "rx", "ry"})
                if (xml.attributes().hasAttribute(a))
                    e += QString(" %1=%2").arg(a, xml.attributes().value(a).toString());
            out << e;
        } else if (xml.isCharacters() && !xml.isWhitespace() && !inStyle && !out.isEmpty()) {
            out.back() += " '" + xml.text().toString() + "'";
        }
    }
    // The loop also ends at malformed XML, which would otherwise only show up as a shorter list.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return out.join('\n');
}

QImage QtPixels(const QByteArray& svg, const QSize& size) {
    QSvgRenderer renderer(svg);
    EXPECT_TRUE(renderer.isValid());
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents, so unpainted pixels could differ at random without
    // this.
    img.fill(Qt::transparent);
    QPainter p(&img);
    renderer.render(&p);
    return img;
}

// Pixels that differ between two images of one size, with the first of them.
std::string Differences(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return "sizes differ";
    // The scan goes row by row, and count++ == 0 holds just for the first difference, so fx and fy
    // keep the topmost, then leftmost, one.
    int count = 0, fx = -1, fy = -1;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y) && count++ == 0) fx = x, fy = y;
    if (!count) return "";
    return std::to_string(count) + " pixels, first at " + std::to_string(fx) + "," +
           std::to_string(fy) + ": " + QString::number(a.pixel(fx, fy), 16).toStdString() +
           " against " + QString::number(b.pixel(fx, fy), 16).toStdString();
}

// The name becomes the test's suffix, so it must be unique and usable in an identifier. The
// picture is 4 wx by 4 wy pixels: 160 and 139 give 640 x 556.
struct Picture {
    const char* name;
    int rows, wx, wy, textMode;
    bool borders;
};

class SvgWriterTest : public ::testing::TestWithParam<Picture> {
  protected:
    void SetUp() override {
        const Picture& p = GetParam();
        auto s = std::make_unique<lodra::LodraState>();
        // These must be set before BuildTriangle, which lays out the cells from them. Modulus 4
        // leaves residues 0 to 3, hence four colours below; slot 10 is the background.
        s->LineNo = p.rows, s->ModeNo = 4, s->wx = p.wx, s->wy = p.wy;
        s->bdrStyle = p.borders, s->ShowvalMode = p.textMode;
        const uint32_t colours[] = {0x0000C0, 0x00C0FFC0, 0x00804000, 0x00FFFFFF};
        for (int i = 0; i < 4; ++i) s->ModeColor[i] = colours[i];
        s->ModeColor[10] = 0x00336699;
        s->BuildTriangle();
        s->Blineno = p.rows;
        metafile.SetWidth(4 * s->wx);
        metafile.SetHeight(4 * s->wy);
        draw::TMetafileCanvas canvas(&metafile, nullptr);
        lodra::RenderVector(*s, canvas);
        // An opaque text too, which brings its background box.
        canvas.Brush.Style = vcl::TBrushStyle::bsSolid;
        canvas.Brush.Color = 0x0000FF00;
        // The ampersand and angle brackets have to be escaped by both writers; Drawing reads them
        // back unescaped.
        canvas.TextOut(10, 10, "12 & <3>");
    }
    TMetafile metafile;
};

TEST_P(SvgWriterTest, SameElementsAndPixelsAsThePlainForm) {
    const QByteArray plain = PlainSvg(metafile), ours = SvgBytes(metafile);
    EXPECT_EQ(Drawing(ours).toStdString(), Drawing(plain).toStdString());
    EXPECT_LT(ours.size(), plain.size());
    EXPECT_EQ(ours.capacity(), ours.size()) << "the clipboard keeps these bytes as they are";
    // The leading space keeps stroke-width from matching as width. The quote straight after ".0"
    // lets a value such as 12.05 through.
    const QRegularExpression fraction(R"( (cx|cy|rx|ry|x|y|width|height)="-?\d+\.0")");
    EXPECT_FALSE(QString::fromUtf8(ours).contains(fraction)) << "whole numbers carry no fraction";

    const QSize size(metafile.Width(), metafile.Height());
    EXPECT_EQ(Differences(QtPixels(ours, size), QtPixels(plain, size)), "") << "Qt's renderer";

    // Skipping leaves the test here; the checks above have already run, and a failure among them
    // still counts.
    if (QStandardPaths::findExecutable("rsvg-convert").isEmpty()) GTEST_SKIP() << "no rsvg-convert";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The lambda returns an image, so it can only use EXPECT: the ASSERT macros need a function
    // returning void.
    auto rsvg = [&](const QString& name, const QByteArray& svg) {
        QFile f(dir.filePath(name + ".svg"));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(svg);
        // Closing flushes the bytes to disk before the other process reads them.
        f.close();
        QProcess p;
        p.start("rsvg-convert", {f.fileName(), "-o", dir.filePath(name + ".png")});
        EXPECT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        // Both images get one pixel format. A file that can't be loaded gives a null image, whose
        // size then fails the checks below.
        return QImage(dir.filePath(name + ".png")).convertToFormat(QImage::Format_ARGB32);
    };
    const QImage a = rsvg("ours", ours), b = rsvg("plain", plain);
    ASSERT_EQ(a.size(), size);
    EXPECT_EQ(Differences(a, b), "");
}

// The cases cover text modes 0, 1 and 2, with and without borders. ManySmallCells has 150 x 151 /
// 2 = 11325 cells.
INSTANTIATE_TEST_SUITE_P(
    Pictures, SvgWriterTest,
    ::testing::Values(Picture{"ValuesWithOutlines", 6, 160, 139, 2, true},
                      Picture{"ResiduesWithoutOutlines", 12, 150, 130, 1, false},
                      Picture{"ManySmallCells", 150, 300, 260, 2, true},
                      Picture{"OddRadii", 9, 97, 84, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
