#pragma once
// The names of the palette's colours, as a screen reader says them.
#include <QString>

#include "platform/types.h"

namespace lodra {

// The name of a palette colour in the user's language; any other colour as #RRGGBB.
QString ColourName(vcl::TColor colour);

}  // namespace lodra
