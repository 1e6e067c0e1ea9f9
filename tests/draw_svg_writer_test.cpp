// The SVG writer against a plain one that gives every element its presentation as
// attributes (the form the copy had before styles were shared): the same drawing
// elements in the same order, and the same pixels from rsvg-convert and from Qt's own
// SVG renderer. Texts and font names of any characters as an XML parser reads them back.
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
#include <climits>
#include <map>
#include <memory>

#include "draw/fonts.h"
#include "draw/svg_writer.h"
#include "platform/metafile.h"
#include "render/vector_renderer.h"

namespace {

using namespace draw;

// 0x00BBGGRR as #rrggbb.
QString Hex(draw::Colour c) {
    // Shifts bind tighter than `&`, so each channel is shifted down and then masked: 0x00804000
    // gives red 0x00, green 0x40, blue 0x80, which is #004080.
    return QColor(c & 0xFF, c >> 8 & 0xFF, c >> 16 & 0xFF).name(QColor::HexRgb);
}

// One of the `Write` overloads that `PlainSvg` picks from by record type through `std::visit`. A
// record kind without a fitting overload would fail to compile there. The text overload also calls
// this one for its background box, so it has to be declared before it.
void Write(QXmlStreamWriter& w, const FillRectRecord& f) {
    w.writeEmptyElement("rect");
    w.writeAttribute("x", QString::number(f.rect.left));
    w.writeAttribute("y", QString::number(f.rect.top));
    w.writeAttribute("width", QString::number(f.rect.right - f.rect.left));
    w.writeAttribute("height", QString::number(f.rect.bottom - f.rect.top));
    w.writeAttribute("fill", Hex(f.colour));
}

void Write(QXmlStreamWriter& w, const EllipseRecord& e) {
    w.writeEmptyElement("ellipse");
    // Dividing by 2.0 keeps the half of an odd sum: a box from 0 to 97 has its centre and its
    // radius at 48.5, where integer division would give 48.
    w.writeAttribute("cx", QString::number((e.box.left + e.box.right) / 2.0));
    w.writeAttribute("cy", QString::number((e.box.top + e.box.bottom) / 2.0));
    w.writeAttribute("rx", QString::number((e.box.right - e.box.left) / 2.0));
    w.writeAttribute("ry", QString::number((e.box.bottom - e.box.top) / 2.0));
    // `none` has to be spelled out, because an SVG shape without a fill attribute is painted
    // black.
    w.writeAttribute("fill", e.fill ? Hex(*e.fill) : QString("none"));
    // A missing pen and a pen of zero or negative width both come out as no outline, and then no
    // stroke-width is written.
    if (!e.stroke || e.stroke->width <= 0) {
        w.writeAttribute("stroke", "none");
    } else {
        w.writeAttribute("stroke", Hex(e.stroke->colour));
        w.writeAttribute("stroke-width", QString::number(e.stroke->width));
    }
}

void Write(QXmlStreamWriter& w, const TextRecord& t) {
    // The box goes out before the text so that the glyphs are painted over it. Its width is the
    // sum of the recorded advances, not a measured width: three advances of 9 at x 3 make a box
    // from 3 to 30.
    if (t.opaque) {
        int width = 0;
        for (const int a : t.advances) width += a;
        Write(w, FillRectRecord{{t.x, t.y, t.x + width, t.y + t.height}, t.background});
    }
    QStringList families;
    for (const QString& f : draw::FontFamilies(t.fontName)) families << "'" + f + "'";
    w.writeStartElement("text");
    w.writeAttribute("x", QString::number(t.x));
    // SVG places text by its baseline while the record holds the top of the line, hence the
    // ascent: top 4 and ascent 12 give y 16.
    w.writeAttribute("y", QString::number(t.y + t.ascent));
    w.writeAttribute("font-family", families.join(','));
    w.writeAttribute("font-size", QString::number(t.pixelSize));
    w.writeAttribute("fill", Hex(t.colour));
    // Without this, a renderer collapses runs of spaces and drops the leading and trailing ones.
    w.writeAttribute("xml:space", "preserve");
    w.writeCharacters(t.text);
    w.writeEndElement();
}

// Builds the reference document: a root with the picture's size, then the records in their own
// order with no groups or style sheet. Order matters, since later elements paint over earlier
// ones.
QByteArray PlainSvg(const draw::Picture& m) {
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.writeStartDocument();
    w.writeStartElement("svg");
    w.writeDefaultNamespace("http://www.w3.org/2000/svg");
    w.writeAttribute("version", "1.1");
    const QString width = QString::number(m.width), height = QString::number(m.height);
    w.writeAttribute("width", width);
    w.writeAttribute("height", height);
    w.writeAttribute("viewBox", "0 0 " + width + " " + height);
    for (const MetaRecord& r : m.records) std::visit([&](const auto& rec) { Write(w, rec); }, r);
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

// The drawing elements in order with their geometry and text: what must not change.
QString Drawing(const QByteArray& svg) {
    // Each element becomes one line, with attributes taken in a fixed order so that the order in
    // the document doesn't count. Groups and style sheets are passed over, which lets the
    // shared-style form and the plain form compare equal. Colours and fonts aren't listed; the
    // pixel comparisons cover those.
    QStringList out;
    bool inStyle = false;
    QXmlStreamReader xml(svg);
    while (!xml.atEnd()) {
        xml.readNext();
        // The flag changes only at tags, so it still holds when the characters of a style sheet
        // arrive, and it is already set when the style element itself would be listed.
        if (xml.isStartElement() || xml.isEndElement())
            inStyle = xml.isStartElement() && xml.name() == QLatin1String("style");
        if (xml.isStartElement() && xml.name() != QLatin1String("g") && !inStyle) {
            QString e = xml.name().toString();
            for (const char* a : {"x", "y", "width", "height", "cx", "cy", "rx", "ry"})
                if (xml.attributes().hasAttribute(a))
                    e += QString(" %1=%2").arg(a, xml.attributes().value(a).toString());
            out << e;
        } else if (xml.isCharacters() && !xml.isWhitespace() && !inStyle && !out.isEmpty()) {
            // Text belongs to the element listed last, so a text element reads like `text x=3 y=16
            // '7'`. Content that is only white space adds nothing.
            out.back() += " '" + xml.text().toString() + "'";
        }
    }
    // The reader also reports its end after an error, so the loop stops early on malformed XML and
    // the failure shows up here.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return out.join('\n');
}

QImage QtPixels(const QByteArray& svg, const QSize& size) {
    QSvgRenderer renderer(svg);
    EXPECT_TRUE(renderer.isValid());
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents. Clearing it makes the spots that neither document
    // paints equal in both images.
    img.fill(Qt::transparent);
    QPainter p(&img);
    renderer.render(&p);
    return img;
}

// Pixels that differ between two images of one size, with the first of them.
std::string Differences(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return "sizes differ";
    int count = 0, fx = -1, fy = -1;
    // `count++` is reached only for a pixel that differs, so every difference is counted while the
    // coordinates are set just once, at the first one in row order.
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y) && count++ == 0) fx = x, fy = y;
    // An empty string means equal images. Callers compare against "" so that a failure prints the
    // count, place and colours of the difference.
    if (!count) return "";
    return std::to_string(count) + " pixels, first at " + std::to_string(fx) + "," +
           std::to_string(fy) + ": " + QString::number(a.pixel(fx, fy), 16).toStdString() +
           " against " + QString::number(b.pixel(fx, fy), 16).toStdString();
}

