#include "platform/direct2d.h"

#include <QPainter>

namespace vcl {

namespace {

// Text is measured at 96 pixels per inch, also while the bitmap has no pixels.
QPaintDevice* MetricsDevice() {
    static QImage device = [] {
        QImage img(1, 1, QImage::Format_RGB32);
        img.setDotsPerMeterX(3780);
        img.setDotsPerMeterY(3780);
        return img;
    }();
    return &device;
}

}  // namespace

TDirect2DCanvas::TDirect2DCanvas(TCanvas* canvas, const TRect& bounds)
    : bitmap_(canvas->Bitmap()), bounds_(bounds) {}

TDirect2DCanvas::~TDirect2DCanvas() {
    if (painter_) EndDraw();
}

void TDirect2DCanvas::BeginDraw() {
    if (painter_ || bitmap_->Empty()) return;
    painter_ = std::make_unique<QPainter>(&bitmap_->Image());
    painter_->setRenderHint(QPainter::Antialiasing, true);
    painter_->setRenderHint(QPainter::TextAntialiasing, true);
    painter_->setClipRect(QRect(bounds_.Left, bounds_.Top, bounds_.Width(), bounds_.Height()));
    bitmap_->SetActivePainter(painter_.get());
}

void TDirect2DCanvas::EndDraw() {
    if (!painter_) return;
    bitmap_->SetActivePainter(nullptr);
    painter_->end();
    painter_.reset();
    bitmap_->Changed();
}

void TDirect2DCanvas::SetFontName(const QString& name) {
    fontName_ = name;
    metrics_.reset();
}

void TDirect2DCanvas::SetFontSize(int points) {
    fontSize_ = points;
    metrics_.reset();
}

const QFontMetrics& TDirect2DCanvas::Metrics() {
    if (!metrics_) {
        font_ = ToQFont(fontName_, fontSize_ * kDesignDpi / 72.0);
        metrics_ = std::make_unique<QFontMetrics>(font_, MetricsDevice());
    }
    return *metrics_;
}

void TDirect2DCanvas::FillRect(const TRect& r) {
    if (!painter_) return;
    painter_->fillRect(QRect(r.Left, r.Top, r.Width(), r.Height()), ToQColor(Brush.Color));
}

void TDirect2DCanvas::FillEllipse(const D2D1_ELLIPSE& e) {
    if (!painter_ || !(e.radiusX > 0) || !(e.radiusY > 0)) return;
    painter_->setPen(Qt::NoPen);
    painter_->setBrush(ToQColor(Brush.Color));
    painter_->drawEllipse(QPointF(e.x, e.y), e.radiusX, e.radiusY);
}

void TDirect2DCanvas::DrawEllipse(const D2D1_ELLIPSE& e) {
    if (!painter_ || !(e.radiusX > 0) || !(e.radiusY > 0) || Pen.Style == TPenStyle::psClear ||
        Pen.Width <= 0)
        return;
    QPen pen(ToQColor(Pen.Color));
    pen.setWidthF(Pen.Width);
    painter_->setPen(pen);
    painter_->setBrush(Qt::NoBrush);
    painter_->drawEllipse(QPointF(e.x, e.y), e.radiusX, e.radiusY);
}

int TDirect2DCanvas::TextWidth(const QString& text) {
    return Metrics().horizontalAdvance(text);
}

// The line height of the font, as a text extent reports it whatever the characters.
int TDirect2DCanvas::TextHeight(const QString&) {
    return Metrics().height();
}

void TDirect2DCanvas::TextOut(int x, int y, const QString& text) {
    if (!painter_ || text.isEmpty()) return;
    const QFontMetrics& m = Metrics();
    if (Brush.Style == TBrushStyle::bsSolid)
        painter_->fillRect(QRect(x, y, m.horizontalAdvance(text), m.height()),
                           ToQColor(Brush.Color));
    painter_->setFont(font_);
    painter_->setPen(ToQColor(fontColor_));
    painter_->drawText(QPoint(x, y + m.ascent()), text);
}

}  // namespace vcl
