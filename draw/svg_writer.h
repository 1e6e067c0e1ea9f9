#pragma once
// A recorded picture as SVG, for drawing programs and browsers: the picture's size in
// pixels, then one element per drawing call in order. The document is well-formed XML
// whatever the texts hold.
#include <QByteArray>

#include "draw/records.h"

namespace draw {

QByteArray SvgBytes(const Picture& picture);

}  // namespace draw
