#include "platform/direct2d.h"

#include <QHash>
#include <QPainter>
#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>
#include <vector>

#include "draw/text_face.h"

namespace vcl {

namespace {

// Swaps the red and blue bytes and drops the top one: 0x0000FF becomes 0xFF0000.
uint32_t Rgb(TColor c) {
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

// A text too large for a face's masks, as Qt fills its outline, in device pixels from the
// device pixel of the pen's origin; the outline's origin lies `phase` right of and below it.
// A large glyph's box is mostly empty, and a blend per row costs a call: the coverage is
// kept in bands of rows whose ink spans differ by less than kBandSlack pixels, each band
// as wide as the ink of its rows.
struct OutlineMask {
    struct Band {
        int x, y, w, h;  // from the pen's device pixel
        size_t at;       // its first row in alpha, then row after row
    };
    std::vector<Band> bands;
    std::vector<uint8_t> alpha;
    int bottom = 0;  // below the last band
};
constexpr int kBandSlack = 16;
struct OutlineKey {
    const draw::TextFace* face;
    double scale, phaseX, phaseY;
    QString text;
    bool operator==(const OutlineKey&) const = default;
};
size_t qHash(const OutlineKey& k, size_t seed = 0) noexcept {
    return qHashMulti(seed, k.face, k.scale, k.phaseX, k.phaseY, k.text);
}

OutlineMask FilledOutline(const QPainterPath& outline, double scale, double phaseX,
                          double phaseY) {
    QTransform place;
    place.translate(phaseX, phaseY);
    place.scale(scale, scale);
    const QRect box = place.mapRect(outline.boundingRect()).toAlignedRect().adjusted(-1, -1, 1, 1);
    QImage image(box.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(0);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setTransform(place * QTransform::fromTranslate(-box.left(), -box.top()));
        p.fillPath(outline, Qt::white);
    }
    // Each row's span of ink, [a, b); empty rows a == b.
    std::vector<std::pair<int, int>> spans(box.height());
    for (int y = 0; y < box.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        int a = 0, b = box.width();
        while (a < b && !qAlpha(line[a])) ++a;
        while (b > a && !qAlpha(line[b - 1])) --b;
        spans[y] = {a, b};
    }
    OutlineMask m;
    const auto add = [&](int y0, int y1, int a, int b) {
        m.bands.push_back({box.left() + a, box.top() + y0, b - a, y1 - y0, m.alpha.size()});
        for (int y = y0; y < y1; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = a; x < b; ++x) m.alpha.push_back(static_cast<uint8_t>(qAlpha(line[x])));
        }
        m.bottom = box.top() + y1;
    };
    int y0 = 0, a = 0, b = 0, narrowest = 0;
    for (int y = 0; y <= box.height(); ++y) {
        const auto [ya, yb] = y < box.height() ? spans[y] : std::pair{0, 0};
        const int ua = std::min(a, ya), ub = std::max(b, yb);
        const bool joins = ya < yb && y0 < y &&
                           ub - ua - std::min(narrowest, yb - ya) < kBandSlack;
        if (joins) {
            a = ua, b = ub, narrowest = std::min(narrowest, yb - ya);
            continue;
        }
        if (y0 < y && a < b) add(y0, y, a, b);
        y0 = y, a = ya, b = yb, narrowest = yb - ya;
        if (ya >= yb) y0 = y + 1;
    }
    return m;
}

// Filling outlines this large costs more than the rest of a picture of a few large cells,
// and a picture draws the same texts again at every redraw: their coverages are kept, up
// to kOutlineMaskBytes, then all dropped.
constexpr size_t kOutlineMaskBytes = size_t(32) << 20;
const OutlineMask& OutlineMaskFor(draw::TextFace& face, const QString& text, double scale,
                                  double phaseX, double phaseY) {
    static QHash<OutlineKey, OutlineMask> masks;
    static size_t bytes = 0;
    const OutlineKey key{&face, scale, phaseX, phaseY, text};
    auto it = masks.constFind(key);
    if (it != masks.constEnd()) return *it;
    OutlineMask m = FilledOutline(face.Outline(text), scale, phaseX, phaseY);
    if (bytes + m.alpha.size() > kOutlineMaskBytes) masks.clear(), bytes = 0;
    bytes += m.alpha.size();
    return *masks.insert(key, std::move(m));
}

}  // namespace

TDirect2DCanvas::TDirect2DCanvas(TCanvas* canvas, const TRect& bounds, Engine engine)
    : bitmap_(canvas->Bitmap()), bounds_(bounds), engine_(engine) {}

TDirect2DCanvas::~TDirect2DCanvas() {
    if (begun_) EndDraw();
}

// The pixels are taken, and the painter started, at the first drawing: a bitmap that shares
// its pixels with a copy of it is then written without first copying what the drawing may
// cover anyway (see TCanvas::Rectangle).
void TDirect2DCanvas::BeginDraw() {
    // With an empty bitmap begun_ stays false, which turns the drawing calls and EndDraw into
    // no-ops.
    if (begun_ || bitmap_->Empty()) return;
    begun_ = true;
    scale_ = bitmap_->PixelRatio();
    paintClip_ = QRect(bounds_.Left, bounds_.Top, bounds_.Width(), bounds_.Height()) &
                 QRect(0, 0, bitmap_->Width(), bitmap_->Height());
    const QImage& image = bitmap_->Image();
    clip_ = Device(paintClip_) & draw::raster::Rect{0, 0, image.width(), image.height()};
    bitmap_->SetActivePainter(nullptr, [this] { Flush(); });
}

void TDirect2DCanvas::Start() {
    if (painter_) return;
    QImage& image = bitmap_->Image();
    // The pixels are ours before the painter starts: Qt's raster painter writes straight
    // into the same memory, so both can draw in turn.
    surface_ = draw::raster::Surface{reinterpret_cast<uint32_t*>(image.bits()), image.width(),
                                     image.height(), static_cast<int>(image.bytesPerLine() / 4)};
    painter_ = std::make_unique<QPainter>(&image);
    painter_->setRenderHint(QPainter::Antialiasing, true);
    painter_->setRenderHint(QPainter::TextAntialiasing, true);
    painter_->setClipRect(paintClip_);
    bitmap_->SetActivePainter(painter_.get(), [this] { Flush(); });
}

void TDirect2DCanvas::EndDraw() {
    if (!begun_) return;
    // This comes before the painter and the surface are dropped: waiting cells still need both,
    // and if only circles were drawn, this flush is what first calls Start.
    Flush();
    bitmap_->SetActivePainter(nullptr);
    if (painter_) {
        painter_->end();
        painter_.reset();
    }
    surface_ = draw::raster::Surface{};
    begun_ = false;
    bitmap_->Changed();
}

void TDirect2DCanvas::SetFontName(const QString& name) {
    if (name == fontName_) return;
    fontName_ = name;
    // Both faces depend on name and size, so both are looked up again at the next use.
    face_ = deviceFace_ = nullptr;
}

void TDirect2DCanvas::SetFontSize(int points) {
    if (points == fontSize_) return;
    fontSize_ = points;
    face_ = deviceFace_ = nullptr;
}

draw::TextFace& TDirect2DCanvas::Face() {
    if (!face_) face_ = &draw::TextFace::Get(fontName_, fontSize_);
    return *face_;
}

draw::TextFace& TDirect2DCanvas::DeviceFace() {
    if (scale_ == 1) return Face();
    if (!deviceFace_) deviceFace_ = &draw::TextFace::Get(fontName_, fontSize_, scale_);
    return *deviceFace_;
}

// Converts the edges rather than the size, so rectangles that share an edge still share it in
// device pixels.
draw::raster::Rect TDirect2DCanvas::Device(const QRect& r) const {
    return {ToDevice(r.left(), scale_), ToDevice(r.top(), scale_),
            ToDevice(r.left() + r.width(), scale_), ToDevice(r.top() + r.height(), scale_)};
}

// A held fill is older than the waiting cells, since FillRect flushes before it holds a new one.
// DrawRow fills the rows its cells reach, so only rows that no cell needs are left for the second
// call.
void TDirect2DCanvas::Flush() {
    DrawQueuedCells();
    FillHeldRows(INT_MAX);
}

// With rows 0 to 99 held, a bottom of 40 fills rows 0 to 39 and moves the top to 40; a later call
// with 30 then does nothing. The fill stops being held once its area is empty.
void TDirect2DCanvas::FillHeldRows(int bottom) {
    if (!fill_.held || bottom <= fill_.area.top) return;
    draw::raster::Rect rows = fill_.area;
    rows.bottom = std::min(rows.bottom, bottom);
    draw::raster::FillRect(surface_, rows, fill_.rgb);
    fill_.area.top = rows.bottom;
    fill_.held = !fill_.area.Empty();
}

void TDirect2DCanvas::FillRect(const TRect& r) {
    if (!begun_) return;
    Flush();
    // Start runs before the fill is held, so FillHeldRows can rely on surface_ being set.
    Start();
    const QRect rect(r.Left, r.Top, r.Width(), r.Height());
    if (Exact()) {
        const draw::raster::Rect area = Device(rect) & clip_;
        // The colour is stored now, so a later change of Brush does not affect the held fill.
        fill_ = {!area.Empty(), area, Rgb(Brush.Color)};
    } else {
        painter_->fillRect(rect, ToQColor(Brush.Color));
    }
}

bool TDirect2DCanvas::FillRing(const D2D1_ELLIPSE& e, double rin, double rout, TColor colour) {
    if (!Exact() || e.radiusX != e.radiusY) return false;
    draw::raster::FillAnnulus(surface_, clip_, e.x * scale_, e.y * scale_, rin * scale_,
                              rout * scale_, Rgb(colour));
    return true;
}

void TDirect2DCanvas::FillEllipseOther(const D2D1_ELLIPSE& e) {
    if (!begun_) return;
    Flush();
    Start();
    painter_->setPen(Qt::NoPen);
    painter_->setBrush(ToQColor(Brush.Color));
    painter_->drawEllipse(QPointF(e.x, e.y), e.radiusX, e.radiusY);
}

// The stroke is centred on the outline; on a radius below half the pen it closes into a
// disc.
void TDirect2DCanvas::DrawRow() {
    Start();
    CellRow& row = row_;
    uint32_t fill[CellRow::kCapacity], ring[CellRow::kCapacity];
    for (int i = 0; i < row.count; ++i) fill[i] = Rgb(row.fill[i]), ring[i] = Rgb(row.ring[i]);
    const double half = row.penWidth / 2.0, s = scale_;
    const float* x = row.x;
    float scaled[CellRow::kCapacity];
    // At scale 1 the row's own centres are passed on without a copy.
    if (s != 1) {
        for (int i = 0; i < row.count; ++i) scaled[i] = static_cast<float>(row.x[i] * s);
        x = scaled;
    }
    const double reach = std::max(double(row.disc), double(row.radius) + half) * s;
    // For a centre at 20, disc 7, radius 8 and pen 2 at scale 1, reach is 9 and the background is
    // filled above row 31, two rows to spare. The cap at 1e9 keeps the conversion to int in range.
    FillHeldRows(static_cast<int>(std::min(std::ceil(row.y * s + reach) + 2, 1e9)));
    draw::raster::FillCellRow(surface_, clip_, row.y * s, x, fill, ring, row.count, row.disc * s,
                              (double(row.radius) - half) * s, (double(row.radius) + half) * s);
    row.count = 0;
}

void TDirect2DCanvas::DrawEllipseOther(const D2D1_ELLIPSE& e) {
    // Written as a negated comparison so that a NaN radius is rejected too.
    if (!begun_ || !(e.radiusX > 0) || !(e.radiusY > 0) || Pen.Style == TPenStyle::psClear ||
        Pen.Width <= 0)
        return;
    const double half = Pen.Width / 2.0;
    Flush();
    Start();
    if (FillRing(e, double(e.radiusX) - half, double(e.radiusX) + half, Pen.Color)) return;
    QPen pen(ToQColor(Pen.Color));
    pen.setWidthF(Pen.Width);
    painter_->setPen(pen);
    painter_->setBrush(Qt::NoBrush);
    painter_->drawEllipse(QPointF(e.x, e.y), e.radiusX, e.radiusY);
}

int TDirect2DCanvas::TextWidth(const QString& text) {
    return Face().Width(text);
}

// The line height of the font, as a text extent reports it whatever the characters.
int TDirect2DCanvas::TextHeight(const QString&) {
    return Face().Height();
}

void TDirect2DCanvas::TextOut(int x, int y, const QString& text) {
    if (!begun_ || text.isEmpty()) return;
    DrawQueuedCells();
    Start();
    draw::TextFace& face = Face();
    if (Brush.Style == TBrushStyle::bsSolid)
        FillRect(Rect(x, y, x + face.Width(text), y + face.Height()));
    // Digits are drawn from masks of the face at device size, from the device pixel of
    // the text's corner; their masks stay within twice the line's height.
    if (Exact()) FillHeldRows(ToDevice(y + 2 * face.Height(), scale_) + 2);
    if (Exact() && DeviceFace().DrawDigits(surface_, clip_, ToDevice(x, scale_),
                                           ToDevice(y, scale_), text, Rgb(fontColor_)))
        return;
    // Texts too large for masks here or on the device are filled from the face's outline,
    // as Qt fills it, but from one that does not move with what Qt drew before.
    if (Exact() && (face.Large() || DeviceFace().Large())) {
        const double ox = x * scale_, oy = (y + face.Ascent()) * scale_;
        const double ix = std::floor(ox), iy = std::floor(oy);
        const OutlineMask& m = OutlineMaskFor(face, text, scale_, ox - ix, oy - iy);
        if (!(std::fabs(ix) < 1e9 && std::fabs(iy) < 1e9) || m.bands.empty()) return;
        const int left = static_cast<int>(ix), top = static_cast<int>(iy);
        FillHeldRows(top + m.bottom);
        for (const OutlineMask::Band& b : m.bands)
            draw::raster::BlendMask(surface_, clip_, left + b.x, top + b.y, b.w, b.h,
                                    m.alpha.data() + b.at, Rgb(fontColor_));
        return;
    }
    FillHeldRows(INT_MAX);
    painter_->setFont(face.Font());
    painter_->setPen(ToQColor(fontColor_));
    painter_->drawText(QPoint(x, y + face.Ascent()), text);
}

}  // namespace vcl
