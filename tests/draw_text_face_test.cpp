// The text faces against Qt's own layout and drawing: digit widths and kerning, glyphs and
// outlines, and the masks of whole texts against their digits blended in turn.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <string>
#include <vector>

#include "draw/raster.h"
#include "draw/text_face.h"
#include "raster_image.h"

namespace {

using draw::raster::Surface;

// Every pair of digits, where a font's kerning lives ("11" in Liberation Sans), and long
// values, from the smallest cell texts to faces too large for masks.
TEST(TextFaceTest, DigitWidthsAsQtLaysThemOutKerningIncluded) {
    std::vector<QString> texts;
    for (int a = 0; a < 10; ++a)
        for (int b = 0; b < 10; ++b) texts.push_back(QString::number(a) + QString::number(b));
    for (const char* t : {"7", "1", "111", "11111", "1111111", "11111111", "252", "2118",
                          "4294967296", "9223372036854775807", "1111111111111111111"})
        texts.push_back(t);
    // Sizes of whole and of fractional pixels, and devices that scale them.
    const std::pair<int, double> sizes[] = {
        {3, 1},  {5, 1},   {8, 1},    {13, 1},   {20, 1},    {24, 1}, {34, 1},    {51, 1},
        {88, 1}, {150, 1}, {7, 1.25}, {11, 1.5}, {17, 1.75}, {26, 2}, {54, 1.25}, {95, 1.25}};
    // (At 54 pt x1.25 five ones are a pixel wider if a kerned pair that falls halfway
    // between two 64ths of a pixel rounds away from zero, not up.)
    for (const auto& [points, scale] : sizes) {
        SCOPED_TRACE(testing::Message() << points << " pt x" << scale);
        draw::TextFace& face = draw::TextFace::Get("arial", points, scale);
        const QFontMetrics qt = face.Metrics();
        EXPECT_EQ(face.Height(), qt.height());
        EXPECT_EQ(face.Ascent(), qt.ascent());
        for (const QString& t : texts)
            EXPECT_EQ(face.Width(t), qt.horizontalAdvance(t)) << t.toStdString();
        EXPECT_EQ(face.Width("a7"), qt.horizontalAdvance("a7"));
        EXPECT_EQ(&face, &draw::TextFace::Get("arial", points, scale));
    }
    // The pair this is about: at 24 pt "11" is 33 pixels wide, not two ones of 18.
    EXPECT_EQ(draw::TextFace::Get("arial", 24).Width("11"), 33);
}

// The ink of drawn digits, as a box.
QRect Ink(const QImage& img) {
    QRect box;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qRed(img.pixel(x, y)) < 128) box |= QRect(x, y, 1, 1);
    return box;
}

struct PlacementCase {
    int points;
    double scale;  // device pixels to one of ours
    const char* text;
};

// Kerned pairs stand where Qt's own drawing puts them, the one after the pair included.
TEST(TextFaceTest, KernedDigitsStandWhereQtDrawsThem) {
    const PlacementCase cases[] = {
        {9, 1, "11"},   {16, 1, "11"}, {30, 1, "11"},   {60, 1, "11"},   {16, 1, "2117"},
        {30, 1, "111"}, {20, 2, "11"}, {20, 1.5, "11"}, {40, 1, "1011"}, {12, 2, "4116"},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.points << " pt x" << c.scale << " " << c.text);
        draw::TextFace& face = draw::TextFace::Get("arial", c.points, c.scale);
        ASSERT_LE(face.Metrics().height(), draw::TextFace::kMaxMaskPixels);
        QImage ours(420, 140, QImage::Format_RGB32), qt(420, 140, QImage::Format_RGB32);
        ours.fill(Qt::white);
        qt.fill(Qt::white);
        Surface s{reinterpret_cast<uint32_t*>(ours.bits()), 420, 140, 420};
        ASSERT_TRUE(face.DrawDigits(s, s.Bounds(), 9, 6, c.text, 0));
        {
            QPainter p(&qt);
            p.setFont(face.Font());
            p.setPen(Qt::black);
            p.drawText(QPoint(9, 6 + face.Metrics().ascent()), c.text);
        }
        const QRect got = Ink(ours), want = Ink(qt);
        ASSERT_FALSE(want.isEmpty());
        EXPECT_NEAR(got.left(), want.left(), 1);
        EXPECT_NEAR(got.right(), want.right(), 1);
        EXPECT_NEAR(got.top(), want.top(), 1);
        EXPECT_NEAR(got.bottom(), want.bottom(), 1);
    }
}

