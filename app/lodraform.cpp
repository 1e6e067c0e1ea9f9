/*
 * Brings the main window from its fixed design layout to its first usable state and rebuilds its
 * picture on a resize. The constructor only creates the controls; FormCreate then lines up the
 * legend, sets the defaults, builds the triangle and scales everything, in that order because
 * scaling multiplies whatever sizes stand by then. FormResize recomputes the shared drawing area
 * and gives the picture a blank bitmap before it redraws.
 */
#include "app/lodraform.h"

#include "app/display_scale.h"
#include "model/drawing_area.h"
#include "platform/screen.h"
#include "platform/system_calls.h"
#include "ui/explorer_link.h"
#include "ui/picture_actions.h"

using namespace vcl;

Tform1* form1 = nullptr;

Tform1::Tform1(TComponent* owner) : TForm(owner) {
    CreateControls();
}

Tform1::~Tform1() = default;

bool OsSupported() {
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof info;
    GetVersionExW(&info);  // a failed query leaves major 0: unsupported
    return info.dwMajorVersion > 5;
}

void Tform1::FormCreate(TObject*) {
    if (OsSupported()) {
        SetProcessDPIAware();
    } else {
        ShowMessageBox(QString::fromUtf8("win7以前のOSでは使えません"), Application()->Title(),
                       TMsgIcon::None);
        Close();
    }

    // Pairs are found by component name: digit 3 is circle3 with Label7, its circle placed at 30 *
    // 3 + 12 = 102 and its label at 104. The circle's tag is its index in colorImg.
    for (int i = 0; i < 10; ++i) {
        auto* shape = dynamic_cast<TShape*>(FindComponent("circle" + QString::number(i)));
        colorImg[i] = shape;
        shape->Tag = i;
        Modelbl[i] = dynamic_cast<TLabel*>(FindComponent("Label" + QString::number(i + 4)));
        shape->SetWidth(28);
        shape->SetHeight(28);
        shape->SetTop(30 * i + 12);
        Modelbl[i]->SetTop(shape->Top() + 2);
        Modelbl[i]->SetLeft(4);
    }
    rect1->Tag = 10;
    PImage->Tag = 11;
    colorImg[10] = rect1;

    // Index 2 is the item "4", which matches the ModeNo of 4 that SetDefaults sets.
    ComboBox1->SetItemIndex(2);
    SetDefaults();
    BuildTriangle();

    DisplayScale = DisplayScaleFor(Monitor(), Screen()->Height(), Screen()->WorkAreaHeight());
    ScaleControls(this, this);

    // A third of the scaled width, so this has to follow ScaleControls.
    Sbar->SetPanelWidth(0, Sbar->Width() / 3);

    // The track bar keeps its selection end in step with the position, but never shows it.
    const int32_t style = GetWindowLongW(TrackBar1, GWL_STYLE);
    SetWindowLongW(TrackBar1, GWL_STYLE, style & ~static_cast<int32_t>(TBS_ENABLESELRANGE));
    SetWindowPos(TrackBar1, nullptr, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED);
}

void Tform1::SetDefaults() {
    LineNo = 6;
    ModeNo = 4;
    bdrStyle = true;
    ShowvalMode = 2;
    ResetColors();
    // Still in design units; FormCreate scales the client size afterwards.
    SetClientHeight(580);
    CtrlOn = false;
    Edit1->SetText(QString::number(LineNo));
    initdistance = 100;
}

void Tform1::ResetColors() {
    for (uint32_t& c : ModeColor) c = clWhite;
}

void Tform1::FormResize(TObject*) {
    const lodra::DrawingArea area = lodra::DrawingAreaOf(PImage->Width(), PImage->Height());
    cx = area.cx;
    cy = area.cy;
    wx = area.wx;
    wy = area.wy;
    wd = area.wd;

    {
        TBitmap blank;
        // Drawn at the device resolution of the output the window is on.
        blank.SetPixelRatio(PImage->PixelRatio());
        blank.SetSize(PImage->Width(), PImage->Height());
        PImage->Picture()->Assign(blank);
    }
    // The picture's pixels are its own again, so the redraw paints them in place.
    Redraw();
}
