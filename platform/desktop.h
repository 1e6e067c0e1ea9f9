#pragma once
// What the program takes from the desktop it starts on, settled around the creation of
// the application object: a font DPI it does not follow.
namespace vcl {

// Before the application object exists: points converted at 96 pixels per inch by the
// styles, in images and in fonts, whatever Xft.dpi or QT_FONT_DPI tell Qt about the
// desktop.
void PrepareDesktop();

// Once it exists: the default font (message boxes, tool tips) in pixels, as the desktop
// gives it at 96 pixels per inch; a font in points would follow the screen's DPI.
void UseDefaultFontInPixels();

}  // namespace vcl