// One drawing to render. The name becomes the end of the test's name, so it must be unique and
// made of letters, digits or underscores.
struct PictureCase {
    const char* name;
    int rows, wx, wy, textMode;
    bool borders;
};

// Renders the case's drawing into `metafile` before the test body runs; the test then writes that
// one picture in both forms, so any difference comes from the writers and not from the drawing.
class SvgWriterTest : public ::testing::TestWithParam<PictureCase> {
  protected:
    void SetUp() override {
        const PictureCase& p = GetParam();
        auto s = std::make_unique<lodra::LodraState>();
        s->LineNo = p.rows, s->ModeNo = 4, s->wx = p.wx, s->wy = p.wy;
        s->bdrStyle = p.borders, s->ShowvalMode = p.textMode;
        const uint32_t colours[] = {0x0000C0, 0x00C0FFC0, 0x00804000, 0x00FFFFFF};
        for (int i = 0; i < 4; ++i) s->ModeColor[i] = colours[i];
        s->ModeColor[10] = 0x00336699;
        s->BuildTriangle();
        s->Blineno = p.rows;
        // The picture is four times wx by four times wy: 160 and 139 give 640 by 556. The pixel
        // tests use this same size for their images.
        metafile.SetWidth(4 * s->wx);
        metafile.SetHeight(4 * s->wy);
        vcl::TMetafileCanvas canvas(&metafile, nullptr);
        lodra::RenderVector(*s, canvas);
        // An opaque text too, which brings its background box.
        canvas.Brush.Style = vcl::TBrushStyle::bsSolid;
        canvas.Brush.Color = 0x0000FF00;
        // The ampersand and the angle brackets need escaping in XML, so this text also checks that
        // both forms read back alike.
        canvas.TextOut(10, 10, "12 & <3>");
    }
    vcl::TMetafile metafile;
};

