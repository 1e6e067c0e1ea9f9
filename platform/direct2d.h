#pragma once
// An antialiasing canvas bound to a bitmap, drawing in the bitmap's own pixels (at its
// device resolution when its pixel ratio is above 1): ellipses at
// sub-pixel centres and radii, rectangles and text. Drawing happens between BeginDraw and
// EndDraw; sizes of fonts are points at 96 pixels per inch. Circles, rectangles and texts
// of digits go through our own rasterizer by exact pixel coverage; the rest, or everything
// with the QPainter engine (the reference it is measured against), through QPainter.
//
// A picture is thousands of cells, each a filled circle and then its outline, so the exact
// engine draws cells in rows rather than call by call:
// - FillEllipse of a circle is held, undrawn; one circle at most.
// - DrawEllipse of a circle about the held one's centre with a solid pen makes the two a
//   cell, which joins the row of waiting cells: up to 128 cells of one centre line, disc
//   radius, outline radius and pen width, each with its own two colours. A cell that does
//   not fit draws the row first. A row is one rasterizer call that blends each cell's disc
//   and ring in one pass.
// - A held circle that gets no outline (another circle comes first) joins the row as a
//   cell without a ring, and an outline of a circle with a solid pen and no held circle as
//   a cell without a disc: pictures without outlines, or with discs too small to draw,
//   are rows of cells as well.
// - Anything else that draws first draws the held circle as a cell of its own and then the
//   row: FillRect, TextOut, any other ellipse, EndDraw, and the GDI calls of
//   the bitmap's own canvas (TCanvas::Rectangle, FillRect, StretchDraw), which reach this
//   canvas through the flush callback it leaves on the bitmap from BeginDraw to EndDraw
//   (TBitmap::FlushActive), then paint with its painter once it has one.
// - A FillRect is held too, one at most, and its rows are filled from the top as late as
//   a row of cells or a text of digits first reaches below them: a picture's background
//   is then still in the cache when its cells blend over it. Anything else fills them all
//   first.
// Invariant: what waits was called after everything already in its pixels and before
// everything still to come (nothing has been drawn over the rows of a held fill not filled
// yet), so the pixels composite every call in call order. Reading the
// pixels (the bitmap's Image and Pixel, StretchBlt) does not draw what waits: read them after
// EndDraw.
#include <QString>
#include <memory>

#include "draw/raster.h"
#include "platform/graphics.h"
#include "platform/types.h"

class QPainter;

namespace draw {
class TextFace;
}  // namespace draw

namespace vcl {

struct D2D1_ELLIPSE {
    float x;
    float y;
    float radiusX;
    float radiusY;
};
inline D2D1_ELLIPSE Ellipse(float x, float y, float rx, float ry) {
    return D2D1_ELLIPSE{x, y, rx, ry};
}

class TDirect2DCanvas {
  public:
    enum class Engine { Exact, QPainter };
    // Binds to the bitmap behind `canvas`; `bounds` is the area it may draw in.
    TDirect2DCanvas(TCanvas* canvas, const TRect& bounds, Engine engine = Engine::Exact);
    ~TDirect2DCanvas();

    void BeginDraw();
    void EndDraw();

    TBrush Brush;
    TPen Pen;

    // The font is regular; its size is whole points.
    void SetFontName(const QString& name);
    void SetFontSize(int points);
    void SetFontColor(TColor c) { fontColor_ = c; }
    int FontSize() const { return fontSize_; }

    void FillRect(const TRect& r);
    // Filled with the brush colour; negative or zero radii draw nothing.
    void FillEllipse(const D2D1_ELLIPSE& e) {
        // Told here, where it costs no call: the smallest cells have no disc inside the ring.
        if (!(e.radiusX > 0) || !(e.radiusY > 0)) return;
        // The held circle (see the top of this file).
        if (begun_ && Exact() && e.radiusX == e.radiusY) {
            QueueHeldDisc();
            disc_ = {true, e.x, e.y, e.radiusX, Brush.Color};
            return;
        }
        FillEllipseOther(e);
    }
    // A stroke of the pen's width and colour centred on the ellipse's outline.
    void DrawEllipse(const D2D1_ELLIPSE& e) {
        if (begun_ && Exact() && e.radiusX == e.radiusY && e.radiusX > 0 &&
            Pen.Style == TPenStyle::psSolid && Pen.Width > 0) {
            if (disc_.held && disc_.x == e.x && disc_.y == e.y) {
                disc_.held = false;
                QueueCell(e.x, e.y, disc_.r, disc_.colour, e.radiusX, Pen.Width);
                return;
            }
            QueueHeldDisc();
            QueueCell(e.x, e.y, 0, 0, e.radiusX, Pen.Width);
            return;
        }
        DrawEllipseOther(e);
    }