// A digit whose pen stands on a whole pixel is Qt's own glyph there, to the rounding of the
// blend; a large face's outline is where Qt's layout puts the glyphs.
TEST(TextFaceTest, DigitOnAWholePixelIsQtsGlyph) {
    const std::pair<int, double> sizes[] = {{4, 1},  {9, 1},    {10, 1},   {23, 1},
                                            {47, 1}, {9, 1.25}, {14, 1.5}, {19, 2}};
    for (const auto& [points, scale] : sizes) {
        draw::TextFace& face = draw::TextFace::Get("arial", points, scale);
        for (int d = 0; d < 10; ++d) {
            SCOPED_TRACE(testing::Message() << points << " pt x" << scale << " digit " << d);
            const QString digit = QString::number(d);
            Image ours(120, 120);
            std::fill(ours.px.begin(), ours.px.end(), 0xFFFFFFFFu);
            ASSERT_TRUE(face.DrawDigits(ours.surface(), ours.all(), 6, 4, digit, 0));
            QImage img(120, 120, QImage::Format_RGB32);
            img.fill(Qt::white);
            {
                QPainter p(&img);
                p.setFont(face.Font());
                p.setPen(Qt::black);
                p.drawText(QPoint(6, 4 + face.Ascent()), digit);
            }
            int worst = 0, ink = 0;
            for (int y = 0; y < 120; ++y)
                for (int x = 0; x < 120; ++x) {
                    const int want = qRed(img.pixel(x, y)), got = ours.px[y * 120 + x] & 0xFF;
                    worst = std::max(worst, std::abs(want - got));
                    ink += want < 255;
                }
            EXPECT_GT(ink, 0);
            EXPECT_LE(worst, 1);
        }
    }
    for (int points : {80, 150, 333}) {
        draw::TextFace& face = draw::TextFace::Get("arial", points);
        ASSERT_TRUE(face.Large()) << points;
        for (const char* t : {"1", "11", "2117", "9876543210"}) {
            SCOPED_TRACE(testing::Message() << points << " pt " << t);
            QPainterPath qt;
            qt.addText(0, 0, face.Font(), t);
            const QPainterPath& ours = face.Outline(t);
            ASSERT_EQ(ours.elementCount(), qt.elementCount());
            double worst = 0;
            for (int i = 0; i < qt.elementCount(); ++i)
                worst = std::max({worst, std::abs(ours.elementAt(i).x - qt.elementAt(i).x),
                                  std::abs(ours.elementAt(i).y - qt.elementAt(i).y)});
            EXPECT_LT(worst, 1e-9);
        }
    }
}

TEST(TextFaceTest, DigitsLookAsQtDrawsThem) {
    for (int points : {5, 9, 16, 30}) {
        draw::TextFace& face = draw::TextFace::Get("arial", points);
        const QString text = "1234567890";
        QImage ours(300, 80, QImage::Format_RGB32), qt(300, 80, QImage::Format_RGB32);
        ours.fill(Qt::white);
        qt.fill(Qt::white);
        Surface s{reinterpret_cast<uint32_t*>(ours.bits()), 300, 80, 300};
        ASSERT_TRUE(face.DrawDigits(s, s.Bounds(), 7, 5, text, 0));
        {
            QPainter p(&qt);
            p.setFont(face.Font());
            p.setPen(Qt::black);
            p.drawText(QPoint(7, 5 + face.Metrics().ascent()), text);
        }
        long diff = 0, ink = 0;
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 300; ++x) {
                diff += std::abs(qRed(ours.pixel(x, y)) - qRed(qt.pixel(x, y)));
                ink += 255 - qRed(qt.pixel(x, y));
            }
        // Glyphs at the nearest eighth of a pixel: the same ink, a little displaced.
        EXPECT_GT(ink, 0);
        EXPECT_LT(double(diff) / ink, 0.15) << points;
        EXPECT_FALSE(face.DrawDigits(s, s.Bounds(), 7, 5, "12a", 0));
        EXPECT_FALSE(face.DrawDigits(s, s.Bounds(), 7, 5, "", 0));
    }
}

