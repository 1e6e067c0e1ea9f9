// The redraw cycle: the only producer of the picture and of its snapshot.
#include "app/lodraform.h"
#include "render/screen_renderer.h"
#include "ui/explorer_link.h"

using namespace vcl;

void Tform1::Redraw() {
    // The cell layout divides by the row count; before the defaults exist there is nothing to draw.
    if (LineNo < 1) return;
    RefreshLegend();
    DefocusControl(ComboBox1, true);
    const TRect client = ClientRect();
    TDirect2DCanvas canvas(PImage->Canvas(), client);
    canvas.BeginDraw();
    BuildTriangle();
    // The renderer starts with the background over the whole image: the pixels the
    // snapshot shares need not be copied, nor cleared twice.
    PImage->Picture()->WillCoverAll();
    RenderScreen(&canvas);
    canvas.EndDraw();
    auto snapshot = std::make_unique<TBitmap>();
    snapshot->Assign(*PImage->Picture());
    Bbm = std::move(snapshot);
    Blineno = LineNo;
    ++RedrawCount;
    if (Explorer) Explorer->Follow();
}

void Tform1::RefreshLegend() {
    for (int i = 0; i < 10; ++i) Modelbl[i]->SetEnabled(i < ModeNo);
    for (int i = 0; i <= 10; ++i) {
        colorImg[i]->SetBrushColor(ModeColor[i]);
        colorImg[i]->SetPenColor(0x00003F);
    }
}

void Tform1::RenderScreen(TDirect2DCanvas* canvas) {
    lodra::RenderScreen(*this, *canvas, PImage->Width(), PImage->Height());
}
