#include "render/screen_renderer.h"

#include "model/rounding.h"
#include "render/colors.h"

namespace lodra {

ScreenQuantities ComputeScreenQuantities(const LodraState& s) {
    ScreenQuantities q{};
    const double r = s.lodrar;
    q.background = s.ModeColor[10];
    q.penWidth = RoundInt(r / 20.0) + 1;
    q.startTextSize = RoundInt(r * 2.0 / 3.0);
    q.greyRatio = GreyRatio(q.penWidth, s.wx);
    q.greyLevel = GreyLevel(q.greyRatio);
    q.mask = static_cast<uint32_t>(q.greyLevel) * 0x010101u;
    q.fullRadius = s.lodrar;
    q.borderRadius = static_cast<float>(r - q.penWidth / 2.0);
    q.innerRadius = static_cast<float>(r - q.penWidth * 0.9);
    return q;
}

float GreyRatio(int penWidth, int32_t wx) {
    const int32_t product = penWidth * wx;
    return static_cast<float>(product / 4000.0);
}

int GreyLevel(float greyRatio) {
    return greyRatio >= 1.0f ? 63 : TruncInt(255.0 - 192.0 * static_cast<double>(greyRatio));
}

QString CellText(const LodraState& s, int n, int r) {
    if (s.ShowvalMode == 1) return QString::number(s.lodranum[n][r]);
    if (s.ShowvalMode == 2 && s.lodraval[n][r] > 0) return QString::number(s.lodraval[n][r]);
    return QString();
}

int CellTextSize(const LodraState& s, int n, int r, int textSize) {
    if (s.ShowvalMode == 1) return RoundInt(3.0 * textSize / 2.0);
    if (s.ShowvalMode == 2) return RoundInt(3.0 * textSize / static_cast<double>(s.lodralog[n][r]));
    return 0;
}

int RenderScreen(const LodraState& s, vcl::TDirect2DCanvas& canvas, int imageWidth,
                 int imageHeight) {
    using vcl::TBrushStyle;
    using vcl::TPenStyle;
    const ScreenQuantities q = ComputeScreenQuantities(s);
    const bool withText = s.ShowvalMode == 1 || s.ShowvalMode == 2;

    canvas.Brush.Color = q.background;
    canvas.Pen.Style = TPenStyle::psClear;
    canvas.FillRect(vcl::Rect(0, 0, imageWidth, imageHeight));
    canvas.Pen.Style = TPenStyle::psSolid;
    canvas.Pen.Width = q.penWidth;
    canvas.SetFontName("arial");
    canvas.SetFontSize(q.startTextSize);
    if (withText) {
        // The widest two-digit text must stay narrower than the radius.
        while (canvas.FontSize() > 2 && canvas.TextWidth("77") >= s.lodrar)
            canvas.SetFontSize(canvas.FontSize() - 1);
    }
    const int textSize = canvas.FontSize();

    for (int n = 0; n < s.LineNo; ++n) {
        const float Y = s.lodrapos[n][0].y;
        for (int r = 0; r <= n; ++r) {
            const float X = static_cast<float>(s.cx + static_cast<double>(s.lodrapos[n][r].x));
            const uint32_t fill = s.ModeColor[s.lodranum[n][r]];
            canvas.Brush.Color = fill;
            const uint32_t border = BorderColor(fill, q.mask);
            const uint32_t outline = s.bdrStyle ? border : fill;
            if (outline != q.background) {
                if (s.bdrStyle) {
                    canvas.FillEllipse(vcl::Ellipse(X, Y, q.innerRadius, q.innerRadius));
                    canvas.Pen.Color = border;
                    canvas.DrawEllipse(vcl::Ellipse(X, Y, q.borderRadius, q.borderRadius));
                } else {
                    canvas.FillEllipse(vcl::Ellipse(X, Y, q.fullRadius, q.fullRadius));
                }
            }
            if (textSize > 2 && withText) {
                const QString text = CellText(s, n, r);
                const int size = CellTextSize(s, n, r, textSize);
                if (size > 0 && !text.isEmpty()) {
                    canvas.SetFontColor(IsDarkColor(fill) ? 0xFFFFFFu : 0u);
                    canvas.SetFontSize(size);
                    canvas.Brush.Style = TBrushStyle::bsClear;
                    const int halfW = canvas.TextWidth(text) / 2;
                    const int halfH = canvas.TextHeight("7") / 2;
                    canvas.TextOut(RoundInt(X) - halfW, RoundInt(Y) - halfH, text);
                }
            }
            canvas.Brush.Style = TBrushStyle::bsSolid;
        }
    }
    return textSize;
}

}  // namespace lodra