// A face past the faces that keep their fonts measures, renders and outlines what it had
// not yet done as a face that kept its fonts all along. "Arial" and "arial" are the same
// font as two faces, each with its own fonts.
TEST(TextFaceTest, FaceThatLetGoOfItsFontMeasuresAndDrawsAsBefore) {
    int nextSize = 200;  // sizes no face has yet, each made holding its font
    for (int points : {27, 150}) {
        SCOPED_TRACE(testing::Message() << points << " pt");
        draw::TextFace& again = draw::TextFace::Get("arial", points);
        // Part of it done while it holds its font: a digit, a pair, two masks, an outline.
        again.Width("12");
        Image before(400, 260);
        if (!again.Large()) again.DrawDigits(before.surface(), before.all(), 5, 5, "12", 0);
        again.Outline("1");
        for (size_t i = 0; i < draw::TextFace::kLiveFaces; ++i)
            draw::TextFace::Get("arial", nextSize++);
        ASSERT_FALSE(again.HoldsFont());

        draw::TextFace& kept = draw::TextFace::Get("Arial", points);
        EXPECT_EQ(again.Height(), kept.Height());
        EXPECT_EQ(again.Ascent(), kept.Ascent());
        for (int a = 0; a < 10; ++a)
            for (int c = 0; c < 10; ++c) {
                const QString pair = QString::number(a) + QString::number(c);
                EXPECT_EQ(again.Width(pair), kept.Width(pair)) << pair.toStdString();
            }
        EXPECT_EQ(again.Width("7a"), kept.Width("7a"));
        EXPECT_TRUE(again.HoldsFont());
        for (const char* t : {"1", "12", "1234567890"})
            EXPECT_EQ(again.Outline(t), kept.Outline(t)) << t;
        if (again.Large()) continue;
        // Masks at phases the face had not rendered before it let go of its font.
        Image ours(400, 260), theirs(400, 260);
        for (int line = 0; line < 8; ++line) {
            const QString text = QString("1234567890").left(line + 2) + "1";
            ASSERT_TRUE(
                again.DrawDigits(ours.surface(), ours.all(), 5 + line, 5 + 30 * line, text, 0));
            ASSERT_TRUE(
                kept.DrawDigits(theirs.surface(), theirs.all(), 5 + line, 5 + 30 * line, text, 0));
        }
        EXPECT_EQ(ours.px, theirs.px);
    }
}

// A text is drawn from one mask of the whole text, kept by its digits: each text, drawn
// first or again, long or short, is what blending its digits' masks one by one gives, up
// to a level where two digits' masks overlap.
TEST(TextFaceTest, WholeTextsAreTheirDigitsBlendedInTurn) {
    const std::string ones(16, '1');
    const QString texts[] = {"1",
                             "11",
                             "10",
                             "01",
                             "100",
                             "1000",
                             QString::fromStdString(ones),
                             QString::fromStdString(ones + "7"),
                             "12345678901234567890123456789012",
                             "123456789012345678901234567890123",
                             "1"};
    for (int points : {4, 9, 16}) {
        draw::TextFace& face = draw::TextFace::Get("arial", points);
        for (int pass = 0; pass < 2; ++pass)
            for (const QString& text : texts) {
                SCOPED_TRACE(testing::Message() << points << " pt " << text.toStdString());
                Image whole(16 * int(text.size()) + 20, 40), digits(whole.width, whole.height);
                ASSERT_TRUE(face.DrawDigits(whole.surface(), whole.all(), 5, 7, text, 0x2040C0));
                face.ForEachDigitMask(
                    5, 7, text, [&](int left, int top, const draw::TextFace::Mask& m) {
                        draw::raster::BlendMask(digits.surface(), digits.all(), left, top, m.width,
                                                m.height, m.alpha.data(), 0x2040C0);
                    });
                int inked = 0;
                for (int y = 0; y < whole.height; ++y)
                    for (int x = 0; x < whole.width; ++x) {
                        inked += digits.at(x, y) != kGround;
                        for (int k = 0; k < 3; ++k)
                            ASSERT_NEAR(Channel(whole.at(x, y), k), Channel(digits.at(x, y), k), 1)
                                << x << "," << y;
                    }
                EXPECT_GT(inked, 0);
            }
    }
}

}  // namespace
