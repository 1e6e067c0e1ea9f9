#include "bench/scene.h"

#include "platform/system_calls.h"

namespace bench {

std::unique_ptr<Tform1> OpenWindow(const Monitor& m) {
    vcl::Sys().monitors = [m] {
        return std::vector<vcl::TMonitor>{
            {vcl::Rect(0, 0, m.width, m.height), vcl::Rect(0, 0, m.width, m.height - m.taskBar)}};
    };
    vcl::Sys().messageBox = [](const vcl::MessageBoxCall&) {};
    auto f = std::make_unique<Tform1>(nullptr);
    f->DoCreate();
    f->Timer1->SetEnabled(false);
    // Colours as a user sets them, so that no class is skipped as background.
    const uint32_t colours[] = {0x0000C0, 0x00A000, 0xC00000, 0x00C0C0};
    for (int i = 0; i < 4; ++i) f->ModeColor[i] = colours[i];
    f->ModeColor[10] = 0xF0F0F0;
    return f;
}

void Show(Tform1& f, int rows, int textMode) {
    f.LineNo = rows;
    f.ShowvalMode = textMode;
    f.Redraw();
}

}  // namespace bench
