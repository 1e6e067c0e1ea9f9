// The zoom preview: the wheel and the pinch change the row count and show the snapshot of
// the last full redraw stretched to the new count at once; the full redraw follows through
// the track bar and, for the wheel, once more from the timer.
#include "app/lodraform.h"
#include "ui/zoom_step.h"

using namespace vcl;

namespace {

void Stretch(TImage* image, TBitmap* snapshot, const lodra::ZoomStep& z) {
    StretchBlt(image->Canvas()->Handle(), z.dst.left, z.dst.top, z.dst.width, z.dst.height,
               snapshot->Canvas()->Handle(), z.src.left, z.src.top, z.src.width, z.src.height,
               SRCCOPY);
}

// A new track bar position redraws at once.
void ShowRowCount(Tform1* f) {
    f->Edit1->SetText(QString::number(f->LineNo));
    f->TrackBar1->SetPosition(f->LineNo);
    f->TrackBar1->SetSelEnd(f->LineNo);
}

}  // namespace

void Tform1::FormMouseWheel(TObject*, TShiftState, int WheelDelta, TPoint, bool&) {
    try {
        Timer1->SetInterval(0);
        const lodra::WheelZoom z = lodra::WheelZoomStep(LineNo, Blineno, WheelDelta, cx, wx, wy);
        LineNo = z.rows;
        Stretch(PImage, Bbm.get(), z);
        PImage->Refresh();
        Timer1->SetInterval(z.interval);
    } catch (...) {
        ShowRowCount(this);
        throw;
    }
    ShowRowCount(this);
}

void Tform1::PImageGesture(TObject*, const TGestureEventInfo& EventInfo, bool& Handled) {
    if (EventInfo.Distance == 0 || EventInfo.GestureID != igiZoom) return;
    Handled = true;
    const int32_t d = EventInfo.Distance;
    if (EventInfo.Flags == gfBegin) {
        initdistance = lodra::PinchStartDistance(d);
    } else if (EventInfo.Flags == 0) {
        const lodra::ZoomStep z = lodra::PinchZoomStep(d, initdistance, Blineno, cx, wx, wy);
        LineNo = z.rows;
        if (z.rows > Blineno) {
            // Where the enlarged source reaches beyond the snapshot, the preview shows the
            // background rather than the previous step.
            TCanvas* canvas = PImage->Canvas();
            canvas->Brush.Style = TBrushStyle::bsSolid;
            canvas->Brush.Color = ModeColor[10];
            canvas->FillRect(
                Rect(z.dst.left, z.dst.top, z.dst.left + z.dst.width, z.dst.top + z.dst.height));
        }
        Stretch(PImage, Bbm.get(), z);
        PImage->Refresh();
    } else {
        ShowRowCount(this);
    }
}

void Tform1::Timer1Timer(TObject*) {
    Timer1->SetInterval(0);
    Redraw();
}
