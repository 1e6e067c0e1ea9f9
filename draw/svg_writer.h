#pragma once
// A recorded picture as SVG, for drawing programs and browsers: the metafile's size in
// pixels, then one element per drawing call in order.
#include <QByteArray>

#include "draw/metafile.h"

namespace draw {

QByteArray SvgBytes(const TMetafile& metafile);

}  // namespace draw
