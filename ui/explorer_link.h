#pragma once
// How the window opens its explorer: Ctrl+E, and the picture's menu (the right button over
// the picture, the Menu key, Shift+F10). One explorer at a time; a second Ctrl+E raises it.
// The window tells it of every redraw, so that it follows the window's settings.
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <memory>

class QMenu;
class Tform1;

namespace lodra {

class ExplorerWindow;

class ExplorerLink : public QObject {
  public:
    explicit ExplorerLink(Tform1* form);
    ~ExplorerLink() override;

    // Opens the explorer, or raises the one that is open.
    void Open();
    // After each redraw of the window.
    void Follow();
    // The open explorer, or null.
    ExplorerWindow* Window() const;
    // The picture's menu, for the tests to see it open.
    QMenu* Menu() const { return menu_.get(); }

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    // The menu at a screen point.
    void ShowMenu(QPoint global);
    // Where a menu asked for by a key opens: at the pointer over the picture, else at its
    // middle.
    QPoint KeyMenuPoint() const;

    Tform1* form_;
    QPointer<QObject> window_;  // an ExplorerWindow
    std::unique_ptr<QMenu> menu_;
    // A right-button press on the picture that no drag took, waiting for its release.
    bool rightPressed_ = false;
};

}  // namespace lodra
