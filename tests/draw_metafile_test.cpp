// The recording canvas's text geometry: what players are told of each character's place.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QGlyphRun>
#include <QString>
#include <QTextLayout>
#include <variant>

#include "draw/metafile.h"

namespace {

// Players put each character where the sum of the advances before it says; a kerned pair
// must come out as Qt lays out the whole line, and the advances must add up to the width
// the text was centred by.
TEST(MetafileTextTest, AdvancesCarryTheKerningAndAddUpToTheWidth) {
    const char* const texts[] = {"11", "111", "2117", "1011", "9223372036854775807", "77", "a7"};
    for (int points : {5, 12, 24, 48, 88}) {
        for (const char* text : texts) {
            SCOPED_TRACE(testing::Message() << points << " pt " << text);
            draw::TMetafile mf;
            int width = 0;
            vcl::TFont font;
            {
                draw::TMetafileCanvas canvas(&mf, nullptr);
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
        }
    }
    // The pair this is about: the first of two ones steps less than a lone one.
    draw::TMetafile mf;
    draw::TMetafileCanvas canvas(&mf, nullptr);
    canvas.Font.Name = "arial";
    canvas.Font.SetSize(24);
    EXPECT_LT(canvas.TextWidth("11"), 2 * canvas.TextWidth("1"));
}

}  // namespace