TEST_P(SvgWriterTest, SameElementsAndPixelsAsThePlainForm) {
    const QByteArray plain = PlainSvg(metafile.Picture()), ours = SvgBytes(metafile.Picture());
    // Coordinates are compared as strings, so both writers must agree on number format as well as
    // value: 48.5 against 48.50 would fail.
    EXPECT_EQ(Drawing(ours).toStdString(), Drawing(plain).toStdString());
    EXPECT_LT(ours.size(), plain.size());
    EXPECT_EQ(ours.capacity(), ours.size()) << "the clipboard keeps these bytes as they are";
    // Matches ` cx="320.0"` but not ` cx="48.5"`. The leading space ties the match to the start of
    // an attribute name.
    const QRegularExpression fraction(R"( (cx|cy|rx|ry|x|y|width|height)="-?\d+\.0")");
    EXPECT_FALSE(QString::fromUtf8(ours).contains(fraction)) << "whole numbers carry no fraction";

    const QSize size(metafile.Width(), metafile.Height());
    EXPECT_EQ(Differences(QtPixels(ours, size), QtPixels(plain, size)), "") << "Qt's renderer";

    // GTEST_SKIP leaves the test at this point, so the checks that need no outside tool have to
    // come before it.
    if (QStandardPaths::findExecutable("rsvg-convert").isEmpty()) GTEST_SKIP() << "no rsvg-convert";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Uses EXPECT because ASSERT contains a plain return, which a lambda returning an image can't
    // have. When a step fails, the image comes back null and the size check below stops the test.
    auto rsvg = [&](const QString& name, const QByteArray& svg) {
        QFile f(dir.filePath(name + ".svg"));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(svg);
        // Closing flushes the buffered bytes; the converter reads the file from another process
        // and could otherwise see it incomplete.
        f.close();
        QProcess p;
        p.start("rsvg-convert", {f.fileName(), "-o", dir.filePath(name + ".png")});
        EXPECT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        // Both images get the same pixel format, whatever format each PNG was loaded in. They are
        // read into memory here, before the temporary directory is removed.
        return QImage(dir.filePath(name + ".png")).convertToFormat(QImage::Format_ARGB32);
    };
    const QImage a = rsvg("ours", ours), b = rsvg("plain", plain);
    ASSERT_EQ(a.size(), size);
    EXPECT_EQ(Differences(a, b), "");
}

