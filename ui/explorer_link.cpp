#include "ui/explorer_link.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>

#include "app/lodraform.h"
#include "ui/explorer.h"
#include "ui/explorer_texts.h"

namespace lodra {

namespace {

// "Explorer window"
const char* const kMenuEntry = QT_TRANSLATE_NOOP("Explorer", "探索ウィンドウ");

bool IsKey(const QKeyEvent* e, Qt::KeyboardModifiers mods, int key) {
    return e->key() == key && (e->modifiers() & ~Qt::KeypadModifier) == mods;
}

}  // namespace

ExplorerLink::ExplorerLink(Tform1* form) : form_(form), menu_(std::make_unique<QMenu>()) {
    QAction* open = menu_->addAction(ExplorerText(kMenuEntry));
    // Shown beside the entry; the key itself is seen in eventFilter, in any control.
    open->setShortcut(QKeySequence(Qt::ControlModifier | Qt::Key_E));
    open->setShortcutVisibleInContextMenu(true);
    QObject::connect(open, &QAction::triggered, this, [this] { Open(); });
    qApp->installEventFilter(this);
}

ExplorerLink::~ExplorerLink() {
    delete Window();
}

ExplorerWindow* ExplorerLink::Window() const {
    return static_cast<ExplorerWindow*>(window_.data());
}

void ExplorerLink::Open() {
    ExplorerWindow* w = Window();
    if (!w) {
        w = new ExplorerWindow(form_);
        window_ = w;
        w->ShowForm();
    } else {
        w->show();
        w->raise();
    }
    w->activateWindow();
}

void ExplorerLink::Follow() {
    if (ExplorerWindow* w = Window()) w->Follow();
}

void ExplorerLink::ShowMenu(QPoint global) {
    // Once the event that asks for it is done: a popup opened inside a key press left the
    // window's next mouse press unseen after it closed.
    QTimer::singleShot(0, menu_.get(), [this, global] { menu_->popup(global); });
}

QPoint ExplorerLink::KeyMenuPoint() const {
    const QWidget* picture = form_->PImage;
    const QPoint pointer = picture->mapFromGlobal(QCursor::pos());
    return picture->mapToGlobal(picture->rect().contains(pointer) ? pointer
                                                                  : picture->rect().center());
}

bool ExplorerLink::eventFilter(QObject* watched, QEvent* e) {
    const QEvent::Type type = e->type();
    if (type != QEvent::KeyPress && type != QEvent::ContextMenu &&
        type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != form_) return false;
    switch (type) {
        case QEvent::KeyPress: {
            const auto* k = static_cast<QKeyEvent*>(e);
            if (IsKey(k, Qt::ControlModifier, Qt::Key_E)) {
                Open();
                return true;
            }
            if (IsKey(k, Qt::ShiftModifier, Qt::Key_F10)) {
                ShowMenu(KeyMenuPoint());
                return true;
            }
            return false;
        }
        case QEvent::ContextMenu: {
            // The right button is seen below; the menu key anywhere but in the row-count
            // box, which keeps its own menu.
            const auto* c = static_cast<QContextMenuEvent*>(e);
            if (c->reason() != QContextMenuEvent::Keyboard || qobject_cast<QLineEdit*>(widget))
                return false;
            ShowMenu(KeyMenuPoint());
            return true;
        }
        default: {
            const auto* m = static_cast<QMouseEvent*>(e);
            if (widget != form_->PImage || m->button() != Qt::RightButton) return false;
            // A press that gave up a drag never comes here: the drag takes it.
            if (type == QEvent::MouseButtonPress) {
                rightPressed_ = true;
            } else if (rightPressed_) {
                rightPressed_ = false;
                if (widget->rect().contains(m->position().toPoint()))
                    ShowMenu(m->globalPosition().toPoint());
            }
            return false;
        }
    }
}

}  // namespace lodra