    int TextWidth(const QString& text);
    int TextHeight(const QString& text);
    // Top-left corner at (x, y); no background box when the brush is clear.
    void TextOut(int x, int y, const QString& text);

  private:
    // The face as text is measured, in our pixels, and as it is drawn, in device pixels.
    draw::TextFace& Face();
    draw::TextFace& DeviceFace();
    draw::raster::Rect Device(const QRect& r) const;
    void FillEllipseOther(const D2D1_ELLIPSE& e);
    void DrawEllipseOther(const D2D1_ELLIPSE& e);
    bool Exact() const { return engine_ == Engine::Exact; }
    // The bitmap's pixels and the painter, at the first drawing after BeginDraw.
    void Start();
    bool begun_ = false;
    // A ring from rin to rout in `colour`; circles only, through the rasterizer.
    bool FillRing(const D2D1_ELLIPSE& e, double rin, double rout, TColor colour);
    // Draws the held circle and the waiting row, and fills the held fill's rows.
    void Flush();
    // Draws the held circle and the waiting row.
    void DrawQueuedCells() {
        QueueHeldDisc();
        if (row_.count) DrawRow();
    }
    struct HeldFill {
        bool held = false;
        draw::raster::Rect area;  // its top the first row not filled yet
        uint32_t rgb = 0;
    };
    HeldFill fill_;
    // Fills the held fill's rows above device row `bottom`.
    void FillHeldRows(int bottom);
    struct HeldDisc {
        bool held = false;
        float x = 0, y = 0, r = 0;
        TColor colour = 0;
    };
    HeldDisc disc_;
    struct CellRow {
        static constexpr int kCapacity = 128;
        int count = 0;
        float y = 0, disc = 0, radius = 0;
        int penWidth = 0;
        float x[kCapacity];
        TColor fill[kCapacity], ring[kCapacity];
    };
    // A cell about (x, y) joins the row: a disc of radius `disc` (none if 0) and the outline
    // of `radius` in the pen's colour drawn `pen` wide (none if 0).
    void QueueCell(float x, float y, float disc, TColor fill, float radius, int pen) {
        CellRow& row = row_;
        if (row.count == CellRow::kCapacity ||
            (row.count &&
             (row.y != y || row.disc != disc || row.radius != radius || row.penWidth != pen)))
            DrawRow();
        if (!row.count) row.y = y, row.disc = disc, row.radius = radius, row.penWidth = pen;
        row.x[row.count] = x;
        row.fill[row.count] = fill;
        row.ring[row.count] = Pen.Color;
        ++row.count;
    }
    // The held circle, if any, joins the row as a cell without an outline.
    void QueueHeldDisc() {
        if (!disc_.held) return;
        disc_.held = false;
        QueueCell(disc_.x, disc_.y, disc_.r, disc_.colour, 0, 0);
    }
    void DrawRow();
    CellRow row_;

    TBitmap* bitmap_;
    TRect bounds_;
    Engine engine_;
    std::unique_ptr<QPainter> painter_;
    draw::raster::Surface surface_{};
    // The bitmap's device pixels to one of ours; the rasterizer draws in device pixels, in
    // clip_, and the painter, which scales by itself, in paintClip_.
    double scale_ = 1;
    draw::raster::Rect clip_;
    QRect paintClip_;
    QString fontName_ = "arial";
    int fontSize_ = 10;
    TColor fontColor_ = clBlack;
    draw::TextFace* face_ = nullptr;
    draw::TextFace* deviceFace_ = nullptr;
};

}  // namespace vcl