INSTANTIATE_TEST_SUITE_P(Pictures, SvgWriterTest,
                         ::testing::Values(PictureCase{"ValuesWithOutlines", 6, 160, 139, 2, true},
                                           PictureCase{"ResiduesWithoutOutlines", 12, 150, 130, 1,
                                                       false},
                                           PictureCase{"ManySmallCells", 150, 300, 260, 2, true},
                                           PictureCase{"OddRadii", 9, 97, 84, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Any text ----

// What an XML parser reads of a document: its texts in order and its style sheet.
struct Parsed {
    QString error;
    // One entry for each text element, including those without content.
    QStringList texts;
    QString style;
};

Parsed Parse(const QByteArray& svg) {
    Parsed p;
    QXmlStreamReader xml(svg);
    // Name of the element opened last, cleared by any end tag, so white space between elements
    // isn't taken for text.
    QString element;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            element = xml.name().toString();
            // The entry is made at the start tag because an empty element brings no characters.
            // Without it, the later texts would shift against the cases they are compared with.
            if (element == "text") p.texts << QString();
        } else if (xml.isEndElement()) {
            element.clear();
        } else if (xml.isCharacters() && element == "text") {
            // Appended rather than assigned, since the reader may hand over one element's content
            // in several pieces.
            p.texts.back() += xml.text();
        } else if (xml.isCharacters() && element == "style") {
            p.style += xml.text();
        }
    }
    if (xml.hasError()) p.error = xml.errorString();
    return p;
}

// An opaque one-line record with a 9 pixel advance for each UTF-16 unit, so a surrogate pair
// counts as two. "7" gets a box 9 wide and 18 high at 3,4 and a baseline at 16.
TextRecord Text(const QString& text, const QString& font = "arial") {
    TextRecord t;
    t.x = 3, t.y = 4, t.text = text, t.fontName = font, t.pixelSize = 16;
    t.ascent = 12, t.height = 18, t.opaque = true;
    t.advances.assign(size_t(text.size()), 9);
    return t;
}

// Taking single UTF-16 units lets a case hold NUL and unpaired surrogates exactly as given.
QString Units(std::initializer_list<char16_t> units) {
    QString s;
    for (const char16_t u : units) s += QChar(u);
    return s;
}

struct TextCase {
    const char* name;
    QString text, read;  // as recorded, and as a parser reads it back
};

// Characters XML 1.0 cannot hold are left out, a surrogate without its partner reads as
// U+FFFD, and everything else reads back as it was, markup, quotes and line breaks included.
TEST(SvgTextTest, AnyTextReadsBackAsWellFormedXml) {
    const QChar replacement(0xFFFD);
    // A carriage return survives only as a character reference, because XML parsers turn a raw one
    // into a line feed. 0x7F and 0x85 are allowed in XML 1.0 and must stay. In HighBeforeAPair the
    // first unit has no partner, while the second and third form a pair.
    const TextCase cases[] = {
        {"Markup", R"(a&b<c>d"e'f]]>g)", R"(a&b<c>d"e'f]]>g)"},
        {"Breaks", "a\tb\nc\rd\r\ne", "a\tb\nc\rd\r\ne"},
        {"Controls", Units({'1', 0, 1, 8, 0xB, 0xC, 0x1F, '2', 0x7F, 0x85}),
         Units({'1', '2', 0x7F, 0x85})},
        {"Noncharacters", Units({'x', 0xFFFE, 'y', 0xFFFF, 'z', 0xFFFD}),
         Units({'x', 'y', 'z', 0xFFFD})},
        {"Pair", Units({'<', 0xD83D, 0xDE00, '>'}), Units({'<', 0xD83D, 0xDE00, '>'})},
        {"PairAtTheTop", Units({0xDBFF, 0xDFFF}), Units({0xDBFF, 0xDFFF})},
        {"HighAtTheEnd", Units({'a', 0xD83D}), QString("a") + replacement},
        {"LowAlone", Units({0xDE00, 'b'}), replacement + QString("b")},
        {"Reversed", Units({0xDE00, 0xD83D}), QString(2, replacement)},
        {"HighBeforeAPair", Units({0xD83D, 0xD83D, 0xDE00}), replacement + Units({0xD83D, 0xDE00})},
        {"OnlyControls", Units({1, 2, 3}), ""},
    };
    // All cases share one picture, so text i belongs to case i. OnlyControls must still give a
    // text element, though nothing of its content is left.
    Picture picture{40, 30, {}};
    for (const TextCase& c : cases) picture.records.push_back(Text(c.text));
    const Parsed read = Parse(SvgBytes(picture));
    ASSERT_EQ(read.error.toStdString(), "");
    // Stops before the indexing below when a text is missing or extra.
    ASSERT_EQ(read.texts.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(read.texts[qsizetype(i)].toStdString(), cases[i].read.toStdString())
            << cases[i].name;
}

