// Colour assignment by drag and drop between the palette, the legend, the background slot
// and the picture, and the Ctrl key that turns a move into a copy.
#include "app/lodraform.h"
#include "platform/forms.h"

using namespace vcl;

namespace {

TShape* AsShape(TObject* o) {
    return dynamic_cast<TShape*>(o);
}

}  // namespace

void Tform1::Image0MouseDown(TObject* Sender, TMouseButton Button, TShiftState, int X, int Y) {
    if (Sender != PImage) return;
    Stag = ColorSlotAt(HitTest(X, Y));
    if (Button == TMouseButton::mbLeft) PImage->BeginDrag(true, -1);
}

void Tform1::Panel3DragOver(TObject*, TObject*, int, int, TDragState, bool& Accept) {
    Accept = true;
}

void Tform1::Image0DragOver(TObject*, TObject*, int, int, TDragState, bool& Accept) {
    Accept = true;
}

void Tform1::Shape1DragOver(TObject*, TObject*, int, int, TDragState, bool& Accept) {
    Accept = true;
}

void Tform1::PImageDragOver(TObject*, TObject*, int, int, TDragState, bool& Accept) {
    Accept = true;
}

void Tform1::Image0DragDrop(TObject* Sender, TObject* Source, int X, int Y) {
    const int32_t t = Source->Tag;
    TShape* sourceShape = AsShape(Source);
    if (sourceShape) Stag = t < 0 ? -2 : t;
    TColor colour;
    if (Stag >= 0)
        colour = ModeColor[Stag];
    else if (sourceShape)
        colour = sourceShape->Brush().Color;
    else
        return;  // a swatch's slot with no swatch to take the colour from
    Ttag = Sender == PImage ? ColorSlotAt(HitTest(X, Y)) : Sender->Tag;
    if (Ttag == Stag || Ttag < 0) return;
    ModeColor[Ttag] = colour;
    if (t < 0) Redraw();
}

void Tform1::Image0enddrag(TObject*, TObject* Target, int, int) {
    // Only the targets with a drop step: the shapes and the picture.
    if (!Target || !(AsShape(Target) || Target == PImage)) return;
    if (Stag < 0 || Stag == Ttag) return;
    if (Target->Tag < 0 || !CtrlOn) ModeColor[Stag] = clWhite;
    Redraw();
}

void Tform1::TrackCtrlDown(TWMKey& Message) {
    if (Message.CharCode == VK_CONTROL) CtrlOn = true;
}

void Tform1::TrackCtrlUp(TWMKey& Message) {
    if (Message.CharCode == VK_CONTROL) CtrlOn = false;
}
