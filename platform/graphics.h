#pragma once
// Fonts, brushes, pens, bitmaps and the GDI-like canvas of a bitmap.
#include <QFont>
#include <QImage>
#include <QString>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

class QPainter;

#include "draw/fonts.h"
#include "platform/types.h"

namespace vcl {

// The engine's rules for fonts and sizes are the platform's too.
using draw::FontFamilies;
using draw::kDesignDpi;
using draw::SetDesignDpi;

class TFont {
  public:
    QString Name = "Tahoma";
    // Negative: the character (em) height in pixels.
    int Height = -11;
    TFontStyles Style = 0;
    TColor Color = clWindowText;

    int Size() const { return MulDiv(-Height, 72, kDesignDpi); }
    void SetSize(int points) { Height = -MulDiv(points, kDesignDpi, 72); }
    // The em height in pixels the font is drawn at; a height of 0 is the default size.
    int PixelSize() const {
        constexpr int kDefaultPixels = 11;
        return Height < 0 ? -Height : (Height > 0 ? Height : kDefaultPixels);
    }
    bool operator==(const TFont&) const = default;
};

// The Qt font for a platform font, its name resolved as FontFamilies does.
QFont ToQFont(const TFont& f);
// Unhinted, as draw::FontInPixels, in the style.
QFont ToQFont(const QString& name, double pixelSize, TFontStyles style = 0);

struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = TBrushStyle::bsSolid;
};

struct TPen {
    TColor Color = clBlack;
    TPenStyle Style = TPenStyle::psSolid;
    int Width = 1;
};

class TBitmap;

// A coordinate in our pixels as a device pixel edge: rectangles map edge by edge, so that
// neighbours stay neighbours at any ratio.
// Far coordinates are held to a billion, so that they stay ints.
inline int ToDevice(double v, double ratio) {
    return static_cast<int>(std::clamp(std::round(v * ratio), -1e9, 1e9));
}

// The GDI-like canvas of a bitmap. Every call paints at once.
class TCanvas {
  public:
    explicit TCanvas(TBitmap* owner) : owner_(owner) {}
    TBrush Brush;
    TPen Pen;
    TFont Font;

    // Fills with the brush; outlines with the pen unless it is clear.
    void Rectangle(int left, int top, int right, int bottom);
    void FillRect(const TRect& r);
    // The whole of src stretched over r. Each pixel takes the colour of one source pixel
    // (no smoothing), so a glyph's transparent colour stays exact.
    void StretchDraw(const TRect& r, const TBitmap& src);
    TBitmap* Bitmap() const { return owner_; }
    TCanvas* Handle() { return this; }

  private:
    TBitmap* owner_;
};

class TBitmap {
  public:
    TBitmap();
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    // Sizes and coordinates are the window's own pixels; the pixels underneath are device
    // pixels, PixelRatio() of them to one of ours along each side.
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetWidth(int w) { SetSize(w, Height()); }
    void SetHeight(int h) { SetSize(Width(), h); }
    // New pixels are white, as a fresh bitmap's are; the old content is kept where it fits.
    void SetSize(int w, int h);
    double PixelRatio() const { return ratio_; }
    // A ratio below 1 or not finite counts as 1. A change starts the pixels anew, white.
    void SetPixelRatio(double ratio);
    // An independent copy of the other bitmap's pixels, size and ratio.
    void Assign(const TBitmap& other);
    // An image of ratio 1 whatever the image says.
    void Assign(const QImage& image);
    // Every pixel is about to be painted over: pixels shared with a copy are not copied.
    void WillCoverAll();
    bool Empty() const { return image_.isNull() || width_ == 0 || height_ == 0; }

    TCanvas* Canvas() { return &canvas_; }
    // Device pixels; the image carries the ratio, so a painter on it draws in our pixels.
    QImage& Image() { return image_; }
    const QImage& Image() const { return image_; }
    // The device pixel under the centre of pixel (x, y).
    TColor Pixel(int x, int y) const;

    // While an antialiasing canvas draws on this bitmap, GDI calls first have it draw what
    // waits, then paint with its painter (see platform/direct2d.h).
    QPainter* ActivePainter() const { return activePainter_; }
    void SetActivePainter(QPainter* p, std::function<void()> flush = {}) {
        activePainter_ = p;
        flushActive_ = std::move(flush);
    }
    void FlushActive() {
        if (flushActive_) flushActive_();
    }

    // Called after every change of the pixels, so a control showing the bitmap repaints.
    std::function<void()> OnChange;
    void Changed() {
        if (OnChange) OnChange();
    }

  private:
    void Reallocate(int w, int h);
    QImage image_;
    int width_ = 0, height_ = 0;
    double ratio_ = 1;
    TCanvas canvas_;
    QPainter* activePainter_ = nullptr;
    std::function<void()> flushActive_;
};

// A canvas stands for its device context.
using HDC = TCanvas*;
constexpr uint32_t SRCCOPY = 0x00CC0020;

// Copies the source rectangle of `src` onto the destination rectangle of `dest`, stretched
// or shrunk (left, top, width, height each). Every destination pixel takes the source pixel
// under its centre, no smoothing. Either rectangle may reach beyond its bitmap: the
// destination is clipped to its bitmap, and a destination pixel whose source pixel lies
// outside the source bitmap keeps its colour. Only SRCCOPY and positive sizes draw; the
// result says whether anything was copied. Not for a bitmap an antialiasing canvas is
// drawing on.
bool StretchBlt(HDC dest, int xDest, int yDest, int wDest, int hDest, HDC src, int xSrc, int ySrc,
                int wSrc, int hSrc, uint32_t rop);

}  // namespace vcl
