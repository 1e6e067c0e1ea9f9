/*
 * Sizes the whole window to the monitor by one factor. DisplayScaleFor works the factor out,
 * start-up stores it in DisplayScale, and ScaleControls then multiplies the bounds, fonts and
 * glyphs of the controls by it before it scales the client area. The factor must be stored first,
 * as 0 would shrink everything to nothing. Sizes are scaled from their present values, so a second
 * run would compound the factor.
 */
#include "app/display_scale.h"

#include <algorithm>

#include "app/caption_fit.h"
#include "app/lodraform.h"
#include "model/rounding.h"
#include "platform/system_drawn.h"

using namespace vcl;

float DisplayScale = 0;

float DisplayScaleFor(const TMonitor& monitor, int screenHeight, int workAreaHeight) {
    // On a 1920 x 1080 screen with a work area 1040 high, 1040 rows are usable: 1920 / 827 is 2.32
    // and 1040 / 626 is 1.66, so the height decides and the factor is about 1.66.
    const int usableHeight = monitor.Height() - screenHeight + workAreaHeight;
    const double a = monitor.Width() / 827.0;
    const double b = usableHeight / 626.0;
    return static_cast<float>(std::min(a, b));
}

int DpiScale(int n) {
    return lodra::RoundInt(static_cast<long double>(n) * DisplayScale);
}

int DpiScaleF(double x) {
    return lodra::RoundInt(static_cast<long double>(x) * DisplayScale);
}

namespace {

bool HasScaledFont(TComponent* c) {
    return dynamic_cast<TLabel*>(c) || dynamic_cast<TEdit*>(c) || dynamic_cast<TComboBox*>(c) ||
           dynamic_cast<TCheckBox*>(c) || dynamic_cast<TRadioButton*>(c) ||
           dynamic_cast<TSpeedButton*>(c) || dynamic_cast<TStatusBar*>(c);
}

}  // namespace

void Tform1::ScaleControls(TForm* window, TComponent* owner) {
    // What the system draws follows the window's scale; the indicators among it must have
    // their size before the captions beside them are fitted.
    SetSystemDrawnScale(DisplayScale);
    TrackBar1->SetMax(lodra::kMaxLines);

    const int count = owner->ComponentCount();
    for (int i = 0; i < count; ++i) {
        TComponent* component = owner->Components(i);
        auto* control = dynamic_cast<TControl*>(component);
        if (!control) continue;
        // Each read just before its write: an aligned control may have been laid out anew.
        control->SetWidth(DpiScale(control->Width()));
        control->SetHeight(DpiScale(control->Height()));
        control->SetLeft(DpiScale(control->Left()));
        control->SetTop(DpiScale(control->Top()));

        if (auto* bar = dynamic_cast<TTrackBar*>(component))
            bar->SetThumbLength(DpiScale(bar->ThumbLength()));

        if (HasScaledFont(component)) {
            TFont font = control->Font();
            font.SetSize(DpiScale(font.Size()));
            control->SetFont(font);
        }

        // Stretched into a separate bitmap, since the button's present glyph is the source of the
        // drawing and has to stay intact until SetGlyph replaces it.
        if (auto* button = dynamic_cast<TSpeedButton*>(component)) {
            TBitmap glyph;
            glyph.SetSize(DpiScaleF(button->Glyph().Width()), DpiScaleF(button->Glyph().Height()));
            glyph.Canvas()->StretchDraw(Rect(0, 0, glyph.Width(), glyph.Height()), button->Glyph());
            button->SetGlyph(glyph);
        }
    }

    window->SetClientWidth(DpiScale(window->ClientWidth()));
    window->SetClientHeight(DpiScale(window->ClientHeight()));

    // Once every control has its final place and size.
    for (int i = 0; i < count; ++i)
        if (HasScaledFont(owner->Components(i)))
            FitCaption(dynamic_cast<TControl*>(owner->Components(i)));
}