// The strings of a CSS declaration's value from `at` on, as CSS reads them: backslash
// escapes, a hex escape taking one space after it. `at` ends after the last one.
QStringList CssStrings(const QString& css, qsizetype& at) {
    QStringList out;
    // Each round starts on an opening quote; anything else ends the list.
    while (at < css.size() && css[at] == '\'') {
        QString s;
        for (++at; at < css.size() && css[at] != '\''; ++at) {
            if (css[at] != '\\') {
                s += css[at];
                continue;
            }
            ++at;
            // Up to six hex digits belong to the escape. With none, as in `\'`, the character
            // after the backslash stands for itself.
            qsizetype end = at;
            while (end < css.size() && end - at < 6 && isxdigit(css[end].unicode())) ++end;
            if (end == at) {
                s += css[at];
                continue;
            }
            s += QChar(char16_t(css.mid(at, end - at).toUInt(nullptr, 16)));
            // Leaves `at` on the last character used, since the loop steps on from there. The
            // space matters: `\1 b` is U+0001 followed by b, but `\1b` is the single character
            // U+001B.
            at = end < css.size() && css[end] == ' ' ? end : end - 1;
        }
        out << s;
        ++at;  // the closing quote
        // The comma is passed only when another quoted name follows. Otherwise `at` stays on it,
        // and the caller sees what comes after the strings.
        if (at < css.size() && css[at] == ',' && at + 1 < css.size() && css[at + 1] == '\'') ++at;
    }
    return out;
}

// A font name keeps its quotes, backslashes, markup and control characters through the
// XML and the CSS around it.
TEST(SvgTextTest, AnyFontNameReadsBackWhole) {
    // Raw, `</style>` would close the style element, `}` would end the rule and a quote would end
    // the string, so these names must be escaped on both levels.
    const TextCase cases[] = {
        {"Quotes", R"(Bob's "Sans")", R"(Bob's "Sans")"},
        {"Backslashes", R"(C:\fonts\ 1\')", R"(C:\fonts\ 1\')"},
        {"Markup", "a&b</style><x>}{", "a&b</style><x>}{"},
        {"LineBreaks", "two\nlines\r", "two\nlines\r"},
        {"Controls", Units({'a', 1, 0x1F, 'b', 0x7F}), Units({'a', 1, 0x1F, 'b', 0x7F})},
        {"LoneSurrogate", Units({'m', 0xD800}), QString("m") + QChar(0xFFFD)},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        // One picture for each name, so the first font-family in the style sheet is the one under
        // test.
        const Parsed read = Parse(SvgBytes(Picture{40, 30, {Text("7", c.text)}}));
        ASSERT_EQ(read.error.toStdString(), "");
        const QString property = "font-family:";
        qsizetype at = read.style.indexOf(property);
        ASSERT_GE(at, 0) << read.style.toStdString();
        at += property.size();
        // Moves `at` past the names, which the last check relies on: a string that ended too early
        // would leave part of the name there instead of the font size.
        const QStringList families = CssStrings(read.style, at);
        ASSERT_FALSE(families.isEmpty()) << read.style.toStdString();
        // Only the first family must be the recorded name; the ones after it are not checked.
        EXPECT_EQ(families[0].toStdString(), c.read.toStdString());
        EXPECT_TRUE(read.style.mid(at).startsWith(";font-size:16px;"))
            << "the declaration goes on after the names: " << read.style.toStdString();
    }
}

