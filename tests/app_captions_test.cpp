// Captions after the start-up scaling: whole inside their controls and their panels on
// screens smaller and larger than the design size, in Japanese and in English, with the
// indicators of radio buttons and check boxes, and the fonts as designed at a scale of 1.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>
#include <ostream>
#include <string>
#include <tuple>

#include "app/display_scale.h"
#include "app/language.h"
#include "form_fixture.h"

using namespace vcl;

namespace {

struct CaptionCase {
    const char* name;
    int screenW, screenH;
    float scale;
};
std::ostream& operator<<(std::ostream& o, const CaptionCase& c) {
    return o << c.name;
}

// A locale and the modulus label's caption in its language.
struct LanguageCase {
    const char* locale;
    const char* modulus;
};
const LanguageCase kLanguages[] = {{"ja_JP", "剰余系"}, {"en_US", "Modulus"}};
std::ostream& operator<<(std::ostream& o, const LanguageCase& c) {
    return o << c.locale;
}

const CaptionCase kCases[] = {
    {"Scale075", 620, 470, 0.7496977f},       {"Vga", 640, 480, 0.7667732f},
    {"Svga", 800, 600, 0.9584665f},           {"DesignSize", 827, 626, 1.0f},
    {"SlightlyLarger", 860, 651, 1.0399033f}, {"Laptop", 1366, 768, 1.2268371f},
    {"FullHd", 1920, 1080, 1.7252396f},       {"Uhd", 3840, 2160, 3.4504792f},
};

struct Caption {
    QString text;
    int left = 0, right = 0;  // the room for it, in the parent's pixels
};

// The room a caption has, from the control's place, the style's indicator or the glyph,
// and the inside of the parent's border.
bool CaptionOf(TControl* c, Caption& out) {
    QStyle* style = c->Widget()->style();
    int indicator = 0;
    if (auto* l = dynamic_cast<TLabel*>(c)) {
        out.text = l->Caption();
    } else if (auto* r = dynamic_cast<TRadioButton*>(c)) {
        out.text = r->Caption();
        indicator = style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, r) +
                    style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, r);
    } else if (auto* b = dynamic_cast<TCheckBox*>(c)) {
        out.text = b->Caption();
        indicator = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, b) +
                    style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, b);
    } else if (auto* s = dynamic_cast<TSpeedButton*>(c)) {
        out.text = s->Caption();
        if (!s->GlyphImage(0).isNull()) indicator = s->GlyphImage(0).width() + 4;
    } else {
        return false;
    }
    auto* panel = dynamic_cast<TPanel*>(c->Parent());
    const int inside = panel ? panel->Width() - panel->BevelWidth * 2 : c->Parent()->Width();
    out.left = c->Left() + indicator;
    out.right = std::min(c->Left() + c->Width(), inside);
    return !out.text.isEmpty();
}

class CaptionTest : public FormTest,
                    public ::testing::WithParamInterface<std::tuple<CaptionCase, LanguageCase>> {};

TEST_P(CaptionTest, EveryCaptionIsWholeInsideItsControl) {
    const auto [c, language] = GetParam();
    const lodra::Translations translations{QLocale(language.locale)};
    const auto design = MakeForm();
    // The window as described, before start-up scales and fits it.
    const auto described = std::make_unique<Tform1>(nullptr);
    ASSERT_EQ(design->Label23->Caption(), QString::fromUtf8(language.modulus));
    system.monitors = {{Rect(0, 0, c.screenW, c.screenH), Rect(0, 0, c.screenW, c.screenH)}};
    const auto f = MakeForm();
    ASSERT_FLOAT_EQ(DisplayScale, c.scale);
    int captions = 0;
    for (int i = 0; i < f->ComponentCount(); ++i) {
        auto* control = dynamic_cast<TControl*>(f->Components(i));
        Caption cap;
        if (!control || !CaptionOf(control, cap)) continue;
        ++captions;
        SCOPED_TRACE(control->Name.toStdString());
        const int room = cap.right - cap.left;
        auto width = [&](const TFont& f) {
            return QFontMetrics(ToQFont(f)).horizontalAdvance(cap.text);
        };
        const TFont font = control->Font();
        EXPECT_LE(width(font), room) << font.Size() << " pt";
        // A font is made smaller only as far as its caption needs, and only smaller, than
        // the described one scaled (which a longer caption may not fit at a scale of 1).
        const TFont descriptionFont =
            dynamic_cast<TControl*>(described->FindComponent(control->Name))->Font();
        const int scaled = DpiScale(descriptionFont.Size());
        EXPECT_LE(font.Size(), scaled);
        if (font.Size() < scaled) {
            TFont larger = font;
            larger.SetSize(font.Size() + 1);
            EXPECT_GT(width(larger), room);
        }
        EXPECT_EQ(font.Name, descriptionFont.Name);
        EXPECT_EQ(font.Style, descriptionFont.Style);
        // The indicator of a radio button or check box is whole too.
        if (auto* b = dynamic_cast<QAbstractButton*>(control->Widget())) {
            QStyleOptionButton opt;
            opt.initFrom(b);
            const bool check = dynamic_cast<TCheckBox*>(control);
            const QRect box = b->style()->subElementRect(
                check ? QStyle::SE_CheckBoxIndicator : QStyle::SE_RadioButtonIndicator, &opt, b);
            EXPECT_TRUE(b->rect().contains(box))
                << "indicator " << box.width() << "x" << box.height() << " in " << b->width() << "x"
                << b->height();
        }
        if (c.scale == 1.0f) {
            EXPECT_EQ(font, dynamic_cast<TControl*>(design->FindComponent(control->Name))->Font());
        }
    }
    EXPECT_EQ(captions, 20);  // 14 labels, 2 speed buttons, 3 radio buttons, a check box
}

INSTANTIATE_TEST_SUITE_P(Screens, CaptionTest,
                         ::testing::Combine(::testing::ValuesIn(kCases),
                                            ::testing::ValuesIn(kLanguages)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).locale;
                         });

}  // namespace
