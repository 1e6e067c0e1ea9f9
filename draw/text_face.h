#pragma once
// The fonts of the antialiasing canvas, one face per name and size, made once and kept:
// its metrics at 96 pixels per inch, and the ten digits pre-rendered at eighths of a pixel,
// so that a text of digits is drawn by blending small masks instead of laying out glyphs
// for every cell. A face measures and renders its digits from the font Qt found for the
// name, moved to the face's size: a Qt font of its own at every size of a resize cost more
// than the picture, nearly all of it in finding the font again. Only the faces used last
// hold their fonts (see kLiveFaces).
#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QPainterPath>
#include <QRawFont>
#include <QString>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "draw/raster.h"

namespace draw {

struct FontFamily;  // the font found for a name, to be moved to any size

class TextFace {
  public:
    // The face for a font name and a size in points, `scale` device pixels to one of ours;
    // the reference stays valid.
    static TextFace& Get(const QString& name, int points, double scale = 1);

    // The Qt font of the name and size, for texts other than digits. Copies: a face may
    // let go of its own while the caller still holds them.
    QFont Font() const { return Made().font; }
    QFontMetrics Metrics() const { return Made().metrics; }
    // The metrics' line height and ascent, kept: asking Qt takes a lock per call, and a
    // picture asks for every cell.
    int Height() const { return height_; }
    int Ascent() const { return ascent_; }
    // Width of a text as the metrics give it, kerning included; a text of digits without
    // a layout of its own.
    int Width(const QString& text) const;

    // Draws a text of the ASCII digits 0 .. 9 with the top-left corner of its line at
    // (x, y), blended in `rgb` (0x00RRGGBB), from one mask of the whole text made when it is
    // first drawn: a picture draws the same texts again and again, and one blend of a
    // text costs less than one of each of its digits. False, drawing nothing, for other
    // texts and for faces too large to keep masks for.
    bool DrawDigits(const raster::Surface& s, const raster::Rect& clip, int x, int y,
                    const QString& text, uint32_t rgb);
    // Whether a text is of the ASCII digits 0 .. 9 alone, and not empty.
    static bool Digits(const QString& text);

    static constexpr int kPhases = 8;          // glyph positions per pixel
    static constexpr int kMaxMaskPixels = 96;  // larger faces draw through Qt
    // Faces that keep their fonts, the ones used last (some 8 KB each). Qt's font cache
    // goes through all its engines at each new one and cannot drop those in use: with a
    // font kept at every size of a long resize, each new size got slower. The others keep
    // what they measured and rendered and make their fonts again when they need them.
    static constexpr size_t kLiveFaces = 512;
    // Whether it holds either of its fonts, the Qt one or the name's moved to its size.
    bool HoldsFont() const { return qt_ != nullptr || sized_.has_value(); }
    // Lets go of both fonts; the face makes them again when it needs them.
    void ReleaseFonts() const;

    // Whether the face is too large for masks.
    bool Large() const { return height_ > kMaxMaskPixels; }
    // The outline of a text with the pen at (0, 0) on the baseline, kept: Qt fills the
    // outlines of glyphs this large anyway. Those of digits stay the same whatever Qt draws
    // in between, where Qt's own move with the glyph images it made last.
    const QPainterPath& Outline(const QString& text);

    struct Mask {
        bool made = false;
        int left = 0, top = 0, width = 0, height = 0;  // from the pen's pixel and the line top
        std::vector<uint8_t> alpha;
    };
    // The digits of a text of digits whose line has its top-left corner at (x, y), from the
    // first: f(left, top, mask) with the mask's top-left pixel for each digit with ink, the
    // digit's mask at its pen position's nearest phase. The face must not be Large().
    template <class F>
    void ForEachDigitMask(int x, int y, const QString& text, F&& f) {
        // The pen advances in 1/64 pixel.
        long long pen64 = static_cast<long long>(x) * 64;
        constexpr int kStep = 64 / kPhases;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const long long snapped = FloorDiv(pen64 + kStep / 2, kStep) * kStep;
            const long long px = FloorDiv(snapped, 64);
            const int phase = static_cast<int>((snapped - px * 64) / kStep);
            const Mask& m = MaskOf(text[i].unicode() - '0', phase);
            if (m.width) f(static_cast<int>(px) + m.left, y + m.top, m);
            pen64 += Advance64(text, i);
        }
    }

  private:
    TextFace(const QString& name, int points, double scale);
    struct QtFont {
        QFont font;
        QFontMetrics metrics;
    };
    // The Qt font, made again if the face let go of it.
    QtFont& Made() const;
    // The name's font at the face's size, made again if the face let go of it; none where
    // the name has no family, and the face then measures and draws through Qt.
    const QRawFont* Sized() const;
    // Before a face makes one of its fonts: it becomes one of the live faces.
    void Hold() const;
    static long long FloorDiv(long long a, long long b) {
        return a >= 0 ? a / b : -((-a + b - 1) / b);
    }
    // A text of up to 32 digits, each digit + 1 in 4 bits from the lowest of lo, then of hi:
    // a picture looks up a text for every cell, and a key of two words hashes and compares
    // without reading the string again.
    struct TextKey {
        uint64_t lo = 0, hi = 0;
        bool operator==(const TextKey&) const = default;
        friend size_t qHash(const TextKey& k, size_t seed = 0) noexcept {
            return qHashMulti(seed, k.lo, k.hi);
        }
    };
    static constexpr int kKeyDigits = 32;
    // The mask of a whole text with the pen at (0, 0), from its digits' masks.
    const Mask& TextMask(const TextKey& key, const QString& text);
    // A digit's mask at a phase, rendered when a text first needs it.
    const Mask& MaskOf(int digit, int phase) {
        if (!masks_.empty() && masks_[digit * kPhases + phase].made)
            return masks_[digit * kPhases + phase];
        return RenderMask(digit, phase);
    }
    const Mask& RenderMask(int digit, int phase);
    // A digit's outline at the face's size, from the family's own copy of the font; all
    // ten made when a text first needs one.
    const QPainterPath& DigitOutline(int digit);
    // The pen's step after digit i of a text of digits, the pair with the next one kerned.
    int Advance64(const QString& digits, qsizetype i) const {
        const int d = digits[i].unicode() - '0';
        if (i + 1 == digits.size()) return DigitAdvance64(d);
        return DigitAdvance64(d) + Kern64(d, digits[i + 1].unicode() - '0');
    }
    int DigitAdvance64(int d) const { return advance64_[d]; }
    int Kern64(int left, int right) const { return kern64_[left * 10 + right]; }

    QString name_;
    int points_;
    double scale_;
    const FontFamily* family_;  // null where the face measures and draws through Qt
    double pixels_ = 0;         // the size the font is moved to, pixels per em
    mutable std::unique_ptr<QtFont> qt_;
    mutable std::optional<QRawFont> sized_;
    mutable uint64_t lastUse_ = 0;
    int height_, ascent_;
    // Digit advances in 1/64 pixel as Qt lays them out, and [left * 10 + right] what a pair
    // adds to the two.
    std::array<int, 10> advance64_{};
    std::array<int, 100> kern64_{};
    std::vector<Mask> masks_;  // [digit * kPhases + phase]
    QHash<TextKey, Mask> texts_;
    std::vector<QPainterPath> digitOutlines_;  // [digit]
    std::map<QString, QPainterPath> outlines_;
};

}  // namespace draw
