// The recording canvas: what each call records for the picture writers, and the text
// geometry players are told of each character's place.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QPalette>
#include <QString>
#include <QTextLayout>
#include <variant>

#include "platform/metafile.h"

namespace {

constexpr draw::Colour Bgr(int r, int g, int b) {
    return static_cast<draw::Colour>(r | g << 8 | b << 16);
}

draw::Colour FromQt(const QColor& c) {
    return Bgr(c.red(), c.green(), c.blue());
}

// Styles become a fill and a stroke or none; the colours of the system palette are
// recorded as the screen shows them, since the writers know no palette.
TEST(MetafileCanvasTest, RecordsShapesInPlainColours) {
    const QPalette pal = QApplication::palette();
    vcl::TMetafile mf;
    {
        vcl::TMetafileCanvas canvas(&mf, nullptr);
        canvas.Brush.Color = vcl::clBtnFace;
        canvas.FillRect(vcl::Rect(1, 2, 30, 40));
        canvas.Brush.Color = 0x00336699;
        canvas.Pen.Color = vcl::clWindowText;
        canvas.Pen.Width = 3;
        canvas.Ellipse(5, 6, 7, 8);
        canvas.Brush.Style = vcl::TBrushStyle::bsClear;
        canvas.Pen.Style = vcl::TPenStyle::psClear;
        canvas.Ellipse(-5, -6, 70, 80);
        EXPECT_TRUE(mf.Records().empty()) << "the recording lands when the canvas goes";
    }
    ASSERT_EQ(mf.Records().size(), 3u);
    const auto& f = std::get<draw::FillRectRecord>(mf.Records()[0]);
    EXPECT_EQ(f.rect, (draw::Box{1, 2, 30, 40}));
    EXPECT_EQ(f.colour, FromQt(pal.color(QPalette::Window)));

    const auto& solid = std::get<draw::EllipseRecord>(mf.Records()[1]);
    EXPECT_EQ(solid.box, (draw::Box{5, 6, 7, 8}));
    EXPECT_EQ(solid.fill, std::optional<draw::Colour>(Bgr(0x99, 0x66, 0x33)));
    ASSERT_TRUE(solid.stroke);
    EXPECT_EQ(*solid.stroke, (draw::Stroke{FromQt(pal.color(QPalette::WindowText)), 3}));

    const auto& clear = std::get<draw::EllipseRecord>(mf.Records()[2]);
    EXPECT_EQ(clear.box, (draw::Box{-5, -6, 70, 80}));
    EXPECT_FALSE(clear.fill);
    EXPECT_FALSE(clear.stroke);
}

// A text takes the font's name as given, its em height in pixels and its colour, and sits
// on the brush's colour unless the brush is clear; an empty one is not recorded.
TEST(MetafileCanvasTest, RecordsTextsWithTheirFontAndBox) {
    vcl::TMetafile mf;
    int ascent = 0, height = 0;
    {
        vcl::TMetafileCanvas canvas(&mf, nullptr);
        canvas.SetFontName("arial");
        canvas.SetFontSize(12);  // 16 pixels
        canvas.SetFontColor(0x000000FF);
        canvas.Brush.Color = 0x0000FF00;
        canvas.TextOut(3, 4, "12");
        canvas.TextOut(3, 4, "");
        canvas.Brush.Style = vcl::TBrushStyle::bsClear;
        canvas.Font.Height = 0;  // the default size
        canvas.TextOut(-3, -4, "7");
        QFont probe = vcl::ToQFont(canvas.Font);
        probe.setHintingPreference(QFont::PreferNoHinting);
        ascent = QFontMetrics(probe).ascent();
        height = QFontMetrics(probe).height();
    }
    ASSERT_EQ(mf.Records().size(), 2u);
    const auto& opaque = std::get<draw::TextRecord>(mf.Records()[0]);
    EXPECT_EQ(opaque.text, "12");
    EXPECT_EQ(opaque.fontName, "arial");
    EXPECT_EQ(opaque.pixelSize, 16);
    EXPECT_EQ(opaque.colour, Bgr(0xFF, 0, 0));
    EXPECT_TRUE(opaque.opaque);
    EXPECT_EQ(opaque.background, Bgr(0, 0xFF, 0));

    const auto& clear = std::get<draw::TextRecord>(mf.Records()[1]);
    EXPECT_EQ(clear.x, -3);
    EXPECT_EQ(clear.y, -4);
    EXPECT_EQ(clear.pixelSize, 11);
    EXPECT_FALSE(clear.opaque);
    EXPECT_EQ(clear.ascent, ascent);
    EXPECT_EQ(clear.height, height);
}

// Players put each character where the sum of the advances before it says; a kerned pair
// must come out as Qt lays out the whole line, and the advances must add up to the width
// the text was centred by.
TEST(MetafileTextTest, AdvancesCarryTheKerningAndAddUpToTheWidth) {
    const char* const texts[] = {"11", "111", "2117", "1011", "9223372036854775807", "77", "a7"};
    for (int points : {5, 12, 24, 48, 88}) {
        for (const char* text : texts) {
            SCOPED_TRACE(testing::Message() << points << " pt " << text);
            vcl::TMetafile mf;
            int width = 0;
            vcl::TFont font;
            {
                vcl::TMetafileCanvas canvas(&mf, nullptr);
                canvas.Font.Name = "arial";
                canvas.Font.SetSize(points);
                font = canvas.Font;
                width = canvas.TextWidth(text);
                canvas.TextOut(3, 4, text);
            }
            ASSERT_EQ(mf.Records().size(), 1u);
            const auto& t = std::get<draw::TextRecord>(mf.Records()[0]);
            const QString s = QString::fromLatin1(text);
            ASSERT_EQ(t.advances.size(), size_t(s.size()));

            // Qt's own layout of the line, glyph by glyph.
            QFont qfont = vcl::ToQFont(font);
            qfont.setHintingPreference(QFont::PreferNoHinting);
            QTextLayout layout(s, qfont);
            layout.beginLayout();
            layout.createLine();
            layout.endLayout();
            const QList<QGlyphRun> runs = layout.glyphRuns();
            ASSERT_EQ(runs.size(), 1);
            const QList<QPointF> at = runs[0].positions();
            ASSERT_EQ(at.size(), s.size());
            EXPECT_EQ(width, QFontMetrics(qfont).horizontalAdvance(s));
            int pen = 0;
            for (qsizetype k = 0; k < s.size(); ++k) {
                EXPECT_NEAR(pen, at[k].x(), 0.5 + 1e-9) << "character " << k;
                pen += t.advances[size_t(k)];
            }
            EXPECT_EQ(pen, width);
            EXPECT_EQ(t.Width(), width);
        }
    }
    // The pair this is about: the first of two ones steps less than a lone one.
    vcl::TMetafile mf;
    vcl::TMetafileCanvas canvas(&mf, nullptr);
    canvas.Font.Name = "arial";
    canvas.Font.SetSize(24);
    EXPECT_LT(canvas.TextWidth("11"), 2 * canvas.TextWidth("1"));
}

// A picture changes fonts from text to text and comes back to earlier ones: each text is
// measured in the font set for it, whatever was measured before, and a colour is no font.
TEST(MetafileTextTest, FontsTakenInTurnMeasureAsTheirOwn) {
    struct Face {
        const char* name;
        int points;
        vcl::TFontStyles style;
    };
    const Face faces[] = {{"arial", 24, 0},
                          {"arial", 7, 0},
                          {"arial", 24, vcl::fsBold},
                          {"times new roman", 24, 0},
                          {"arial", 60, 0}};
    const char* const texts[] = {"1011", "7", "a7", "lilt", "123456789"};
    vcl::TMetafile mf;
    vcl::TMetafileCanvas canvas(&mf, nullptr);
    for (int round = 0; round < 2; ++round) {
        for (const Face& face : faces) {
            for (const char* text : texts) {
                SCOPED_TRACE(testing::Message() << face.name << " " << face.points << " pt "
                                                << face.style << " " << text << " " << round);
                canvas.Font.Name = face.name;
                canvas.Font.SetSize(face.points);
                canvas.Font.Style = face.style;
                canvas.Font.Color = round ? 0x00FFFFFFu : 0u;
                QFont qfont = vcl::ToQFont(canvas.Font);
                qfont.setHintingPreference(QFont::PreferNoHinting);
                const QFontMetrics qt(qfont);
                EXPECT_EQ(canvas.TextWidth(text), qt.horizontalAdvance(QString::fromLatin1(text)));
                EXPECT_EQ(canvas.TextHeight(text), qt.height());
            }
        }
    }
}

}  // namespace
