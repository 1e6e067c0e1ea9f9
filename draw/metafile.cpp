/*
 * Turns drawing calls into records that hold the brush, pen or font settings of that moment, so
 * changing them later affects only later calls. Records gather in the canvas and reach the
 * metafile only on destruction. Text measuring and text records share one cached set of metrics.
 */
#include "draw/metafile.h"

namespace draw {

TMetafileCanvas::TMetafileCanvas(TMetafile* metafile, void*) : metafile_(metafile) {}

TMetafileCanvas::~TMetafileCanvas() {
    // The metafile must outlive the canvas; its earlier records stay readable until this move.
    metafile_->records_ = std::move(records_);
}

const QFontMetrics& TMetafileCanvas::Metrics() {
    // Font is public and can change unnoticed, so it is compared with the font last measured.
    if (!metrics_ || !(measured_ == Font)) {
        measured_ = Font;
        QFont f = vcl::ToQFont(Font);
        // Players lay text out from the outlines, unhinted.
        f.setHintingPreference(QFont::PreferNoHinting);
        metrics_ = std::make_unique<QFontMetrics>(f);
    }
    return *metrics_;
}

void TMetafileCanvas::FillRect(const vcl::TRect& r) {
    records_.push_back(FillRectRecord{r, Brush.Color});
}

void TMetafileCanvas::Ellipse(int left, int top, int right, int bottom) {
    records_.push_back(EllipseRecord{vcl::Rect(left, top, right, bottom), Brush, Pen});
}

int TMetafileCanvas::TextWidth(const QString& text) {
    return Metrics().horizontalAdvance(text);
}

// The line height of the font, whatever the characters, as a text extent reports it.
int TMetafileCanvas::TextHeight(const QString&) {
    return Metrics().height();
}

void TMetafileCanvas::TextOut(int x, int y, const QString& text) {
    // An empty text leaves no record, not even its opaque box.
    if (text.isEmpty()) return;
    const QFontMetrics& m = Metrics();
    TextRecord t;
    t.x = x;
    t.y = y;
    t.text = text;
    t.font = Font;
    t.opaque = Brush.Style == vcl::TBrushStyle::bsSolid;
    t.background = Brush.Color;
    t.ascent = m.ascent();
    t.height = m.height();
    for (const QChar c : text) t.advances.push_back(m.horizontalAdvance(c));
    records_.push_back(std::move(t));
}

}  // namespace draw
