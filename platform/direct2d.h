#pragma once
// An antialiasing canvas bound to a bitmap, drawing in the bitmap's pixels: ellipses at
// sub-pixel centres and radii, rectangles and text. Drawing happens between BeginDraw and
// EndDraw; sizes of fonts are points at 96 pixels per inch.
#include <QFont>
#include <QFontMetrics>
#include <QString>
#include <memory>

#include "platform/graphics.h"
#include "platform/types.h"

class QPainter;

namespace vcl {

struct D2D1_ELLIPSE {
    float x;
    float y;
    float radiusX;
    float radiusY;
};
inline D2D1_ELLIPSE Ellipse(float x, float y, float rx, float ry) {
    return D2D1_ELLIPSE{x, y, rx, ry};
}

class TDirect2DCanvas {
  public:
    // Binds to the bitmap behind `canvas`; `bounds` is the area it may draw in.
    TDirect2DCanvas(TCanvas* canvas, const TRect& bounds);
    ~TDirect2DCanvas();

    void BeginDraw();
    void EndDraw();

    TBrush Brush;
    TPen Pen;

    // The font is regular; its size is whole points.
    void SetFontName(const QString& name);
    void SetFontSize(int points);
    void SetFontColor(TColor c) { fontColor_ = c; }
    QString FontName() const { return fontName_; }
    int FontSize() const { return fontSize_; }
    TColor FontColor() const { return fontColor_; }

    void FillRect(const TRect& r);
    // Filled with the brush colour; negative or zero radii draw nothing.
    void FillEllipse(const D2D1_ELLIPSE& e);
    // A stroke of the pen's width and colour centred on the ellipse's outline.
    void DrawEllipse(const D2D1_ELLIPSE& e);

    int TextWidth(const QString& text);
    int TextHeight(const QString& text);
    // Top-left corner at (x, y); no background box when the brush is clear.
    void TextOut(int x, int y, const QString& text);

  private:
    const QFontMetrics& Metrics();

    TBitmap* bitmap_;
    TRect bounds_;
    std::unique_ptr<QPainter> painter_;
    QString fontName_ = "arial";
    int fontSize_ = 10;
    TColor fontColor_ = clBlack;
    QFont font_;
    std::unique_ptr<QFontMetrics> metrics_;
};

}  // namespace vcl
