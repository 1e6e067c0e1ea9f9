#include "platform/metafile.h"

#include <cmath>
#include <utility>
#include <variant>

namespace vcl {

namespace {

// The colour as the screen shows it, the system's colours resolved.
draw::Colour Shown(TColor c) {
    return FromRgb32(ToQColor(c).rgb());
}

// A new record of the kind at the end, to be filled in.
template <class Record>
Record& Add(std::vector<draw::MetaRecord>& records) {
    return std::get<Record>(records.emplace_back(std::in_place_type<Record>));
}

}  // namespace

TMetafileCanvas::TMetafileCanvas(TMetafile* metafile, void*) : metafile_(metafile) {}

TMetafileCanvas::~TMetafileCanvas() {
    metafile_->picture_.records = std::move(records_);
}

const QFontMetrics& TMetafileCanvas::Metrics() {
    if (!metrics_ || !(measured_ == Font)) {
        measured_ = Font;
        measuredFont_ = ToQFont(Font);
        // Players lay text out from the outlines, unhinted.
        measuredFont_.setHintingPreference(QFont::PreferNoHinting);
        metrics_ = std::make_unique<QFontMetrics>(measuredFont_);
        exact_ = std::make_unique<QFontMetricsF>(measuredFont_);
        steps_.clear();
    }
    return *metrics_;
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
    return Metrics().horizontalAdvance(text);
}

// The line height of the font, whatever the characters, as a text extent reports it.
int TMetafileCanvas::TextHeight(const QString&) {
    return Metrics().height();
}

void TMetafileCanvas::TextOut(int x, int y, const QString& text) {
    if (text.isEmpty()) return;
    const QFontMetrics& m = Metrics();
    auto& t = Add<draw::TextRecord>(records_);
    t.x = x;
    t.y = y;
    t.text = text;
    t.fontName = Font.Name;
    t.pixelSize = Font.PixelSize();
    t.colour = Shown(Font.Color);
    t.opaque = Brush.Style == TBrushStyle::bsSolid;
    t.background = Shown(Brush.Color);
    t.ascent = m.ascent();
    t.height = m.height();
    t.advances = Advances(text);
}

// Players place each character by its advance, so these carry the font's kerning: a
// character steps as far as the pair it starts is wide, less the next one's advance. The
// pen's positions are rounded, not each step, so that they add up to the text's width.
std::vector<int> TMetafileCanvas::Advances(const QString& text) {
    Metrics();
    std::vector<int> advances;
    advances.reserve(size_t(text.size()));
    double pen = 0;
    int previous = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        pen +=
            i + 1 < text.size() ? Step(text[i], text[i + 1]) : exact_->horizontalAdvance(text[i]);
        const int at = static_cast<int>(std::lround(pen));
        advances.push_back(at - previous);
        previous = at;
    }
    return advances;
}

double TMetafileCanvas::Step(QChar c, QChar next) {
    const uint32_t key = (uint32_t(c.unicode()) << 16) | next.unicode();
    auto it = steps_.find(key);
    if (it == steps_.end())
        it = steps_
                 .emplace(key, exact_->horizontalAdvance(QString(c) + next) -
                                   exact_->horizontalAdvance(next))
                 .first;
    return it->second;
}

}  // namespace vcl
