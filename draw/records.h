#pragma once
// A picture recorded as drawing calls, as the picture writers read it: a size in pixels
// and the calls in order, each with everything a player needs, the text geometry
// included. Colours are 0x00BBGGRR (red in the low byte); the high byte is ignored.
#include <QString>
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

namespace draw {

using Colour = uint32_t;
constexpr Colour kBlack = 0x00000000;
constexpr Colour kWhite = 0x00FFFFFF;
// The colour without the byte that plays no part.
constexpr Colour Plain(Colour c) {
    return c & 0x00FFFFFFu;
}

// Columns left .. right - 1 and rows top .. bottom - 1.
struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;
    long long Width() const { return static_cast<long long>(right) - left; }
    long long Height() const { return static_cast<long long>(bottom) - top; }
    bool operator==(const Box&) const = default;
};

struct FillRectRecord {
    Box rect;
    Colour colour = kBlack;
};

// A pen of `width` pixels; a width of 0 or less strokes nothing in SVG.
struct Stroke {
    Colour colour = kBlack;
    int width = 1;
    bool operator==(const Stroke&) const = default;
};

// An ellipse in its bounding box, filled unless it has no fill and outlined unless it has
// no stroke, the stroke centred on the outline.
struct EllipseRecord {
    Box box;
    std::optional<Colour> fill;
    std::optional<Stroke> stroke;
};

// A line of text with its top-left corner at (x, y), in a regular font: its name as the
// caller gave it (FontFamilies resolves it) and its em height in pixels. An opaque text
// sits on a box of the background colour as wide as the advances and `height` high. An
// empty text draws nothing, not even its box.
struct TextRecord {
    int x = 0, y = 0;
    QString text;
    QString fontName;
    int pixelSize = 0;
    Colour colour = kBlack;
    bool opaque = false;
    Colour background = kWhite;
    int ascent = 0;             // from the top of the line to the baseline
    int height = 0;             // of the line
    std::vector<int> advances;  // one per UTF-16 unit, kerning included; they sum to the width

    long long Width() const {
        long long w = 0;
        for (const int a : advances) w += a;
        return w;
    }
};

using MetaRecord = std::variant<FillRectRecord, EllipseRecord, TextRecord>;

struct Picture {
    int width = 0, height = 0;
    std::vector<MetaRecord> records;
};

}  // namespace draw
