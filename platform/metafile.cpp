#include "platform/metafile.h"

#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QTextLayout>
#include <array>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <utility>
#include <variant>

namespace vcl {

namespace {

// The colour as the screen shows it, the system's colours resolved.
draw::Colour Shown(TColor c) {
    if ((c >> 24) != 0xFF) return draw::Plain(c);
    return FromRgb32(ToQColor(c).rgb());
}

// A new record of the kind at the end, to be filled in.
template <class Record>
Record& Add(std::vector<draw::MetaRecord>& records) {
    return std::get<Record>(records.emplace_back(std::in_place_type<Record>));
}

QFont Unhinted(const TFont& f) {
    QFont font = ToQFont(f);
    // Players lay text out from the outlines, unhinted.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

constexpr int kDigits = 10;

// The nearest whole pixel, halves away from zero, as std::lround; pens are sums of
// 64ths, so adding the half is exact.
int Nearest(double pen) {
    return pen >= 0 ? static_cast<int>(pen + 0.5) : static_cast<int>(std::lround(pen));
}

// The digit a unit stands for, or -1.
int DigitOf(QChar c) {
    const char16_t u = c.unicode();
    return u >= u'0' && u <= u'9' ? u - u'0' : -1;
}

}  // namespace

struct TMetafileCanvas::Measures {
    explicit Measures(const TFont& f)
        : name(f.Name),
          height(f.Height),
          style(f.Style),
          font(Unhinted(f)),
          metrics(font),
          exact(font),
          ascent(metrics.ascent()),
          lineHeight(metrics.height()) {
        digitSteps.fill(kUnknown);
        digitAdvances.fill(kUnknown);
        digitWidths.fill(kUnknown);
    }
    bool Of(const TFont& f) const {
        return f.Height == height && f.Style == style && f.Name == name;
    }

    // From c to the next character, kerning included: as far as the pair is wide, less
    // the next one's advance.
    double Step(QChar c, QChar next) {
        const int a = DigitOf(c), b = DigitOf(next);
        if (a >= 0 && b >= 0) {
            double& step = digitSteps[size_t(a * kDigits + b)];
            if (std::isnan(step) && !pairsLaidOut && ++pairsShaped > kPairsAlone)
                LayOutDigitPairs();
            if (std::isnan(step)) step = MeasureStep(c, next);
            return step;
        }
        const uint32_t key = (uint32_t(c.unicode()) << 16) | next.unicode();
        auto it = steps.find(key);
        if (it == steps.end()) it = steps.emplace(key, MeasureStep(c, next)).first;
        return it->second;
    }
    // The advance of a character alone, as the last one of a line.
    double Advance(QChar c) {
        const int d = DigitOf(c);
        if (d < 0) return exact.horizontalAdvance(c);
        double& advance = digitAdvances[size_t(d)];
        if (std::isnan(advance)) advance = exact.horizontalAdvance(c);
        return advance;
    }
    // A line of digits has no shaping beyond its pairs' kerning, so its width is the sum of
    // the steps and the last digit's width, measured as a line as the whole text would be;
    // it yields its advances on the way, for the text that is to follow. Other texts are
    // laid out whole, once each, and leave the advances empty.
    int Width(const QString& text, std::vector<int>& advances) {
        bool digits = !text.isEmpty();
        for (const QChar c : text) digits = digits && DigitOf(c) >= 0;
        if (digits) {
            const double pen = Pen(text, advances);
            return Nearest(pen + DigitWidth(DigitOf(text.back())));
        }
        advances.clear();
        auto it = widths.constFind(text);
        if (it == widths.cend()) it = widths.insert(text, metrics.horizontalAdvance(text));
        return it.value();
    }
    // Players place each character by its advance, so these carry the font's kerning. The
    // pen's positions are rounded, not each step, so that they add up to the text's width.
    // Returns where the pen stands before the last character.
    double Pen(const QString& text, std::vector<int>& advances) {
        advances.clear();
        advances.reserve(size_t(text.size()));
        double pen = 0, before = 0;
        int previous = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            before = pen;
            pen += i + 1 < text.size() ? Step(text[i], text[i + 1]) : Advance(text[i]);
            const int at = Nearest(pen);
            advances.push_back(at - previous);
            previous = at;
        }
        return before;
    }

