#pragma once
// A recorded picture as an Enhanced Metafile, the vector format office programs paste:
// a frame of the picture's size at 96 pixels per inch, then the drawing calls in order.
#include <QByteArray>

#include "draw/records.h"

namespace draw {

// Throws std::runtime_error when the metafile cannot be built.
QByteArray EmfBytes(const Picture& picture);

}  // namespace draw
