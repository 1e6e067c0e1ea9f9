#pragma once
// The system clipboard, given a bitmap or a recorded picture. Each assignment replaces
// what the clipboard held.
#include "draw/metafile.h"
#include "platform/graphics.h"

namespace vcl {

inline constexpr char kEmfMime[] = "image/x-emf";
inline constexpr char kSvgMime[] = "image/svg+xml";

class TClipboard {
  public:
    // The bitmap as an image, in every image type the window system offers (PNG among them).
    void Assign(const TBitmap& bitmap);
    // The picture as an Enhanced Metafile and as SVG at once.
    void Assign(const draw::TMetafile& metafile);
};

TClipboard* Clipboard();

}  // namespace vcl
