#pragma once
// Every action of the window by keys. The palette and the legend (with the background
// slot last) are one stop of Tab each, the arrow keys move the focus inside them. Space or
// Enter on a swatch or slot picks its colour up (the shape is marked) and, on another,
// drops it there, exactly as the mouse's drag would: a palette colour paints a slot, a
// slot moves to another, with Ctrl held it is copied, a slot dropped on the palette is
// cleared. The same key on the same shape, Escape, or the focus leaving both puts it back.
// Tab visits the row buttons after the row box, then the copy and reset buttons.
class Tform1;

namespace lodra {

void BindKeyboard(Tform1& form);

}  // namespace lodra
