/*
 * Draws one tile on a canvas laid out in the window's pixels, while centres, diameter and tile
 * size arrive in device pixels and are divided by the ratio. BeginCells paints the background and
 * fits the text size, then DrawCell runs for each cell in the order given. The finished bitmap is
 * cut to the tile's size.
 */
#include "render/explorer_circles.h"

#include <cmath>

#include "platform/direct2d.h"
#include "platform/graphics.h"
#include "render/screen_renderer.h"

namespace lodra {

QImage PaintCircleTile(const std::vector<TileCell>& cells, const ExplorerStyle& style,
                       double diameter, int size) {
    // The bitmap is in the window's pixels; its device pixels cover the tile.
    const int side = static_cast<int>(std::ceil(size / style.ratio));
    vcl::TBitmap bitmap;
    bitmap.SetPixelRatio(style.ratio);
    bitmap.SetSize(side, side);
    const vcl::TRect area = vcl::Rect(0, 0, side, side);
    vcl::TDirect2DCanvas canvas(bitmap.Canvas(), area);
    canvas.BeginDraw();

    const auto radius = static_cast<float>(diameter / 2 / style.ratio);
    // Only DrawCells reads the row count, so it is 0 here.
    const ScreenLook look{ComputeScreenQuantities(style.colours[10], style.wx, radius), area, 0,
                          radius};
    const bool withText = style.textMode == 1 || style.textMode == 2;
    const int textSize = BeginCells(canvas, look, withText);
    const int cellText = withText ? textSize : 0;
    const auto scale = static_cast<float>(style.ratio);
    for (const TileCell& c : cells) {
        DrawCell(
            canvas, look, ScreenLook::Point{c.x / scale, c.y / scale}, style.colours[c.residue],
            style.outlines, cellText, [&] { return CellText(style.textMode, c.residue, c.value); },
            [&] {
                return CellTextSize(style.textMode, c.value > 0 ? DigitCount(c.value) : 1,
                                    textSize);
            });
    }
    canvas.EndDraw();
    // Rounding side up can overshoot: size 256 at ratio 1.5 makes side 171, or 256.5 device
    // pixels, so the surplus is cut off.
    QImage tile = bitmap.Image().copy(0, 0, size, size);
    tile.setDevicePixelRatio(1);
    return tile;
}

}  // namespace lodra
