#pragma once
// What the screen picture and the vector copy draw alike: the background, the fit of the
// text size, and per cell its circle and its text. A picture's look says what differs
// between them: the radius the quantities come from, the drawing area, the rows, the
// centre of a cell and where its text is anchored, the outline and the circle call. The
// core is a template over the canvas and the look, so that each picture's per-cell work
// stays inline calls.
#include <QString>
#include <cstdint>

#include "model/triangle.h"
#include "platform/types.h"
#include "render/colors.h"

namespace lodra {

// What a picture derives once from its cell radius.
struct CellQuantities {
    uint32_t background;
    int penWidth;
    int startTextSize;
    float greyRatio;
    int greyLevel;
    uint32_t mask;
};
CellQuantities ComputeCellQuantities(const LodraState& s, double radius);
// The same for a picture of the background colour and half-width wx, whatever holds them.
CellQuantities ComputeCellQuantities(uint32_t background, int32_t wx, double radius);

// The grey that darkens outlines as pens widen and pictures grow: the ratio pen width x
// wx / 4000, from it a level of 63 .. 255, and that level in every channel as a mask.
struct OutlineGrey {
    float ratio;
    int level;
    uint32_t mask;
};
OutlineGrey GreyMask(int penWidth, int32_t wx);

// The text of a cell in a text mode (1 residues, 2 values), and its font size given the
// picture's text size; an empty text or a size of 0 or less means no text.
QString CellText(const LodraState& s, int n, int r);
int CellTextSize(const LodraState& s, int n, int r, int textSize);
// The same for any cell, from its residue and its value (-1 where it does not fit 64 bits),
// and for the size from the digit count that sizes its text (DigitCount, 1 for no value).
QString CellText(int textMode, int residue, int64_t value);
int CellTextSize(int textMode, int64_t digits, int textSize);

// The point a cell's text centres on, in whole pixels.
struct CellAnchor {
    int x, y;
};

// With borders the fill lifted by `lift` under the grey mask, without them the fill.
constexpr uint32_t OutlineColor(uint32_t fill, uint32_t lift, uint32_t mask, bool borders) {
    return borders ? (fill | lift) & mask : fill;
}

// A canvas takes the screen canvas's calls (Brush, Pen, FillRect, SetFontName,
// SetFontSize, FontSize, SetFontColor, TextWidth, TextHeight, TextOut). A look provides:
//   q, area, rows, textLimit           the quantities, the background rectangle, the rows
//                                      drawn, the width "77" must stay below
//   Centre(s, n, r), TextAnchor(c)     a cell's centre, and the point its text centres on
//   outlineLift                        what an outline with borders adds to the fill
//                                      before the grey mask
//   Circle(canvas, c, outline, borders) the circle of a cell whose brush holds its fill
// BeginCells and DrawCell are the two halves of DrawCells, for pictures whose cells do
// not come from the tables.

// The background over the look's area, the pen, the font, and the text size fitted to the
// radius, which it returns (the size the cells' texts are scaled from).
template <class Canvas, class Look>
int BeginCells(Canvas& canvas, const Look& look, bool withText) {
    using vcl::TPenStyle;
    const CellQuantities& q = look.q;
    canvas.Brush.Color = q.background;
    canvas.Pen.Style = TPenStyle::psClear;
    canvas.FillRect(look.area);
    canvas.Pen.Style = TPenStyle::psSolid;
    canvas.Pen.Width = q.penWidth;
    canvas.SetFontName("arial");
    canvas.SetFontSize(q.startTextSize);
    if (withText) {
        // The widest two-digit text must stay narrower than the radius.
        while (canvas.FontSize() > 2 && canvas.TextWidth(QStringLiteral("77")) >= look.textLimit)
            canvas.SetFontSize(canvas.FontSize() - 1);
    }
    return canvas.FontSize();
}

// One cell about c in `fill`: its circle unless its edge is the background, then, where the
// picture has text (textSize > 2), the text that text() gives at the size size() gives.
template <class Canvas, class Look, class Point, class Text, class Size>
void DrawCell(Canvas& canvas, const Look& look, Point c, uint32_t fill, bool borders,
              int textSize, Text&& text, Size&& size) {
    using vcl::TBrushStyle;
    const CellQuantities& q = look.q;
    canvas.Brush.Color = fill;
    // No circle where the outline is the background, whatever the fill.
    const uint32_t outline = OutlineColor(fill, look.outlineLift, q.mask, borders);
    if (outline != q.background) look.Circle(canvas, c, outline, borders);
    if (textSize > 2) {
        const QString t = text();
        const int points = size();
        if (points > 0 && !t.isEmpty()) {
            canvas.SetFontColor(IsDarkColor(fill) ? 0xFFFFFFu : 0u);
            canvas.SetFontSize(points);
            canvas.Brush.Style = TBrushStyle::bsClear;
            const int halfW = canvas.TextWidth(t) / 2;
            const int halfH = canvas.TextHeight(QStringLiteral("7")) / 2;
            const auto anchor = look.TextAnchor(c);
            canvas.TextOut(anchor.x - halfW, anchor.y - halfH, t);
        }
    }
    canvas.Brush.Style = TBrushStyle::bsSolid;
}

// Every cell of the tables. Returns the text size after the fit loop.
template <class Canvas, class Look>
int DrawCells(const LodraState& s, Canvas& canvas, const Look& look) {
    const bool withText = s.ShowvalMode == 1 || s.ShowvalMode == 2;
    const int textSize = BeginCells(canvas, look, withText);
    const int cellText = withText ? textSize : 0;
    for (int n = 0; n < look.rows; ++n) {
        for (int r = 0; r <= n; ++r) {
            DrawCell(
                canvas, look, look.Centre(s, n, r), s.ModeColor[s.lodranum[n][r]], s.bdrStyle,
                cellText, [&] { return CellText(s, n, r); },
                [&] { return CellTextSize(s, n, r, textSize); });
        }
    }
    return textSize;
}

}  // namespace lodra
