#pragma once
// The window's own pictures, drawn at start-up so that no binary assets are needed.
#include <QImage>

#include "platform/graphics.h"

namespace lodra {

QImage TitleBanner();   // 127 x 25, on a transparent ground
QImage AboutPicture();  // 32 x 36, on a transparent ground
// Speed-button glyphs; the bottom-left pixel's colour is the transparent one.
void CopyGlyph(vcl::TBitmap& out);            // 84 x 21: four states side by side
void ArrowGlyph(vcl::TBitmap& out, bool up);  // 11 x 7

}  // namespace lodra
