#pragma once
// Components, controls and windowed controls: ownership in creation order, the
// parent-relative bounds of a control and the alignment of a parent's children.
#include <QString>
#include <Qt>
#include <functional>
#include <vector>

#include "platform/graphics.h"
#include "platform/types.h"

class QMouseEvent;
class QWidget;

namespace vcl {

TShiftState ShiftFromQt(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons);
TMouseButton ButtonFromQt(Qt::MouseButton b);

class TComponent;
using TObject = TComponent;
using TNotifyEvent = std::function<void(TObject* Sender)>;
using TMouseEvent =
    std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;

enum class TDragMode { dmManual, dmAutomatic };
enum class TDragState { dsDragEnter, dsDragLeave, dsDragMove };
// X and Y are in the coordinates of Sender, the control under the pointer.
using TDragOverEvent = std::function<void(TObject* Sender, TObject* Source, int X, int Y,
                                          TDragState State, bool& Accept)>;
using TDragDropEvent = std::function<void(TObject* Sender, TObject* Source, int X, int Y)>;
// Target is the control that took the drop, or null.
using TEndDragEvent = std::function<void(TObject* Sender, TObject* Target, int X, int Y)>;

class TComponent {
  public:
    explicit TComponent(TComponent* owner);
    virtual ~TComponent();
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    QString Name;
    int Tag = 0;

    TComponent* Owner() const { return owner_; }  // for the tests
    int ComponentCount() const { return static_cast<int>(components_.size()); }
    TComponent* Components(int i) const { return components_.at(i); }
    TComponent* FindComponent(const QString& name) const;

  private:
    TComponent* owner_;
    std::vector<TComponent*> components_;  // creation order
};

struct TMargins {
    int Left = 3, Top = 3, Right = 3, Bottom = 3;
};

class TWinControl;

// A control is a component with a position and size in its parent's client area. The
// Qt widget that shows it is the object itself (every control class derives from one).
class TControl : public TComponent {
  public:
    TControl(TComponent* owner, QWidget* self);
    ~TControl() override;

    QWidget* Widget() const { return self_; }
    TWinControl* Parent() const { return parent_; }
    void SetParent(TWinControl* parent);

    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetLeft(int v) { SetBounds(v, top_, width_, height_); }
    void SetTop(int v) { SetBounds(left_, v, width_, height_); }
    void SetWidth(int v) { SetBounds(left_, top_, v, height_); }
    void SetHeight(int v) { SetBounds(left_, top_, width_, v); }
    void SetBounds(int left, int top, int width, int height);
    TRect BoundsRect() const { return Rect(left_, top_, left_ + width_, top_ + height_); }

    TAlign Align() const { return align_; }  // for the tests
    void SetAlign(TAlign a);
    bool AlignWithMargins = false;
    TMargins Margins;

    const TFont& Font() const { return font_; }
    // An own font: the control stops following its parent's.
    void SetFont(const TFont& f);
    bool ParentFont() const { return parentFont_; }  // for the tests

    TColor Color() const { return color_; }
    void SetColor(TColor c);
    void SetParentColor(bool v);

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool v);
    bool Visible() const { return visible_; }
    void SetVisible(bool v);
    void SetHint(const QString& h);

    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    // Hands a Qt mouse event to OnMouseDown / OnMouseMove in this control's coordinates.
    // With automatic drag mode a left press starts a drag instead.
    void MouseDown(const QMouseEvent* e);
    void MouseMove(const QMouseEvent* e);

    // Drag and drop inside the window (platform/dragdrop.cpp). While the left button is
    // held, the control under the pointer gets OnDragOver; the release drops on it when it
    // accepts, then the source always gets OnEndDrag. Escape cancels.
    TDragMode DragMode = TDragMode::dmManual;
    TDragOverEvent OnDragOver;
    TDragDropEvent OnDragDrop;
    TEndDragEvent OnEndDrag;
    // Immediate starts at the pointer's position now; otherwise the drag starts once the
    // pointer has moved more than Threshold pixels (5 when negative).
    void BeginDrag(bool Immediate, int Threshold = -1);
    bool Dragging() const;

    // Repaints the control at once.
    void Refresh();

  protected:
    // The control's own reaction to new bounds, font or colour; the base applies them to
    // the widget.
    virtual void BoundsChanged(bool resized);
    virtual void FontChanged();
    virtual void ColorChanged();
    void ParentFontChanged(const TFont& f);
    void ParentColorChanged(TColor c);

  private:
    friend class TWinControl;
    // Stores and applies new bounds; false when nothing changed.
    bool SetBoundsFromAlign(int left, int top, int width, int height);

    QWidget* self_;
    TWinControl* parent_ = nullptr;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    TAlign align_ = TAlign::alNone;
    TFont font_;
    bool parentFont_ = true;
    TColor color_ = clBtnFace;
    bool parentColor_ = false;
    bool enabled_ = true;
    bool visible_ = true;
};

// A control that holds child controls and lays out the aligned ones.
class TWinControl : public TControl {
  public:
    TWinControl(TComponent* owner, QWidget* self);
    ~TWinControl() override;

    // The innermost visible control at p (this control's coordinates), later children
    // in front of earlier ones; this control itself when no child holds p, null outside.
    // Without allowDisabled, disabled children are passed over as if they were not there.
    TControl* ControlAtPos(int x, int y, bool allowDisabled = true);

    // The rectangle aligned children share, in this control's coordinates.
    virtual TRect AlignRect() const { return Rect(0, 0, ClientWidth(), ClientHeight()); }
    virtual int ClientWidth() const { return Width(); }
    virtual int ClientHeight() const { return Height(); }
    // Top, bottom, left, right, then client; each kind in creation order.
    void AlignControls();

    // Native window style bits, as the window-long calls read and write them.
    uint32_t Style() const { return style_; }
    void SetStyle(uint32_t s) { style_ = s; }
    virtual void FrameChanged();

  protected:
    void BoundsChanged(bool resized) override;
    void FontChanged() override;
    void ColorChanged() override;
    // After the children were realigned to a new size.
    virtual void Resized() {}

  private:
    friend class TControl;
    std::vector<TControl*> controls_;
    bool aligning_ = false;
    uint32_t style_ = 0;
};

}  // namespace vcl
