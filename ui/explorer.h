#pragma once
// The explorer window: the triangle far past the window's rows, with the window's modulus,
// colours, text mode and outlines, panned and zoomed over rows 0 .. 2^62 - 1, with the
// window's readout of the cell under the pointer. Opened from the window (ExplorerLink).
#include <QImage>
#include <QString>
#include <optional>
#include <vector>

#include "platform/comctrls.h"
#include "platform/forms.h"
#include "render/explorer_style.h"
#include "ui/explorer_picture.h"
#include "ui/explorer_tiles.h"
#include "ui/explorer_view.h"

class Tform1;

namespace lodra {

class ExplorerWindow : public vcl::TForm {
  public:
    // On the rows the window shows, the whole of them in view.
    explicit ExplorerWindow(Tform1* source);
    ~ExplorerWindow() override;

    ExplorerPicture* Picture;
    vcl::TStatusBar* Sbar;

    const ExplorerView& View() const { return view_; }
    const ExplorerStyle& Style() const { return tiles_.Style(); }

    // Takes the window's modulus, colours, text mode and outlines; draws anew only what
    // they change.
    void Follow();

    // The view's changes, from the pointer, the wheel, the pinch and the keys.
    void Pan(int dx, int dy);
    void ZoomAt(int levels, QPointF at);
    void Home();
    // Ctrl+G: the entry "n r"; a message box says what is wrong with a bad one, and the
    // view stays. False for a bad entry.
    bool GoTo(const QString& entry);
    // Ctrl+S: the view's device pixels as PNG, or as SVG for a name ending in .svg; a message
    // box names an error. False on an error.
    bool SaveView(const QString& path);
    // Ctrl+C: the view's device pixels as a picture for the clipboard, with the readout of
    // the cell under the pointer, its two texts a line each, as text.
    void Copy();

    // Until every tile of the view is drawn.
    void WaitIdle();
    // Until the tiles around the view are done too.
    void WaitAllTiles();
    // Forgets every tile drawn, so that the next view is worked out afresh (for measuring).
    void DropTiles();

  protected:
    void closeEvent(QCloseEvent* e) override;

  private:
    void CreateControls(Tform1* source);
    // The view's port from the picture's size and ratio.
    ViewPort PortNow() const;
    // The window's look for the picture's size; whether it changed.
    bool TakeStyle();
    void PictureResized();
    void PictureMouseDown(Qt::MouseButton button, QPointF at);
    void PictureMouseMove(Qt::MouseButtons buttons, QPointF at);
    void PictureMouseUp(Qt::MouseButton button, QPointF at);
    void PicturePinch(double factor, QPointF at);
    bool PictureKey(const QKeyEvent* e);
    void FormMouseWheel(int delta, vcl::TPoint at);
    void AskGoTo();
    void AskSave();

    // The view changed: the frame anew from the last one and the tiles there are, the
    // others asked for.
    void Compose();
    void TileReady(const TileKey& key);
    // The tiles of the view and `margin` tiles around it, with their places in the frame.
    struct Placed {
        TileKey key;
        PixelGrid grid;
        int x, y;
        bool inView;
    };
    std::vector<Placed> Visible(int margin) const;
    void Readout();

    Tform1* source_;
    ExplorerView view_;
    ExplorerTiles tiles_;
    // What the frame shows, for the next frame to start from.
    struct Shown {
        Fixed stepU = 0, stepV = 0;
        Lattice left = 0, top = 0;
    };
    Shown shown_;
    // The pointer over the picture, in device pixels; the last drag position.
    std::optional<QPointF> pointer_;
    std::optional<QPointF> dragFrom_;
    int wheelRest_ = 0;
    double pinchRest_ = 1;
    QString lastEntry_;
};

}  // namespace lodra