    // A digit as a line of its own.
    double DigitWidth(int d) {
        double& width = digitWidths[size_t(d)];
        if (std::isnan(width)) width = exact.horizontalAdvance(QString(QChar(u'0' + d)));
        return width;
    }
    // The steps of every pair of digits from one line that holds them all: a glyph steps
    // to the next by its advance and their kerning, and a pair alone is as wide as that
    // and the second digit alone. Shaping each pair on its own cost more than the text
    // once a font has many, and the line more than the few that sizing a font takes.
    void LayOutDigitPairs() {
        pairsLaidOut = true;
        QString line;
        for (int a = 0; a < kDigits; ++a)
            for (int b = 0; b < kDigits; ++b) line += QChar(u'0' + a), line += QChar(u'0' + b);
        QTextLayout layout(line, font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        const QList<QGlyphRun> runs = layout.glyphRuns();
        if (runs.size() != 1 || runs[0].positions().size() != line.size()) return;
        const QList<QPointF> at = runs[0].positions();
        for (qsizetype i = 0; i + 1 < line.size(); i += 2) {
            const int a = DigitOf(line[i]), b = DigitOf(line[i + 1]);
            double& step = digitSteps[size_t(a * kDigits + b)];
            if (std::isnan(step))
                step = at[i + 1].x() - at[i].x() + DigitWidth(b) - Advance(line[i + 1]);
        }
    }

    static constexpr double kUnknown = std::numeric_limits<double>::quiet_NaN();
    double MeasureStep(QChar c, QChar next) {
        return exact.horizontalAdvance(QString(c) + next) - Advance(next);
    }

    QString name;
    int height;
    TFontStyles style;
    QFont font;
    QFontMetrics metrics;
    QFontMetricsF exact;
    int ascent, lineHeight;
    std::array<double, kDigits * kDigits> digitSteps;
    std::array<double, kDigits> digitAdvances, digitWidths;
    static constexpr int kPairsAlone = 8;
    int pairsShaped = 0;
    bool pairsLaidOut = false;
    std::unordered_map<uint32_t, double> steps;
    QHash<QString, int> widths;
};

TMetafileCanvas::TMetafileCanvas(TMetafile* metafile, void*) : metafile_(metafile) {}

TMetafileCanvas::~TMetafileCanvas() {
    metafile_->picture_.records = std::move(records_);
}

TMetafileCanvas::Measures& TMetafileCanvas::Measured() {
    if (current_ && current_->Of(Font)) return *current_;
    for (const auto& m : measures_)
        if (m->Of(Font)) return *(current_ = m.get());
    measures_.push_back(std::make_unique<Measures>(Font));
    return *(current_ = measures_.back().get());
}

void TMetafileCanvas::FillRect(const TRect& r) {
    auto& f = Add<draw::FillRectRecord>(records_);
    f.rect = {r.Left, r.Top, r.Right, r.Bottom};
    f.colour = Shown(Brush.Color);
}

void TMetafileCanvas::Ellipse(int left, int top, int right, int bottom) {
    auto& e = Add<draw::EllipseRecord>(records_);
    e.box = {left, top, right, bottom};
    if (Brush.Style != TBrushStyle::bsClear) e.fill = Shown(Brush.Color);
    if (Pen.Style != TPenStyle::psClear) e.stroke = draw::Stroke{Shown(Pen.Color), Pen.Width};
}

int TMetafileCanvas::TextWidth(const QString& text) {
    Measures& m = Measured();
    const int width = m.Width(text, measuredAdvances_);
    measuredText_ = text;
    measuredIn_ = measuredAdvances_.empty() ? nullptr : &m;
    return width;
}

// The line height of the font, whatever the characters, as a text extent reports it.
int TMetafileCanvas::TextHeight(const QString&) {
    return Measured().lineHeight;
}

void TMetafileCanvas::TextOut(int x, int y, const QString& text) {
    if (text.isEmpty()) return;
    Measures& m = Measured();
    auto& t = Add<draw::TextRecord>(records_);
    t.x = x;
    t.y = y;
    t.text = text;
    t.fontName = Font.Name;
    t.pixelSize = Font.PixelSize();
    t.colour = Shown(Font.Color);
    t.opaque = Brush.Style == TBrushStyle::bsSolid;
    t.background = Shown(Brush.Color);
    t.ascent = m.ascent;
    t.height = m.lineHeight;
    // A text is mostly drawn right after it was measured for its place.
    if (measuredIn_ == &m && text.constData() == measuredText_.constData() &&
        text.size() == measuredText_.size()) {
        t.advances = std::move(measuredAdvances_);
        measuredIn_ = nullptr;
    } else {
        m.Pen(text, t.advances);
    }
}

}  // namespace vcl
