#include "platform/dragdrop.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <cstdlib>
#include <memory>

#include "platform/component.h"
#include "platform/dispatch.h"

namespace vcl {

namespace {

QPoint lastPointer;

struct Hit {
    TControl* control = nullptr;
    QPoint at;  // in the control's coordinates
};

// The control of the source's window under a global point; none outside that window.
// A disabled control takes no drop: what lies beneath it does.
Hit HitAt(QWidget* window, QPoint global) {
    auto* root = dynamic_cast<TWinControl*>(window);
    if (!root) return {};
    const QPoint local = window->mapFromGlobal(global);
    TControl* c = root->ControlAtPos(local.x(), local.y(), false);
    if (!c) return {};
    return {c, c->Widget()->mapFromGlobal(global)};
}

class DragSession : public QObject {
  public:
    DragSession(TControl* source, bool started, int threshold)
        : source_(source),
          sourceWidget_(source->Widget()),
          window_(source->Widget()->window()),
          start_(lastPointer),
          started_(started),
          threshold_(threshold < 0 ? 5 : threshold) {}

    TControl* Source() const { return source_; }

    void Begin() {
        qApp->installEventFilter(this);
        if (started_) DragTo(start_);
    }

    // Ends the session; the drop and end handlers run after it has ended, so they may
    // start another drag. The object itself goes once the event loop regains control, as
    // a handler may end the drag while the session is still working.
    void Finish(QPoint global, bool drop);

  protected:
    bool eventFilter(QObject* receiver, QEvent* e) override;

  private:
    void DragTo(QPoint global);
    bool Alive() const { return !sourceWidget_.isNull() && !window_.isNull(); }

    TControl* source_;
    QPointer<QWidget> sourceWidget_;
    QPointer<QWidget> window_;
    QPoint start_;
    bool started_;
    int threshold_;
    TControl* over_ = nullptr;
    QPointer<QWidget> overWidget_;
    bool accepted_ = false;
    bool cursorSet_ = false;
    bool finished_ = false;
};

std::unique_ptr<DragSession> session;

void DragSession::DragTo(QPoint global) {
    if (finished_ || !Alive()) return;
    const Hit hit = HitAt(window_, global);
    if (over_ && overWidget_.isNull()) over_ = nullptr;
    TDragState state = TDragState::dsDragMove;
    if (hit.control != over_) {
        if (over_ && over_->OnDragOver) {
            bool ignored = true;
            const QPoint at = over_->Widget()->mapFromGlobal(global);
            Dispatch(over_->OnDragOver, over_, source_, at.x(), at.y(), TDragState::dsDragLeave,
                     ignored);
        }
        over_ = hit.control;
        overWidget_ = over_ ? over_->Widget() : nullptr;
        state = TDragState::dsDragEnter;
    }
    // A control with a drag-over handler accepts unless the handler says no.
    accepted_ = over_ && over_->OnDragOver;
    if (accepted_)
        Dispatch(over_->OnDragOver, over_, source_, hit.at.x(), hit.at.y(), state, accepted_);
    if (finished_) return;
    const Qt::CursorShape shape = accepted_ ? Qt::DragMoveCursor : Qt::ForbiddenCursor;
    if (cursorSet_) {
        QApplication::changeOverrideCursor(shape);
    } else {
        QApplication::setOverrideCursor(shape);
        cursorSet_ = true;
    }
}

void DragSession::Finish(QPoint global, bool drop) {
    if (finished_) return;
    if (drop && started_) DragTo(global);
    if (finished_) return;
    if (over_ && overWidget_.isNull()) over_ = nullptr;
    TControl* target = drop && started_ && accepted_ ? over_ : nullptr;
    if (target && target->OnDragOver) {
        bool ignored = true;
        const QPoint at = target->Widget()->mapFromGlobal(global);
        Dispatch(target->OnDragOver, target, source_, at.x(), at.y(), TDragState::dsDragLeave,
                 ignored);
    }
    QPoint at;
    if (target && !overWidget_.isNull()) at = target->Widget()->mapFromGlobal(global);
    TControl* source = Alive() ? source_ : nullptr;
    QPointer<QWidget> targetWidget = target ? target->Widget() : nullptr;
    QPointer<QWidget> sourceWidget = sourceWidget_;
    finished_ = true;
    qApp->removeEventFilter(this);
    if (cursorSet_) QApplication::restoreOverrideCursor();
    if (session.get() == this) session.release()->deleteLater();

    if (target) Dispatch(target->OnDragDrop, target, source, at.x(), at.y());
    if (target && targetWidget.isNull()) target = nullptr;
    if (source && !sourceWidget.isNull())
        Dispatch(source->OnEndDrag, source, target, at.x(), at.y());
}

bool DragSession::eventFilter(QObject* receiver, QEvent* e) {
    // Events reach the window object before its widgets; only the widgets' copies are
    // taken, so the window's own bookkeeping of the button stays right.
    if (finished_ || !receiver->isWidgetType()) return false;
    switch (e->type()) {
        case QEvent::MouseMove: {
            const QPoint global = static_cast<QMouseEvent*>(e)->globalPosition().toPoint();
            if (!started_ && (global - start_).manhattanLength() > threshold_) started_ = true;
            if (started_) DragTo(global);
            return true;
        }
        case QEvent::MouseButtonRelease: {
            auto* me = static_cast<QMouseEvent*>(e);
            if (me->button() == Qt::LeftButton) Finish(me->globalPosition().toPoint(), true);
            return true;
        }
        case QEvent::MouseButtonPress:
            // Another button pressed while dragging gives up the drag.
            Finish(static_cast<QMouseEvent*>(e)->globalPosition().toPoint(), false);
            return true;
        case QEvent::MouseButtonDblClick:
            return true;
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(e)->key() != Qt::Key_Escape) return false;
            Finish(lastPointer, false);
            return true;
        case QEvent::WindowDeactivate:
            if (receiver == window_.data()) Finish(lastPointer, false);
            return false;
        default:
            return false;
    }
}

}  // namespace

void NotePointer(QPoint global) {
    lastPointer = global;
}

void CancelDrag() {
    if (session) session->Finish(lastPointer, false);
}

TControl* DragSource() {
    return session ? session->Source() : nullptr;
}

void TControl::BeginDrag(bool Immediate, int Threshold) {
    if (session) return;
    session = std::make_unique<DragSession>(this, Immediate, Threshold);
    session->Begin();
}

bool TControl::Dragging() const {
    return session && session->Source() == this;
}

}  // namespace vcl
