#pragma once
// The system clipboard, given a bitmap or a recorded picture. Each assignment replaces
// what the clipboard held, except that a picture without pixels leaves the clipboard as it
// was: no reader takes an image of width or height 0, and what the user copied before
// (from this program or another) is worth more than nothing.
#include "platform/graphics.h"
#include "platform/metafile.h"

namespace vcl {

inline constexpr char kEmfMime[] = "image/x-emf";
// The same metafile under the name office suites look for; they ignore the plain one.
inline constexpr char kOfficeEmfMime[] =
    "application/x-openoffice-emf;windows_formatname=\"Image EMF\"";
inline constexpr char kSvgMime[] = "image/svg+xml";

class TClipboard {
  public:
    // The bitmap as an image, in every image type the window system offers (PNG among them).
    void Assign(const TBitmap& bitmap);
    // The picture as an Enhanced Metafile (under both its names) and as SVG at once.
    void Assign(const TMetafile& metafile);
};

TClipboard* Clipboard();

}  // namespace vcl
