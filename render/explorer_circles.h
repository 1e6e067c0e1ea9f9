#pragma once
// A tile of the explorer where cells are drawn as circles: as the window's screen picture
// draws them, through the same canvas and engine and by the same rules (outlines, the grey
// rule, the text fit), at the window's device resolution. The engine keeps one cache for
// the whole program, so tiles are drawn on the thread the window draws on.
#include <QImage>
#include <vector>

#include "render/explorer_cells.h"
#include "render/explorer_style.h"

namespace lodra {

// A tile of size x size device pixels (format RGB32, ratio 1) of cells `diameter` device
// pixels across.
QImage PaintCircleTile(const std::vector<TileCell>& cells, const ExplorerStyle& style,
                       double diameter, int size);

}  // namespace lodra
