#include "render/vector_renderer.h"

#include <algorithm>

#include "model/rounding.h"
#include "render/colors.h"
#include "render/screen_renderer.h"

namespace lodra {

VectorQuantities ComputeVectorQuantities(const LodraState& s) {
    VectorQuantities q{};
    q.doubledRadius = 2.0f * s.lodrar;
    const double d = q.doubledRadius;
    q.R = RoundInt(d);
    q.background = s.ModeColor[10];
    q.penWidth = RoundInt(d / 20.0) + 1;
    q.startTextSize = RoundInt(d * 2.0 / 3.0);
    q.greyRatio = GreyRatio(q.penWidth, s.wx);
    q.greyLevel = GreyLevel(q.greyRatio);
    q.mask = static_cast<uint32_t>(q.greyLevel) * 0x010101u;
    return q;
}

VectorPoint VectorCentre(const LodraState& s, int n, int r) {
    return {2 * RoundInt(s.lodrapos[n][r].x) + 2 * s.wx, 2 * RoundInt(s.lodrapos[n][0].y)};
}

uint32_t VectorOutline(uint32_t fill, uint32_t mask, bool borders) {
    return borders ? fill & mask : fill;
}

int VectorRows(const LodraState& s) {
    return std::min(s.LineNo, s.Blineno);
}

int RenderVector(const LodraState& s, draw::TMetafileCanvas& canvas) {
    using vcl::TBrushStyle;
    using vcl::TPenStyle;
    const VectorQuantities q = ComputeVectorQuantities(s);
    const bool withText = s.ShowvalMode == 1 || s.ShowvalMode == 2;

    canvas.Brush.Color = q.background;
    canvas.Pen.Style = TPenStyle::psClear;
    canvas.FillRect(vcl::Rect(0, 0, 4 * s.wx, 4 * s.wy));
    canvas.Pen.Style = TPenStyle::psSolid;
    canvas.Pen.Width = q.penWidth;
    canvas.Font.Name = "arial";
    canvas.Font.SetSize(q.startTextSize);
    if (withText) {
        while (canvas.Font.Size() > 2 && canvas.TextWidth("77") >= q.R)
            canvas.Font.SetSize(canvas.Font.Size() - 1);
    }
    const int textSize = canvas.Font.Size();

    const int rows = VectorRows(s);
    for (int n = 0; n < rows; ++n) {
        for (int r = 0; r <= n; ++r) {
            const VectorPoint c = VectorCentre(s, n, r);
            const uint32_t fill = s.ModeColor[s.lodranum[n][r]];
            canvas.Brush.Color = fill;
            canvas.Pen.Color = VectorOutline(fill, q.mask, s.bdrStyle);
            if (canvas.Pen.Color != q.background)
                canvas.Ellipse(c.X - q.R, c.Y - q.R, c.X + q.R, c.Y + q.R);
            if (textSize > 2 && withText) {
                const QString text = CellText(s, n, r);
                const int size = CellTextSize(s, n, r, textSize);
                if (size > 0 && !text.isEmpty()) {
                    canvas.Font.Color = IsDarkColor(fill) ? 0xFFFFFFu : 0u;
                    canvas.Font.SetSize(size);
                    canvas.Brush.Style = TBrushStyle::bsClear;
                    const int halfW = canvas.TextWidth(text) / 2;
                    const int halfH = canvas.TextHeight("7") / 2;
                    canvas.TextOut(c.X - halfW, c.Y - halfH, text);
                }
            }
            canvas.Brush.Style = TBrushStyle::bsSolid;
        }
    }
    return textSize;
}

}  // namespace lodra
