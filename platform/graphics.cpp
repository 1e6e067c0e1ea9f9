#include "platform/graphics.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "draw/stretch.h"

namespace vcl {

QFont ToQFont(const QString& name, double pixelSize, TFontStyles style) {
    QFont f = draw::FontInPixels(name, pixelSize);
    f.setBold(style & fsBold);
    f.setItalic(style & fsItalic);
    f.setUnderline(style & fsUnderline);
    return f;
}

QFont ToQFont(const TFont& font) {
    QFont f;
    f.setFamilies(FontFamilies(font.Name));
    f.setPixelSize(font.PixelSize());
    f.setBold(font.Style & fsBold);
    f.setItalic(font.Style & fsItalic);
    f.setUnderline(font.Style & fsUnderline);
    return f;
}

namespace {

// A painter for one GDI call: the active canvas's, in its own state, or a new one.
class GdiPainter {
  public:
    // What the canvas still holds back is drawn first, which may start its painter.
    explicit GdiPainter(TBitmap* b) : shared_((b->FlushActive(), b->ActivePainter())) {
        // An image can have only one active painter, so a running one is borrowed. Its state is
        // saved because antialiasing and clipping are switched off for this call alone.
        if (shared_) {
            shared_->save();
            shared_->setRenderHint(QPainter::Antialiasing, false);
            shared_->setClipping(false);
        } else {
            own_.begin(&b->Image());
        }
    }
    // Callers close an inner block to run this before Changed, so listeners find the drawing
    // finished and the canvas's state restored.
    ~GdiPainter() {
        if (shared_)
            shared_->restore();
        else
            own_.end();
    }
    QPainter& operator*() { return shared_ ? *shared_ : own_; }
    QPainter* operator->() { return shared_ ? shared_ : &own_; }

