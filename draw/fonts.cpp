/*
 * Turns a font name into a list of families in order of preference, and sets up an unhinted QFont
 * from that list at a size converted from pixels to points.
 */
#include "draw/fonts.h"

namespace draw {

QStringList FontFamilies(const QString& name) {
    const QString lower = name.toLower();
    QStringList fams{name};
    if (lower == "arial")
        fams << "Liberation Sans";
    else if (lower == "times new roman")
        fams << "Liberation Serif";
    else if (name == QString::fromUtf8("ＭＳ Ｐゴシック"))
        fams << "MS PGothic"
             << "IPAPGothic";
    else if (name == QString::fromUtf8("ＭＳ ゴシック"))
        fams << "MS Gothic"
             << "IPAGothic";
    else if (lower == "tahoma")
        fams << "Liberation Sans";
    fams << "IPAPGothic"
         << "IPAGothic";
    return fams;
}

QFont FontInPixels(const QString& name, double pixels) {
    QFont f;
    f.setFamilies(FontFamilies(name));
    // Pixel sizes below one would make Qt fall back to its default size.
    const double points = pixels * 72.0 / kDesignDpi;
    // At 96 pixels per inch, 16 pixels give 12 points; a zero, negative or NaN size fails the
    // comparison and gets 0.1.
    f.setPointSizeF(points > 0.1 ? points : 0.1);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

}  // namespace draw
