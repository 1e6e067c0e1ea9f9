/*
 * Writes the explorer's view as an SVG document at twice the window's size, by one of two paths.
 * Where cells are circles, they are recorded through a metafile canvas with the shared cell
 * drawing, and the recorded picture is turned into SVG. Otherwise the ready-made pixels are
 * embedded as a PNG in a document without drawing calls.
 */
#include "render/explorer_svg.h"

#include <QBuffer>

#include "draw/svg_writer.h"
#include "model/rounding.h"
#include "platform/metafile.h"
#include "render/explorer_cells.h"
#include "render/vector_renderer.h"

namespace lodra {

namespace {

constexpr int kScale = 2;  // as the window's vector copy

QByteArray CirclesSvg(const PixelGrid& grid, uint64_t rows, const ExplorerStyle& style,
                      double diameter, int width, int height) {
    vcl::TMetafile metafile;
    metafile.SetWidth(kScale * width);
    metafile.SetHeight(kScale * height);
    {
        vcl::TMetafileCanvas canvas(&metafile, nullptr);
        // From the grid's device pixels to document units: at ratio 1.5 a centre at 300 is 200
        // window pixels and lands at 400.
        const double scale = kScale / style.ratio;
        const auto doubled = static_cast<float>(diameter / 2 * scale);
        const int R = RoundInt(doubled);
        const VectorLook look{
            {ComputeCellQuantities(style.colours[10], style.wx, doubled), doubled, R},
            vcl::Rect(0, 0, kScale * width, kScale * height),
            0,
            R};
        const bool withText = style.textMode == 1 || style.textMode == 2;
        const int textSize = BeginCells(canvas, look, withText);
        const int cellText = withText ? textSize : 0;
        // The search stays in device pixels, as the grid does, so the radius passed is not scaled.
        // Values are worked out only for the text mode that shows them.
        for (const TileCell& c :
             CellsInTile(grid, rows, style.modulus, style.textMode == 2, diameter / 2)) {
            const VectorPoint at{RoundInt(c.x * scale), RoundInt(c.y * scale)};
            DrawCell(
                canvas, look, at, style.colours[c.residue], style.outlines, cellText,
                [&] { return CellText(style.textMode, c.residue, c.value); },
                [&] {
                    // A value of -1 has no digits to count; in mode 2 its text is empty, so the
                    // size made from 1 is not used.
                    return CellTextSize(style.textMode, c.value > 0 ? DigitCount(c.value) : 1,
                                        textSize);
                });
        }
    }
    return draw::SvgBytes(metafile.Picture());
}

// The document with no drawing calls, and the pixels as an image over the whole of it.
QByteArray PixelsSvg(const QImage& pixels, int width, int height) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    pixels.save(&buffer, "PNG");
    QByteArray svg = draw::SvgBytes(draw::Picture{kScale * width, kScale * height, {}});
    const QByteArray image = "<image x=\"0\" y=\"0\" width=\"" +
                             QByteArray::number(kScale * width) + "\" height=\"" +
                             QByteArray::number(kScale * height) +
                             "\" preserveAspectRatio=\"none\" style=\"image-rendering:pixelated\""
                             " href=\"data:image/png;base64," +
                             png.toBase64() + "\"/>\n";
    // The image must lie inside the root element, so it goes just before the last closing tag.
    svg.insert(svg.lastIndexOf("</svg>"), image);
    return svg;
}

}  // namespace

QByteArray ExplorerSvg(const PixelGrid& grid, uint64_t rows, const ExplorerStyle& style,
                       double diameter, bool circles, int width, int height,
                       const QImage& pixels) {
    if (circles) return CirclesSvg(grid, rows, style, diameter, width, height);
    return PixelsSvg(pixels, width, height);
}

}  // namespace lodra
