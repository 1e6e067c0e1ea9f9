#pragma once
// An enhanced metafile of a fixed size in pixels and the canvas that records into it, as
// the engine's drawing records. The canvas measures text against the screen's fonts, so
// the recorded calls carry the text geometry that players need.
#include <QString>
#include <cstddef>
#include <memory>
#include <vector>

#include "draw/records.h"
#include "platform/graphics.h"
#include "platform/types.h"

namespace vcl {

class TMetafile {
  public:
    int Width() const { return picture_.width; }
    int Height() const { return picture_.height; }
    void SetWidth(int w) { picture_.width = w < 0 ? 0 : w; }
    void SetHeight(int h) { picture_.height = h < 0 ? 0 : h; }
    // The calls of the last completed recording, in order.
    const std::vector<draw::MetaRecord>& Records() const { return picture_.records; }
    // The size and the calls, as the picture writers take them.
    const draw::Picture& Picture() const { return picture_; }

  private:
    friend class TMetafileCanvas;
    draw::Picture picture_;
};

// Records into a metafile; the recording replaces the metafile's content when the canvas
// is released. Without a reference device (0) text is measured against the screen.
// Colours of the system palette are recorded as they show now.
class TMetafileCanvas {
  public:
    TMetafileCanvas(TMetafile* metafile, void* referenceDevice);
    ~TMetafileCanvas();
    TMetafileCanvas(const TMetafileCanvas&) = delete;
    TMetafileCanvas& operator=(const TMetafileCanvas&) = delete;

    TBrush Brush;
    TPen Pen;
    // Name, size in points at 96 pixels per inch, colour; the style is never changed.
    TFont Font;
    // The same font through the calls the screen canvas takes.
    void SetFontName(const QString& name) { Font.Name = name; }
    void SetFontSize(int points) { Font.SetSize(points); }
    void SetFontColor(TColor c) { Font.Color = c; }
    int FontSize() const { return Font.Size(); }

    void FillRect(const TRect& r);
    void Ellipse(int left, int top, int right, int bottom);
    int TextWidth(const QString& text);
    int TextHeight(const QString& text);
    // No background box when the brush is clear.
    void TextOut(int x, int y, const QString& text);

    // Room for this many more calls, when the caller knows how many it makes.
    void Reserve(size_t calls) { records_.reserve(records_.size() + calls); }

  private:
    // What is known of one font: its metrics and what has been measured in it. A picture
    // changes fonts from text to text, so each is kept for the whole recording.
    struct Measures;
    Measures& Measured();

    TMetafile* metafile_;
    std::vector<draw::MetaRecord> records_;
    std::vector<std::unique_ptr<Measures>> measures_;
    Measures* current_ = nullptr;
    // The advances of the text measured last, in the font it was measured in (none when
    // they are not known or already taken).
    QString measuredText_;
    Measures* measuredIn_ = nullptr;
    std::vector<int> measuredAdvances_;
};

}  // namespace vcl