// The stroke width each ellipse is drawn with, through its group's class.
QStringList EllipseStrokes(const QByteArray& svg) {
    std::map<QString, QString> css;  // class -> declarations
    QString group;
    QStringList out;
    QXmlStreamReader xml(svg);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) continue;
        // The rules are collected as the document is read, so the style sheet has to come before
        // the ellipses that use it.
        if (xml.name() == QLatin1String("style")) {
            // Splits `.a{fill:none}` into the class `a` and the declarations `fill:none`.
            const QRegularExpression rule(R"(\.(\w+)\{([^}]*)\})");
            for (const auto& m : rule.globalMatch(xml.readElementText()))
                css[m.captured(1)] = m.captured(2);
        } else if (xml.name() == QLatin1String("g")) {
            // A group's class holds for the ellipses after it until another group opens.
            group = xml.attributes().value("class").toString();
        } else if (xml.name() == QLatin1String("ellipse")) {
            // A class without a rule gives an empty string here, and so "none".
            const auto m = QRegularExpression(R"(stroke-width:(\d+))").match(css[group]);
            out << (m.hasMatch() ? m.captured(1) : "none");
        }
    }
    return out;
}

// Numbers at the ends of int add up without wrapping, pens of any width keep their own
// style, and an empty text draws nothing, not even its box.
TEST(SvgRecordsTest, RecordsTheProgramNeverMakes) {
    constexpr int kMax = INT_MAX, kMin = INT_MIN;
    TextRecord low = Text("7");
    // Baseline 2147483647 + 2147483647 = 4294967294, beyond int, while the box keeps its width of
    // 9 at the lowest x.
    low.y = kMax, low.ascent = kMax, low.x = kMin;
    const Picture picture{
        kMax,
        kMax,
        {Text(""), EllipseRecord{{kMin, kMin, kMax, kMax}, kWhite, Stroke{kBlack, 1}},
         EllipseRecord{{0, 0, 2, 2}, kWhite, Stroke{kBlack, 4097}},
         EllipseRecord{{0, 0, 2, 2}, kWhite, Stroke{kBlack, kMax}},
         FillRectRecord{{kMin, 0, kMax, 1}, kBlack}, low}};
    const QByteArray svg = SvgBytes(picture);
    // The ellipse's centre is (-2147483648 + 2147483647) / 2 = -0.5 and its radius 4294967295 / 2
    // = 2147483647.5, so both sums need more than 32 bits and every digit has to be printed. The
    // empty text leaves no line, and the last record gives two, its box and its text.
    EXPECT_EQ(Drawing(svg).toStdString(),
              "svg width=2147483647 height=2147483647\n"
              "ellipse cx=-0.5 cy=-0.5 rx=2147483647.5 ry=2147483647.5\n"
              "ellipse cx=1 cy=1 rx=1 ry=1\n"
              "ellipse cx=1 cy=1 rx=1 ry=1\n"
              "rect x=-2147483648 y=0 width=4294967295 height=1\n"
              "rect x=-2147483648 y=2147483647 width=9 height=18\n"
              "text x=-2147483648 y=4294967294 '7'");
    EXPECT_EQ(EllipseStrokes(svg), QStringList({"1", "4097", "2147483647"}));
}

}  // namespace
