#pragma once
// The explorer's view as SVG, in the window's pixels at twice their scale, as the window's
// vector copy is: where the view draws cells as circles, every cell one circle with its text,
// by the copy's rules; where it shows mean colours, its pixels as one embedded image.
#include <QByteArray>
#include <QImage>

#include "model/explorer_grid.h"
#include "render/explorer_style.h"

namespace lodra {

// The view `grid` of cells `diameter` device pixels across, `width` x `height` of the
// window's pixels; `pixels` are the view's device pixels as shown.
QByteArray ExplorerSvg(const PixelGrid& grid, uint64_t rows, const ExplorerStyle& style,
                       double diameter, bool circles, int width, int height,
                       const QImage& pixels);

}  // namespace lodra
