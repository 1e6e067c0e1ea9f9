#pragma once
// A recorded picture as an Enhanced Metafile, the vector format office programs paste:
// a frame of the metafile's size at 96 pixels per inch, then the drawing calls in order.
#include <QByteArray>

#include "draw/metafile.h"

namespace draw {

// Throws std::runtime_error when the metafile cannot be built.
QByteArray EmfBytes(const TMetafile& metafile);

}  // namespace draw
