/*
 * Pans and zooms a view over the cells and shows it as one frame image put together from tiles.
 * Pointer, wheel, pinch, key and resize events change view_ and then call Compose, which reuses
 * the last frame, paints the tiles that are done and requests the rest. A tile that finishes later
 * comes back through TileReady and is painted straight into the frame. Compose also refreshes the
 * status bar, so it agrees with the new view. Events give logical positions, while the view, the
 * tiles and pointer_ use device pixels, so positions are multiplied by the port's ratio on the way
 * in and divided by it for repaints.
 */
#include "ui/explorer.h"

#include <QBuffer>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImageWriter>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QSaveFile>
#include <algorithm>
#include <cmath>

#include "app/lodraform.h"
#include "model/drawing_area.h"
#include "platform/system_calls.h"
#include "render/explorer_fixed.h"
#include "render/explorer_svg.h"
#include "ui/explorer_goto.h"
#include "ui/explorer_readout.h"
#include "ui/explorer_texts.h"

using namespace vcl;

namespace lodra {

namespace {

// "Lodra explorer"
const char* const kCaption = QT_TRANSLATE_NOOP("Explorer", "Lodra 探索");
// "Go to a cell", "The row and the position (n r):"
const char* const kGoToTitle = QT_TRANSLATE_NOOP("Explorer", "セルへ移動");
const char* const kGoToLabel = QT_TRANSLATE_NOOP("Explorer", "段と位置 (n r):");
// "Save the view"
const char* const kSaveTitle = QT_TRANSLATE_NOOP("Explorer", "表示を保存");
// AskSave searches the chosen filter for lower-case "svg" to pick the suffix, so the SVG entry has
// to keep that text and the PNG entry must not contain it.
const char* const kSaveFilters = "PNG (*.png);;SVG (*.svg)";
// "Could not save %1: %2"
const char* const kSaveFailed = QT_TRANSLATE_NOOP("Explorer", "%1 を保存できませんでした: %2");
// The explorer opens this far down and right of the window.
constexpr int kCascade = 32;
// Tiles this far around the view are worked out after it, so that a pan finds them done.
constexpr int kTilesAhead = 1;
// An arrow key moves the picture by this part of the view.
constexpr int kArrowPart = 8;

using Real = long double;

}  // namespace

// view_ starts on a placeholder port because the real one comes from the picture's size, which
// exists only once CreateControls has run.
ExplorerWindow::ExplorerWindow(Tform1* source)
    : TForm(nullptr), source_(source), view_(ViewPort{}, 1) {
    CreateControls(source);
    // Closing the window alone does not end the program.
    setAttribute(Qt::WA_QuitOnClose, false);
    // A row count below 1 is raised to 1 before the cast, so a negative one cannot wrap to a huge
    // unsigned value.
    view_ = ExplorerView(PortNow(), static_cast<uint64_t>(std::max(1, source->LineNo)));
    tiles_.OnReady = [this](const TileKey& key) { TileReady(key); };
    // The style goes in before the first Compose, since that call already requests tiles and reads
    // the colours.
    TakeStyle();
    Compose();
}

ExplorerWindow::~ExplorerWindow() = default;

void ExplorerWindow::CreateControls(Tform1* source) {
    Name = "explorer";
    setObjectName(Name);
    SetCaption(ExplorerText(kCaption));
    SetColor(clBtnFace);
    SetFont(source->Font());

    Picture = new ExplorerPicture(this);
    Picture->Name = "Picture";
    Picture->QWidget::setObjectName(Picture->Name);
    Picture->SetParent(this);
    Picture->SetAlign(TAlign::alClient);
    // Focus given to the window goes on to the picture, whose OnKey handles the keys.
    setFocusProxy(Picture);

    Sbar = new TStatusBar(this);
    Sbar->Name = "Sbar";
    Sbar->QWidget::setObjectName(Sbar->Name);
    Sbar->SetParent(this);
    Sbar->SetHeight(source->Sbar->Height());
    Sbar->SetAlign(TAlign::alBottom);
    Sbar->AddPanel(200);
    Sbar->AddPanel(50);

    // The picture as large as the window's.
    const QPoint at = source->pos() + QPoint(kCascade, kCascade);
    SetBounds(at.x(), at.y(), source->PImage->Width(),
              source->PImage->Height() + source->Sbar->Height());
    Sbar->SetPanelWidth(0, Sbar->Width() / 3);

    // The handlers are set after SetBounds, so a resize sent while the controls are being laid out
    // does not reach PictureResized, which would work on the placeholder view.
    Picture->OnPress = [this](Qt::MouseButton b, QPointF at) { PictureMouseDown(b, at); };
    Picture->OnMove = [this](Qt::MouseButtons b, QPointF at) { PictureMouseMove(b, at); };
    Picture->OnRelease = [this](Qt::MouseButton b, QPointF at) { PictureMouseUp(b, at); };
    Picture->OnLeave = [this] {
        pointer_.reset();
        Readout();
    };
    Picture->OnPinch = [this](double factor, QPointF at) { PicturePinch(factor, at); };
    Picture->OnKey = [this](const QKeyEvent* e) { return PictureKey(e); };
    Picture->OnResized = [this] { PictureResized(); };
    OnMouseWheel = [this](TObject*, TShiftState, int delta, TPoint at, bool&) {
        FormMouseWheel(delta, at);
    };
}

// Width and height are held to at least 1, so a collapsed picture still gives a port that is not
// empty.
ViewPort ExplorerWindow::PortNow() const {
    return {std::max(1, Picture->Width()), std::max(1, Picture->Height()), Picture->PixelRatio()};
}

// Compares the style built from the source window with the one the tiles hold, and replaces it
// only on a difference. The style depends on the picture's width, height and pixel ratio too, so a
// resize has to come through here as well.
bool ExplorerWindow::TakeStyle() {
    const DrawingArea area = DrawingAreaOf(Picture->Width(), Picture->Height());
    const ExplorerStyle style = StyleOf(*source_, area.wx, Picture->PixelRatio());
    if (style == tiles_.Style()) return false;
    tiles_.SetStyle(style);
    return true;
}

void ExplorerWindow::Follow() {
    if (TakeStyle()) Compose();
}

void ExplorerWindow::PictureResized() {
    Sbar->SetPanelWidth(0, Sbar->Width() / 3);
    // The status bar panel is adjusted first because it follows the bar's width; with the port
    // unchanged, the frame still fits and nothing is drawn again.
    if (PortNow() == view_.Port()) return;
    view_.Resize(PortNow());
    // The result is not needed here: the new port calls for a new frame whether or not the style
    // changed.
    TakeStyle();
    Compose();
}

// Lists the tiles on a grid fixed to lattice position 0, not to the view's corner, so that a pan
// at the same zoom meets the same keys again. FloorDiv rounds down for negative positions: with
// left at -10 the first column is -1, and its tile starts at x = 10 - T, partly off the left edge.
std::vector<ExplorerWindow::Placed> ExplorerWindow::Visible(int margin) const {
    constexpr int T = ExplorerTiles::kTileSize;
    const ViewPort port = view_.Port();
    const Lattice left = view_.Left(), top = view_.Top();
    const Lattice a0 = FloorDiv(left, T) - margin,
                  a1 = FloorDiv(left + port.DeviceWidth() - 1, T) + margin;
    const Lattice b0 = FloorDiv(top, T) - margin,
                  b1 = FloorDiv(top + port.DeviceHeight() - 1, T) + margin;
    std::vector<Placed> tiles;
    for (Lattice b = b0; b <= b1; ++b) {
        for (Lattice a = a0; a <= a1; ++a) {
            const PixelGrid grid{
                b * T * view_.StepV(), a * T * view_.StepU(), view_.StepV(), view_.StepU(), T, T};
            // Narrowed to int only after the subtraction: a * T and left can each be far too large
            // for an int, but their difference is near the view's size.
            const int x = static_cast<int>(a * T - left), y = static_cast<int>(b * T - top);
            const bool inView =
                x < port.DeviceWidth() && y < port.DeviceHeight() && x + T > 0 && y + T > 0;
            tiles.push_back({TileKey{view_.StepU(), a, b, view_.Rows()}, grid, x, y, inView});
        }
    }
    // The view's tiles first, from its middle out, then those around it.
    const int cx = port.DeviceWidth() / 2 - T / 2, cy = port.DeviceHeight() / 2 - T / 2;
    // Compose requests tiles in this order, so the middle of the view is asked for first and the
    // margin last.
    std::stable_sort(tiles.begin(), tiles.end(), [&](const Placed& p, const Placed& q) {
        if (p.inView != q.inView) return p.inView;
        return std::hypot(p.x - cx, p.y - cy) < std::hypot(q.x - cx, q.y - cy);
    });
    return tiles;
}

// Builds the next frame in three steps: a base from the last frame, the finished tiles of the view
// on top, and requests for tiles not found. Margin tiles are requested but not painted, and do not
// count towards whole.
void ExplorerWindow::Compose() {
    const ViewPort port = view_.Port();
    QImage& frame = Picture->Frame();
    const std::vector<Placed> tiles = Visible(kTilesAhead);
    std::vector<TileKey> keys;
    bool whole = true;
    for (const Placed& t : tiles) {
        keys.push_back(t.key);
        if (t.inView && !tiles_.Find(t.key)) whole = false;
    }
    const QSize size(port.DeviceWidth(), port.DeviceHeight());
    QImage next;
    {
        // Where the view's tiles are all done, as after a short pan, they cover the frame
        // and are copied into it; otherwise the last frame, moved and scaled to where it
        // shows the same place, stands in for them until they are done.
        if (whole && frame.size() == size)
            next = std::move(frame);
        else
            next = QImage(size, QImage::Format_RGB32);
        QPainter p(&next);
        if (!whole) {
            next.fill(ToQColor(Style().colours[10]));
            if (!frame.isNull() && shown_.stepU > 0) {
                // The scale is the old step over the new one, and the offset is the old corner
                // seen from the new one, in new pixels. With an old step of 4 and left 100, and a
                // new step of 2 and left 150, sx is 4 / 2 = 2 and dx is (400 - 300) / 2 = 50: the
                // old frame is drawn twice as large, 50 pixels in.
                const Real sx = AsReal(shown_.stepU) / AsReal(view_.StepU());
                const Real sy = AsReal(shown_.stepV) / AsReal(view_.StepV());
                // The corners are subtracted as exact integers and only then converted; far out,
                // converting first could round away the small difference between them.
                const Real dx = AsReal(shown_.left * shown_.stepU - view_.Left() * view_.StepU()) /
                                AsReal(view_.StepU());
                const Real dy = AsReal(shown_.top * shown_.stepV - view_.Top() * view_.StepV()) /
                                AsReal(view_.StepV());
                constexpr Real kFar = 1e6, kScales = 1e3;
                // After a far jump or a very large zoom change the old frame has nothing useful to
                // show, so the plain fill stays.
                if (std::fabs(dx) < kFar && std::fabs(dy) < kFar && sx < kScales &&
                    sx > 1 / kScales)
                    p.drawImage(QRectF(double(dx), double(dy), double(frame.width() * sx),
                                       double(frame.height() * sy)),
                                frame);
            }
        }
        p.setCompositionMode(QPainter::CompositionMode_Source);
        for (const Placed& t : tiles) {
            if (const QImage* image = tiles_.Find(t.key)) {
                if (t.inView) p.drawImage(t.x, t.y, *image);
            } else {
                tiles_.Request(t.key, t.grid, view_.CellPixels(), !t.inView);
            }
        }
    }
    tiles_.Keep(keys);
    tiles_.SetViewTiles(static_cast<int>(tiles.size()));
    // The painter's block has ended by now, so nothing is still painting on the image when it
    // moves. shown_ is set along with it, because the next Compose places this frame by those
    // values.
    frame = std::move(next);
    shown_ = {view_.StepU(), view_.StepV(), view_.Left(), view_.Top()};
    Picture->update();
    Readout();
}

// The view may have moved on since the request, so the tile is looked up among those now in view
// and ignored if it is not there.
void ExplorerWindow::TileReady(const TileKey& key) {
    const QImage* image = tiles_.Find(key);
    if (!image) return;
    for (const Placed& t : Visible(0)) {
        if (!(t.key == key)) continue;
        QPainter(&Picture->Frame()).drawImage(t.x, t.y, *image);
        const double ratio = view_.Port().ratio;
        // The repaint area is in logical pixels; toAlignedRect rounds it outwards, so a fractional
        // ratio leaves no edge unpainted.
        Picture->update(
            QRectF(t.x / ratio, t.y / ratio, image->width() / ratio, image->height() / ratio)
                .toAlignedRect());
        return;
    }
}

void ExplorerWindow::Readout() {
    const std::optional<ExplorerCell> cell =
        pointer_ ? view_.CellAt(pointer_->x(), pointer_->y()) : std::nullopt;
    if (!cell) {
        Sbar->SetPanelText(0, QString());
        Sbar->SetPanelText(1, QString());
        return;
    }
    const ReadoutTexts t = ExplorerReadout(*cell, Style().modulus);
    Sbar->SetPanelText(0, t.cell);
    Sbar->SetPanelText(1, t.value);
}

void ExplorerWindow::Pan(int dx, int dy) {
    view_.Pan(dx, dy);
    Compose();
}

void ExplorerWindow::ZoomAt(int levels, QPointF at) {
    const double ratio = view_.Port().ratio;
    if (view_.Zoom(levels, at.x() * ratio, at.y() * ratio)) Compose();
}

void ExplorerWindow::Home() {
    view_.Home();
    Compose();
}

void ExplorerWindow::PictureMouseDown(Qt::MouseButton button, QPointF at) {
    if (button == Qt::LeftButton) dragFrom_ = at;
}

// The drag start advances by the whole pixels used, not to the pointer, so rounding does not add
// up. At a ratio of 1.5, a move of 1 is 1.5 device pixels and pans by 2; the start advances by
// 1.33, and the -0.33 left over counts in the next move.
void ExplorerWindow::PictureMouseMove(Qt::MouseButtons buttons, QPointF at) {
    const double ratio = view_.Port().ratio;
    pointer_ = at * ratio;
    if (dragFrom_ && (buttons & Qt::LeftButton)) {
        // Whole device pixels; the rest waits for the next move.
        const QPointF d = (at - *dragFrom_) * ratio;
        const int dx = static_cast<int>(std::lround(d.x())),
                  dy = static_cast<int>(std::lround(d.y()));
        if (dx == 0 && dy == 0) return;
        *dragFrom_ += QPointF(dx, dy) / ratio;
        Pan(dx, dy);
        return;
    }
    Readout();
}

void ExplorerWindow::PictureMouseUp(Qt::MouseButton button, QPointF) {
    if (button == Qt::LeftButton) dragFrom_.reset();
}

// Small pinch factors multiply up in pinchRest_ until they round to a whole level. With 4 levels
// to the octave, a rest of 1.3 gives 4 × 0.38 = 1.5, so 2 levels, and leaves 1.3 / 1.41 = 0.92 for
// the next pinch.
void ExplorerWindow::PicturePinch(double factor, QPointF at) {
    pinchRest_ *= factor;
    const int levels =
        static_cast<int>(std::lround(ExplorerView::kLevelsPerOctave * std::log2(pinchRest_)));
    if (levels == 0) return;
    pinchRest_ /= std::exp2(static_cast<double>(levels) / ExplorerView::kLevelsPerOctave);
    ZoomAt(levels, at);
}

// Fine wheel steps gather in wheelRest_. The division truncates towards zero and the remainder
// keeps its sign, so both directions behave alike. With 2 levels a step, a delta of 30 adds 60 and
// does nothing; a second one reaches 120 and zooms one level.
void ExplorerWindow::FormMouseWheel(int delta, TPoint at) {
    constexpr int kNotch = 120;
    wheelRest_ += delta * ExplorerView::kLevelsPerStep;
    const int levels = wheelRest_ / kNotch;
    wheelRest_ -= levels * kNotch;
    if (levels != 0) ZoomAt(levels, Picture->mapFromGlobal(QPointF(at.X, at.Y)));
}

// Returns whether the key was used. The keypad flag is dropped so that keypad keys match too, and
// Shift is let through because many layouts need it for plus.
bool ExplorerWindow::PictureKey(const QKeyEvent* e) {
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::ControlModifier) {
        switch (e->key()) {
            case Qt::Key_G:
                AskGoTo();
                return true;
            case Qt::Key_S:
                AskSave();
                return true;
            case Qt::Key_C:
                Copy();
                return true;
            default:
                return false;
        }
    }
    if (mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    const ViewPort port = view_.Port();
    const int stepX = port.DeviceWidth() / kArrowPart, stepY = port.DeviceHeight() / kArrowPart;
    // In logical pixels, as ZoomAt applies the ratio itself.
    const QPointF centre(Picture->width() / 2.0, Picture->height() / 2.0);
    switch (e->key()) {
        case Qt::Key_Left:
            // The same sign as a drag to the right, so Left brings in what lies to the left.
            Pan(stepX, 0);
            return true;
        case Qt::Key_Right:
            Pan(-stepX, 0);
            return true;
        case Qt::Key_Up:
            Pan(0, stepY);
            return true;
        case Qt::Key_Down:
            Pan(0, -stepY);
            return true;
        case Qt::Key_Plus:
        case Qt::Key_Equal:
            ZoomAt(ExplorerView::kLevelsPerStep, centre);
            return true;
        case Qt::Key_Minus:
            ZoomAt(-ExplorerView::kLevelsPerStep, centre);
            return true;
        case Qt::Key_Home:
            Home();
            return true;
        default:
            return false;
    }
}

bool ExplorerWindow::GoTo(const QString& entry) {
    // Kept before parsing, so the box offers a bad entry again for correction.
    lastEntry_ = entry;
    const GoToEntry e = ParseGoTo(entry);
    if (!e.cell) {
        ShowMessageBox(e.error, Caption(), TMsgIcon::Warning);
        return false;
    }
    view_.GoTo(*e.cell);
    Compose();
    return true;
}

void ExplorerWindow::AskGoTo() {
    bool ok = false;
    const QString entry =
        QInputDialog::getText(this, ExplorerText(kGoToTitle), ExplorerText(kGoToLabel),
                              QLineEdit::Normal, lastEntry_, &ok);
    if (ok) GoTo(entry);
}

// Waits for the view's tiles, then encodes the whole file in memory before opening the target.
// QSaveFile replaces an existing file only on commit, so a failed write leaves the old one as it
// was.
bool ExplorerWindow::SaveView(const QString& path) {
    WaitIdle();
    QByteArray bytes;
    if (path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
        bytes = ExplorerSvg(view_.Grid(), view_.Rows(), Style(), view_.CellPixels(),
                            ExplorerTiles::Circles(view_.CellPixels(), view_.Port().ratio),
                            Picture->Width(), Picture->Height(), Picture->Frame());
    } else {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter(&buffer, "png").write(Picture->Frame());
    }
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    ShowMessageBox(
        ExplorerText(kSaveFailed).arg(QDir::toNativeSeparators(path), file.errorString()),
        Caption(), TMsgIcon::Error);
    return false;
}

void ExplorerWindow::AskSave() {
    QString filter;
    QString path =
        QFileDialog::getSaveFileName(this, ExplorerText(kSaveTitle), QStringLiteral("lodra.png"),
                                     QString::fromUtf8(kSaveFilters), &filter);
    if (path.isEmpty()) return;
    // A name without a suffix takes the one of the chosen filter: "view" under the SVG filter
    // becomes "view.svg", which SaveView then recognises.
    if (QFileInfo(path).suffix().isEmpty())
        path += filter.contains(QStringLiteral("svg")) ? QStringLiteral(".svg")
                                                       : QStringLiteral(".png");
    SaveView(path);
}

void ExplorerWindow::Copy() {
    WaitIdle();
    auto* data = new QMimeData;
    data->setImageData(Picture->Frame());
    const QString cell = Sbar->Panel(0).Text, value = Sbar->Panel(1).Text;
    // The panels are empty when the pointer is over no cell; then only the picture is copied. The
    // clipboard takes ownership of data.
    if (!cell.isEmpty()) data->setText(cell + QLatin1Char('\n') + value);
    QGuiApplication::clipboard()->setMimeData(data);
}

// Margin 0 leaves out the tiles around the view, which saving and copying do not need.
void ExplorerWindow::WaitIdle() {
    std::vector<TileKey> keys;
    for (const Placed& t : Visible(0)) keys.push_back(t.key);
    tiles_.WaitFor(keys);
}

void ExplorerWindow::WaitAllTiles() {
    tiles_.WaitIdle();
}

void ExplorerWindow::DropTiles() {
    tiles_.Clear();
}

void ExplorerWindow::closeEvent(QCloseEvent* e) {
    e->accept();
    // Deferred to the event loop, since the window is still handling its own close event here.
    deleteLater();
}

}  // namespace lodra
