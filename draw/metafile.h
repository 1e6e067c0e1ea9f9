#pragma once
// A picture recorded as drawing calls: a metafile of a fixed size in pixels and the canvas
// that records into it. The canvas measures text against the screen's fonts, so the
// recorded calls carry the text geometry that players need.
#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QString>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/graphics.h"
#include "platform/types.h"

namespace draw {

struct FillRectRecord {
    vcl::TRect rect;
    vcl::TColor color;
};

// An ellipse in its bounding box, filled with the brush and outlined with the pen, the
// stroke centred on the outline.
struct EllipseRecord {
    vcl::TRect box;
    vcl::TBrush brush;
    vcl::TPen pen;
};

// A line of text with its top-left corner at (x, y), in a regular font of `font.Height`
// (negative: the em height in pixels). An opaque text sits on a box of the background colour.
struct TextRecord {
    int x = 0, y = 0;
    QString text;
    vcl::TFont font;
    bool opaque = false;
    vcl::TColor background = vcl::clWhite;
    int ascent = 0;
    int height = 0;
    std::vector<int> advances;  // one per UTF-16 unit, kerning included; they sum to the width
};

using MetaRecord = std::variant<FillRectRecord, EllipseRecord, TextRecord>;

class TMetafile {
  public:
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetWidth(int w) { width_ = w < 0 ? 0 : w; }
    void SetHeight(int h) { height_ = h < 0 ? 0 : h; }
    // The calls of the last completed recording, in order.
    const std::vector<MetaRecord>& Records() const { return records_; }

  private:
    friend class TMetafileCanvas;
    int width_ = 0;
    int height_ = 0;
    std::vector<MetaRecord> records_;
};

// Records into a metafile; the recording replaces the metafile's content when the canvas
// is released. Without a reference device (0) text is measured against the screen.
class TMetafileCanvas {
  public:
    TMetafileCanvas(TMetafile* metafile, void* referenceDevice);
    ~TMetafileCanvas();
    TMetafileCanvas(const TMetafileCanvas&) = delete;
    TMetafileCanvas& operator=(const TMetafileCanvas&) = delete;

    vcl::TBrush Brush;
    vcl::TPen Pen;
    // Name, size in points at 96 pixels per inch, colour; the style is never changed.
    vcl::TFont Font;
    // The same font through the calls the screen canvas takes.
    void SetFontName(const QString& name) { Font.Name = name; }
    void SetFontSize(int points) { Font.SetSize(points); }
    void SetFontColor(vcl::TColor c) { Font.Color = c; }
    int FontSize() const { return Font.Size(); }

    void FillRect(const vcl::TRect& r);
    void Ellipse(int left, int top, int right, int bottom);
    int TextWidth(const QString& text);
    int TextHeight(const QString& text);
    // No background box when the brush is clear.
    void TextOut(int x, int y, const QString& text);

  private:
    const QFontMetrics& Metrics();
    // How far the pen steps from each UTF-16 unit to the next, laid out as one line.
    std::vector<int> Advances(const QString& text);
    // From c to the next character, kerning included; kept per pair for the font.
    double Step(QChar c, QChar next);

    TMetafile* metafile_;
    std::vector<MetaRecord> records_;
    vcl::TFont measured_;
    QFont measuredFont_;
    std::unique_ptr<QFontMetrics> metrics_;
    std::unique_ptr<QFontMetricsF> exact_;
    std::unordered_map<uint32_t, double> steps_;
};

}  // namespace draw
