#pragma once
// The fonts the engine draws and writes text in: sizes at a fixed 96 pixels per inch, and
// font names resolved to families that are installed here.
#include <QFont>
#include <QImage>
#include <QString>
#include <QStringList>

namespace draw {

// Sizes in points convert at 96 pixels per inch whatever the screen says.
constexpr int kDesignDpi = 96;

// The families for a font name, the name first: known names resolve to installed metric
// twins, and a Japanese Gothic face is always in the fallback list, so that no text shows
// missing glyphs.
QStringList FontFamilies(const QString& name);

// A regular, unhinted font of the name with an em of `pixels` pixels (at least a tenth of
// a point).
QFont FontInPixels(const QString& name, double pixels);

// Images are 96 pixels per inch, whatever the screen says, so that text sized in points
// on them keeps its pixel size.
inline void SetDesignDpi(QImage& image) {
    constexpr int kDotsPerMeter = 3780;  // 96 per inch
    image.setDotsPerMeterX(kDotsPerMeter);
    image.setDotsPerMeterY(kDotsPerMeter);
}

}  // namespace draw
