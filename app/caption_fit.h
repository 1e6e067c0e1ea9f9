#pragma once
// Captions kept whole after scaling: a font rounded to whole points can be wider than the
// control it belongs to, which shrinks by the exact factor.
#include "platform/component.h"

// Takes the control's font down a point at a time while its caption, beside any indicator
// or glyph, would reach past the control or past the inside of its parent's border.
void FitCaption(vcl::TControl* control);
