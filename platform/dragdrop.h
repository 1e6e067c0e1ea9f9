#pragma once
// The drag session behind TControl::BeginDrag: one drag at a time, inside the source's
// window. While it runs it takes every mouse event and Escape from the application, so
// controls see no clicks or moves; the cursor shows whether the control under the pointer
// accepts the drag.
#include <QPoint>

namespace vcl {

class TControl;

// The pointer's last position (global), as the controls' mouse events report it; a drag
// started from a handler begins there.
void NotePointer(QPoint global);

// For the tests: ends the drag in progress with no target, as Escape does, and the
// control being dragged, or null.
void CancelDrag();
TControl* DragSource();

}  // namespace vcl