  private:
    QPainter* shared_;
    QPainter own_;
};

}  // namespace

TBitmap::TBitmap() : canvas_(this) {}

void TBitmap::Reallocate(int w, int h) {
    QImage next(ToDevice(w, ratio_), ToDevice(h, ratio_), QImage::Format_RGB32);
    next.fill(Qt::white);
    SetDesignDpi(next);
    next.setDevicePixelRatio(ratio_);
    // Old pixels stay at the top left when the size changes. At another ratio they would not
    // match, and a zero-sized image cannot take a painter.
    if (!image_.isNull() && w > 0 && h > 0 && image_.devicePixelRatio() == ratio_) {
        QPainter p(&next);
        p.drawImage(0, 0, image_);
    }
    image_ = next;
    width_ = w;
    height_ = h;
    Changed();
}

void TBitmap::SetSize(int w, int h) {
    w = w < 0 ? 0 : w;
    h = h < 0 ? 0 : h;
    if (w == Width() && h == Height() && !image_.isNull()) return;
    Reallocate(w, h);
}

void TBitmap::SetPixelRatio(double ratio) {
    if (!(ratio >= 1) || !std::isfinite(ratio)) ratio = 1;
    if (ratio == ratio_) return;
    ratio_ = ratio;
    // Dropping the image makes Reallocate start from white at the same design size, so the picture
    // must be drawn again.
    image_ = QImage();
    Reallocate(width_, height_);
}

// The two share the pixels until either is drawn on, which then takes a copy of its own.
void TBitmap::Assign(const TBitmap& other) {
    image_ = other.image_;
    width_ = other.width_;
    height_ = other.height_;
    ratio_ = other.ratio_;
    Changed();
}

// The caller must overwrite every pixel next, as the buffer may hold anything afterwards. An
// unshared image stays as it is, since writing to it copies nothing.
void TBitmap::WillCoverAll() {
    if (image_.isNull() || image_.isDetached()) return;
    // The pixels of an earlier picture, once no copy shares them any more: a redraw after
    // a redraw takes turns between two buffers instead of making a new one each time.
    static QImage spare;
    QImage shared = image_;
    // A spare that is still shared belongs to some copy and must not be drawn over. If a copy
    // holds A, the first call makes B and keeps A as the spare; once the copy takes B, the next
    // call gets A back.
    if (!spare.isNull() && spare.isDetached() && spare.size() == image_.size() &&
        spare.format() == image_.format()) {
        image_ = std::move(spare);
    } else {
        image_ = QImage(shared.size(), shared.format());
    }
    // A reused or new buffer may carry other values, and these decide font sizes and the scale of
    // coordinates.
    image_.setDotsPerMeterX(shared.dotsPerMeterX());
    image_.setDotsPerMeterY(shared.dotsPerMeterY());
    image_.setDevicePixelRatio(shared.devicePixelRatio());
    spare = std::move(shared);
}

void TBitmap::Assign(const QImage& image) {
    image_ = image.convertToFormat(QImage::Format_RGB32);
    SetDesignDpi(image_);
    image_.setDevicePixelRatio(1);
    width_ = image_.width();
    height_ = image_.height();
    ratio_ = 1;
    Changed();
}

TColor TBitmap::Pixel(int x, int y) const {
    // Samples the middle of the unit: at ratio 1.5, x 3 reads device column 5, from 3.5 * 1.5 =
    // 5.25.
    return FromRgb32(
        image_.pixel(static_cast<int>((x + 0.5) * ratio_), static_cast<int>((y + 0.5) * ratio_)));
}

void TCanvas::Rectangle(int left, int top, int right, int bottom) {
    QImage& img = owner_->Image();
    if (img.isNull() || img.width() == 0 || img.height() == 0) return;
    {
        const QRect r(left, top, right - left, bottom - top);
        // A solid rectangle over every pixel, with nothing else drawing on the bitmap: the
        // pixels it shares with a copy need not be copied first.
        owner_->FlushActive();
        // Asked after the flush, which may start a painter: swapping the buffer under a running
        // one would leave it on the old pixels.
        if (!owner_->ActivePainter() && Brush.Style == TBrushStyle::bsSolid &&
            Pen.Style == TPenStyle::psClear &&
            r.contains(QRect(0, 0, owner_->Width(), owner_->Height())))
            owner_->WillCoverAll();
        GdiPainter p(owner_);
        if (Brush.Style == TBrushStyle::bsSolid) p->fillRect(r, ToQColor(Brush.Color));
        if (Pen.Style == TPenStyle::psSolid && Pen.Width > 0) {
            QPen pen(ToQColor(Pen.Color));
            pen.setWidth(Pen.Width);
            pen.setJoinStyle(Qt::MiterJoin);
            p->setPen(pen);
            p->setBrush(Qt::NoBrush);
            // Qt's one-pixel outline falls one past the right and bottom, so 0 to 10 is drawn on
            // pixels 0 to 9.
            p->drawRect(r.adjusted(0, 0, -1, -1));
        }
    }
    owner_->Changed();
}

void TCanvas::FillRect(const TRect& r) {
    QImage& img = owner_->Image();
    if (img.isNull() || img.width() == 0 || img.height() == 0) return;
    {
        GdiPainter p(owner_);
        p->fillRect(QRect(r.Left, r.Top, r.Width(), r.Height()), ToQColor(Brush.Color));
    }
    owner_->Changed();
}

void TCanvas::StretchDraw(const TRect& r, const TBitmap& src) {
    QImage& img = owner_->Image();
    if (img.isNull() || img.width() == 0 || img.height() == 0 || src.Empty()) return;
    {
        GdiPainter p(owner_);
        p->setRenderHint(QPainter::SmoothPixmapTransform, false);
        p->drawImage(QRect(r.Left, r.Top, r.Width(), r.Height()), src.Image());
    }
    owner_->Changed();
}

bool StretchBlt(HDC dest, int xDest, int yDest, int wDest, int hDest, HDC src, int xSrc, int ySrc,
                int wSrc, int hSrc, uint32_t rop) {
    if (!dest || !src || rop != SRCCOPY) return false;
    if (wDest <= 0 || hDest <= 0 || wSrc <= 0 || hSrc <= 0) return false;
    // A shared copy: should the source be the destination, writing detaches from it.
    const QImage from = src->Bitmap()->Image();
    QImage& to = dest->Bitmap()->Image();
    if (from.isNull() || to.isNull()) return false;
    // Both rectangles in device pixels, each by its own bitmap's ratio.
    const double rd = dest->Bitmap()->PixelRatio(), rs = src->Bitmap()->PixelRatio();
    if (rd != 1 || rs != 1) {
        // Far edges are converted, not widths, so neighbouring copies that share an edge still
        // share it after rounding. At ratio 1.5, x 2 and width 2 give 3 to 6, width 3. This must
        // precede the lines that overwrite xDest and xSrc.
        const int dr = ToDevice(1.0 * xDest + wDest, rd), db = ToDevice(1.0 * yDest + hDest, rd);
        const int sr = ToDevice(1.0 * xSrc + wSrc, rs), sb = ToDevice(1.0 * ySrc + hSrc, rs);
        xDest = ToDevice(xDest, rd), yDest = ToDevice(yDest, rd);
        xSrc = ToDevice(xSrc, rs), ySrc = ToDevice(ySrc, rs);
        wDest = dr - xDest, hDest = db - yDest, wSrc = sr - xSrc, hSrc = sb - ySrc;
        if (wDest <= 0 || hDest <= 0 || wSrc <= 0 || hSrc <= 0) return false;
    }
    const draw::raster::Surface out{reinterpret_cast<uint32_t*>(to.bits()), to.width(),
                                    to.height(), static_cast<int>(to.bytesPerLine() / 4)};
    const draw::raster::SourcePixels in{reinterpret_cast<const uint32_t*>(from.constBits()),
                                        from.width(), from.height(),
                                        static_cast<int>(from.bytesPerLine() / 4)};
    const bool copied =
        draw::raster::StretchCopy(out, {xDest, yDest, wDest, hDest}, in, {xSrc, ySrc, wSrc, hSrc});
    // A refused copy reports no change, so no repaint is asked for.
    if (copied) dest->Bitmap()->Changed();
    return copied;
}

}  // namespace vcl
