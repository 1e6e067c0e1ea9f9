/*
 * Keeps a tree of components and controls in step with the Qt widgets that show them. Ownership
 * (owner_, components_) and parenthood (parent_, controls_) are separate links, each recorded at
 * both ends and undone by the destructors. Bounds, font and colour are stored in the control first
 * and then reach its widget through BoundsChanged, FontChanged and ColorChanged, which TWinControl
 * extends to lay out its children or pass the value down. Layout happens in AlignControls, guarded
 * by aligning_ against re-entry.
 */
#include "platform/component.h"

#include <QMouseEvent>
#include <QWidget>
#include <algorithm>

#include "platform/dispatch.h"
#include "platform/dragdrop.h"

namespace vcl {

TShiftState ShiftFromQt(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons) {
    TShiftState s = 0;
    if (mods & Qt::ShiftModifier) s |= ssShift;
    if (mods & Qt::ControlModifier) s |= ssCtrl;
    if (mods & Qt::AltModifier) s |= ssAlt;
    if (buttons & Qt::LeftButton) s |= ssLeft;
    if (buttons & Qt::RightButton) s |= ssRight;
    if (buttons & Qt::MiddleButton) s |= ssMiddle;
    return s;
}

TMouseButton ButtonFromQt(Qt::MouseButton b) {
    if (b == Qt::RightButton) return TMouseButton::mbRight;
    if (b == Qt::MiddleButton) return TMouseButton::mbMiddle;
    // Any other button, the NoButton of a move event included, comes back as left.
    return TMouseButton::mbLeft;
}

TComponent::TComponent(TComponent* owner) : owner_(owner) {
    if (owner_) owner_->components_.push_back(this);
}

TComponent::~TComponent() {
    // Qt deletes the widgets of owned controls after this object is gone.
    for (TComponent* c : components_) c->owner_ = nullptr;
    // An owner destroyed earlier has set owner_ to null, so its list is not touched here.
    if (owner_) std::erase(owner_->components_, this);
}

TComponent* TComponent::FindComponent(const QString& name) const {
    // Case is ignored, and the component registered first wins when names repeat.
    for (TComponent* c : components_)
        if (c->Name.compare(name, Qt::CaseInsensitive) == 0) return c;
    return nullptr;
}

TControl::TControl(TComponent* owner, QWidget* self) : TComponent(owner), self_(self) {}

TControl::~TControl() {
    if (parent_) std::erase(parent_->controls_, this);
}

void TControl::SetParent(TWinControl* parent) {
    if (parent == parent_) return;
    if (parent_) std::erase(parent_->controls_, this);
    parent_ = parent;
    if (!parent_) {
        self_->setParent(nullptr);
        return;
    }
    parent_->controls_.push_back(this);
    self_->setParent(parent_->Widget());
    // Not SetFont, which would clear parentFont_ and cut the control off from later font changes
    // of its parent.
    if (parentFont_) ParentFontChanged(parent_->Font());
    if (parentColor_) ParentColorChanged(parent_->Color());
    // Passing true makes a container lay out its own children even when its size is the same as
    // before.
    BoundsChanged(true);
    // QWidget::setParent hides the widget, so the stored visibility has to be applied again.
    self_->setVisible(visible_);
    if (align_ != TAlign::alNone) parent_->AlignControls();
}

void TControl::SetBounds(int left, int top, int width, int height) {
    if (!SetBoundsFromAlign(left, top, width, height)) return;
    // The alignment decides what it governs; only the rest keeps the new value.
    if (align_ != TAlign::alNone && parent_ && !parent_->aligning_) parent_->AlignControls();
}

// Stores and applies a rectangle without asking the parent to align, which is why AlignControls
// places children through it. Returns false when nothing changed. Negative sizes become 0: a width
// of 10 less margins of 8 and 8 gives -6, stored as 0.
bool TControl::SetBoundsFromAlign(int left, int top, int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    const bool resized = width != width_ || height != height_;
    if (!resized && left == left_ && top == top_) return false;
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    BoundsChanged(resized);
    return true;
}

void TControl::SetAlign(TAlign a) {
    if (a == align_) return;
    align_ = a;
    if (parent_) parent_->AlignControls();
}

void TControl::BoundsChanged(bool) {
    self_->setGeometry(left_, top_, width_, height_);
}

void TControl::SetFont(const TFont& f) {
    parentFont_ = false;
    font_ = f;
    FontChanged();
}

void TControl::ParentFontChanged(const TFont& f) {
    font_ = f;
    FontChanged();
}

void TControl::FontChanged() {
    self_->setFont(ToQFont(font_));
}

void TControl::SetColor(TColor c) {
    parentColor_ = false;
    color_ = c;
    ColorChanged();
}

void TControl::SetParentColor(bool v) {
    parentColor_ = v;
    if (v && parent_) ParentColorChanged(parent_->Color());
}

void TControl::ParentColorChanged(TColor c) {
    color_ = c;
    ColorChanged();
}

void TControl::ColorChanged() {
    self_->update();
}

void TControl::SetEnabled(bool v) {
    if (v == enabled_) return;
    enabled_ = v;
    self_->setEnabled(v);
    self_->update();
}

void TControl::SetVisible(bool v) {
    visible_ = v;
    // Showing a widget that has no parent would open it as a window of its own; SetParent applies
    // the flag later.
    if (parent_) self_->setVisible(v);
    if (align_ != TAlign::alNone && parent_) parent_->AlignControls();
}

void TControl::SetHint(const QString& h) {
    self_->setToolTip(h);
}

void TControl::MouseDown(const QMouseEvent* e) {
    NotePointer(e->globalPosition().toPoint());
    // An automatic drag consumes the left press, so OnMouseDown does not fire for it; other
    // buttons still reach the handler.
    if (DragMode == TDragMode::dmAutomatic && e->button() == Qt::LeftButton) {
        BeginDrag(true);
        return;
    }
    const QPoint at = e->position().toPoint();
    Dispatch(OnMouseDown, this, ButtonFromQt(e->button()),
             ShiftFromQt(e->modifiers(), e->buttons()), at.x(), at.y());
}

void TControl::MouseMove(const QMouseEvent* e) {
    NotePointer(e->globalPosition().toPoint());
    const QPoint at = e->position().toPoint();
    Dispatch(OnMouseMove, this, ShiftFromQt(e->modifiers(), e->buttons()), at.x(), at.y());
}

void TControl::Refresh() {
    self_->repaint();
}

TWinControl::TWinControl(TComponent* owner, QWidget* self) : TControl(owner, self) {}

TWinControl::~TWinControl() {
    for (TControl* c : controls_) c->parent_ = nullptr;
}

// Finds the innermost control at a point given in this control's coordinates, or null outside it.
// Children are tried from last to first, so the later one wins where two overlap. A container
// child gets the point in its own frame: (50, 30) over a child at (40, 20) becomes (10, 10).
TControl* TWinControl::ControlAtPos(int x, int y, bool allowDisabled) {
    if (x < 0 || y < 0 || x >= Width() || y >= Height()) return nullptr;
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
        TControl* c = *it;
        // A skipped child lets the point fall through to a sibling under it or to this control.
        if (!c->visible_ || (!allowDisabled && !c->enabled_)) continue;
        const int cx = x - c->left_, cy = y - c->top_;
        if (cx < 0 || cy < 0 || cx >= c->width_ || cy >= c->height_) continue;
        if (auto* w = dynamic_cast<TWinControl*>(c)) return w->ControlAtPos(cx, cy, allowDisabled);
        return c;
    }
    return this;
}

