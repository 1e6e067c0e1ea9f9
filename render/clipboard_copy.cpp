// The copy button: the image's bitmap as it stands, or with Shift the picture drawn anew
// as vector graphics at twice the scale.
#include "app/lodraform.h"
#include "platform/clipbrd.h"
#include "platform/system_calls.h"
#include "render/vector_renderer.h"

using namespace vcl;

void Tform1::BtnCopyClick(TObject*) {
    CopyPicture(ShiftHeld());
}

void Tform1::CopyPicture(bool asVectors) {
    if (asVectors) {
        auto metafile = std::make_unique<TMetafile>();
        ExportMetafile(metafile.get());
        Clipboard()->Assign(*metafile);
    } else {
        Clipboard()->Assign(*PImage->Picture());
    }
}

// The key as it is now, not as the click's event saw it.
bool Tform1::ShiftHeld() {
    return (GetAsyncKeyState(VK_SHIFT) & 0x8000) != 0;
}

void Tform1::ExportMetafile(TMetafile* metafile) {
    metafile->SetHeight(4 * wy);
    metafile->SetWidth(4 * wx);
    TMetafileCanvas canvas(metafile, nullptr);
    RenderVector(&canvas);
}

void Tform1::RenderVector(TMetafileCanvas* canvas) {
    lodra::RenderVector(*this, *canvas);
}
