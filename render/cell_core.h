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
// Returns the text size after the fit loop.
template <class Canvas, class Look>
int DrawCells(const LodraState& s, Canvas& canvas, const Look& look) {
    using vcl::TBrushStyle;
    using vcl::TPenStyle;
    const CellQuantities& q = look.q;
    const bool withText = s.ShowvalMode == 1 || s.ShowvalMode == 2;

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
    const int textSize = canvas.FontSize();

    for (int n = 0; n < look.rows; ++n) {
        for (int r = 0; r <= n; ++r) {
            const auto c = look.Centre(s, n, r);
            const uint32_t fill = s.ModeColor[s.lodranum[n][r]];
            canvas.Brush.Color = fill;
            // No circle where the outline is the background, whatever the fill.
            const uint32_t outline = OutlineColor(fill, look.outlineLift, q.mask, s.bdrStyle);
            if (outline != q.background) look.Circle(canvas, c, outline, s.bdrStyle);
            if (textSize > 2 && withText) {
                const QString text = CellText(s, n, r);
                const int size = CellTextSize(s, n, r, textSize);
                if (size > 0 && !text.isEmpty()) {
                    canvas.SetFontColor(IsDarkColor(fill) ? 0xFFFFFFu : 0u);
                    canvas.SetFontSize(size);
                    canvas.Brush.Style = TBrushStyle::bsClear;
                    const int halfW = canvas.TextWidth(text) / 2;
                    const int halfH = canvas.TextHeight(QStringLiteral("7")) / 2;
                    const auto anchor = look.TextAnchor(c);
                    canvas.TextOut(anchor.x - halfW, anchor.y - halfH, text);
                }
            }
            canvas.Brush.Style = TBrushStyle::bsSolid;
        }
    }
    return textSize;
}

}  // namespace lodra