void TWinControl::BoundsChanged(bool resized) {
    TControl::BoundsChanged(resized);
    // Children are positioned relative to this control, so a mere move leaves their layout valid.
    if (resized) {
        AlignControls();
        Resized();
    }
}

void TWinControl::FontChanged() {
    TControl::FontChanged();
    // A child container repeats this for its own children, so the font travels down until a
    // control that has its own.
    for (TControl* c : controls_)
        if (c->parentFont_) c->ParentFontChanged(Font());
}

void TWinControl::ColorChanged() {
    TControl::ColorChanged();
    for (TControl* c : controls_)
        if (c->parentColor_) c->ParentColorChanged(Color());
}

void TWinControl::FrameChanged() {
    Widget()->update();
}

// Hands out the area in a fixed order: top, bottom, left, right, then client, each strip shrinking
// r for those after it. In a 200 x 100 area, a top child 20 high and a left child 50 wide leave
// the client 150 x 80 at (50, 20).
void TWinControl::AlignControls() {
    // A call made during a layout is dropped, not queued.
    if (aligning_) return;
    aligning_ = true;
    TRect r = AlignRect();
    auto place = [](TControl* c, int l, int t, int w, int h) {
        const TMargins m = c->AlignWithMargins ? c->Margins : TMargins{0, 0, 0, 0};
        c->SetBoundsFromAlign(l + m.Left, t + m.Top, w - m.Left - m.Right, h - m.Top - m.Bottom);
    };
    auto extra = [](TControl* c, bool vertical) {
        if (!c->AlignWithMargins) return 0;
        return vertical ? c->Margins.Top + c->Margins.Bottom : c->Margins.Left + c->Margins.Right;
    };
    // A copy, so a change to controls_ while children are being placed cannot invalidate the
    // loops.
    const std::vector<TControl*> kids = controls_;
    for (TControl* c : kids) {
        if (c->align_ != TAlign::alTop || !c->visible_) continue;
        // The strip includes the margins that place takes off again, so a height of 20 with
        // margins 3 and 3 uses 26 and stays 20. Without this the child would shrink at each
        // layout.
        const int h = c->height_ + extra(c, true);
        place(c, r.Left, r.Top, r.Width(), h);
        r.Top += h;
    }
    for (TControl* c : kids) {
        if (c->align_ != TAlign::alBottom || !c->visible_) continue;
        const int h = c->height_ + extra(c, true);
        // The first bottom child gets the lowest strip, and later ones stack upwards.
        place(c, r.Left, r.Bottom - h, r.Width(), h);
        r.Bottom -= h;
    }
    for (TControl* c : kids) {
        if (c->align_ != TAlign::alLeft || !c->visible_) continue;
        const int w = c->width_ + extra(c, false);
        place(c, r.Left, r.Top, w, r.Height());
        r.Left += w;
    }
    for (TControl* c : kids) {
        if (c->align_ != TAlign::alRight || !c->visible_) continue;
        const int w = c->width_ + extra(c, false);
        place(c, r.Right - w, r.Top, w, r.Height());
        r.Right -= w;
    }
    for (TControl* c : kids) {
        if (c->align_ != TAlign::alClient || !c->visible_) continue;
        // r is not reduced here, so several client children share the same rectangle.
        place(c, r.Left, r.Top, r.Width(), r.Height());
    }
    aligning_ = false;
}

}  // namespace vcl
