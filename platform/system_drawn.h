#pragma once
// The parts the system draws for the program: message boxes, tool tips and the indicators
// of radio buttons and check boxes. A per-monitor aware program gets them at the scale of
// its monitor whatever it scales its own controls by; here that scale is the one the window
// sized itself to the monitor by, since the desktop's font DPI is not followed. The system
// never draws them below their size at 96 pixels per inch.
class QMessageBox;

namespace vcl {

// From the window's display scale; 1 until the window sets it. Tool tips take the new size
// from the next one shown.
void SetSystemDrawnScale(double scale);

// A length of n pixels at 96 pixels per inch at that scale; n itself at a scale of 1.
int SystemDrawnPixels(int n);

// A message box, before it is shown: its font, icon, margins and spacing at that scale.
void DrawAsTheSystem(QMessageBox* box);

}  // namespace vcl
