#pragma once
// The main window: every control of the window, the program's whole state and the
// handlers that change it. The state the renderers share (settings, colour slots, the
// triangle tables, the drawing area) comes from LodraState; what only the window reads is
// here.
#include <memory>

#include "model/triangle.h"
#include "platform/buttons.h"
#include "platform/comctrls.h"
#include "platform/direct2d.h"
#include "platform/extctrls.h"
#include "platform/forms.h"
#include "platform/metafile.h"
#include "platform/stdctrls.h"

using vcl::TObject;

namespace lodra {
class ExplorerLink;
class PictureActions;
}

class Tform1 : public vcl::TForm, public lodra::LodraState {
  public:
    explicit Tform1(vcl::TComponent* owner);
    ~Tform1() override;

    // Controls, in creation order.
    vcl::TPanel* Panel1;
    vcl::TPanel* Panel2;
    vcl::TLabel* Label23;
    vcl::TComboBox* ComboBox1;
    vcl::TPanel* Panel3;
    vcl::TShape *Shape1, *Shape2, *Shape3, *Shape4, *Shape5, *Shape6, *Shape7, *Shape8;
    vcl::TShape *Shape9, *Shape10, *Shape11, *Shape12, *Shape13, *Shape14, *Shape15, *Shape16;
    vcl::TShape *Shape17, *Shape18, *Shape19, *Shape20, *Shape21, *Shape22, *Shape23, *Shape24;
    vcl::TShape* rect1;
    vcl::TShape *circle0, *circle1, *circle2, *circle3, *circle4;
    vcl::TShape *circle7, *circle8, *circle9, *circle5, *circle6;
    vcl::TLabel *Label4, *Label5, *Label6, *Label7, *Label8;
    vcl::TLabel *Label9, *Label10, *Label11, *Label12, *Label13;
    vcl::TSpeedButton* BtnCopy;
    vcl::TLabel* Label14;
    vcl::TSpeedButton* btnUp;
    vcl::TSpeedButton* btnDwn;
    vcl::TSpeedButton* btninit;
    vcl::TRadioButton* RadioButton1;
    vcl::TRadioButton* RadioButton2;
    vcl::TRadioButton* RadioButton3;
    vcl::TCheckBox* cbBdr;
    vcl::TEdit* Edit1;
    vcl::TTrackBar* TrackBar1;
    vcl::TPanel* Panel7;
    vcl::TImage* Image11;
    vcl::TLabel* Label16;
    vcl::TLabel* Label15;
    vcl::TImage* Image1;
    vcl::TPanel* Panel5;
    vcl::TImage* PImage;
    vcl::TStatusBar* Sbar;
    vcl::TTimer* Timer1;

    // The rest of the drawing area: its centre row and its aspect.
    int32_t cy = 0;
    float wd = 0;
    // Whether Ctrl is held, which makes a drop copy a colour instead of moving it, and the
    // colour slots of the drag's source and target (negative for the palette).
    bool CtrlOn = false;
    int32_t Stag = 0;
    int32_t Ttag = 0;
    // The finger distance at which the pinch began.
    int32_t initdistance = 0;

    // State that is not plain data.
    vcl::TShape* colorImg[11] = {};
    vcl::TLabel* Modelbl[10] = {};
    std::unique_ptr<vcl::TBitmap> Bbm;

    // Full redraws completed since the window was created.
    int RedrawCount = 0;

    // The explorer: opened by Ctrl+E and the picture's menu, told of every redraw.
    std::unique_ptr<lodra::ExplorerLink> Explorer;
    // Copy, save and print by key.
    std::unique_ptr<lodra::PictureActions> PictureKeys;

    // Start-up and resizing.
    void FormCreate(TObject* Sender);
    void SetDefaults();
    void ResetColors();
    void FormResize(TObject* Sender);
    // Scales every component of `owner` by DisplayScale, then the client size of `window`.
    void ScaleControls(vcl::TForm* window, vcl::TComponent* owner);

    // The redraw cycle.
    void Redraw();
    void RefreshLegend();
    void RenderScreen(vcl::TDirect2DCanvas* canvas);

    // The settings controls.
    void Edit1Exit(TObject* Sender);
    void Edit1KeyPress(TObject* Sender, char16_t& Key);
    void btnDwnClick(TObject* Sender);
    void TrackBar1Change(TObject* Sender);
    void ComboBox1Change(TObject* Sender);
    void RadioButton1Click(TObject* Sender);
    void RadioButton2Click(TObject* Sender);
    void RadioButton3Click(TObject* Sender);
    void cbBdrClick(TObject* Sender);
    void btnInitClick(TObject* Sender);

    // The readout of the cell under the pointer.
    void PImageMouseMove(TObject* Sender, vcl::TShiftState Shift, int X, int Y);

    // Colour assignment by drag and drop.
    void Image0MouseDown(TObject* Sender, vcl::TMouseButton Button, vcl::TShiftState Shift, int X,
                         int Y);
    void Panel3DragOver(TObject* Sender, TObject* Source, int X, int Y, vcl::TDragState State,
                        bool& Accept);
    void Image0DragOver(TObject* Sender, TObject* Source, int X, int Y, vcl::TDragState State,
                        bool& Accept);
    void Shape1DragOver(TObject* Sender, TObject* Source, int X, int Y, vcl::TDragState State,
                        bool& Accept);
    void PImageDragOver(TObject* Sender, TObject* Source, int X, int Y, vcl::TDragState State,
                        bool& Accept);
    void Image0DragDrop(TObject* Sender, TObject* Source, int X, int Y);
    void Image0enddrag(TObject* Sender, TObject* Target, int X, int Y);
    void TrackCtrlDown(vcl::TWMKey& Message);
    void TrackCtrlUp(vcl::TWMKey& Message);

    // The zoom preview.
    void FormMouseWheel(TObject* Sender, vcl::TShiftState Shift, int WheelDelta,
                        vcl::TPoint MousePos, bool& Handled);
    void PImageGesture(TObject* Sender, const vcl::TGestureEventInfo& EventInfo, bool& Handled);
    void Timer1Timer(TObject* Sender);

    // The copy to the clipboard.
    void BtnCopyClick(TObject* Sender);
    // The picture as the copy button puts it on the clipboard: its bitmap, or drawn anew as
    // vectors.
    void CopyPicture(bool asVectors);
    bool ShiftHeld();
    void ExportMetafile(vcl::TMetafile* metafile);
    void RenderVector(vcl::TMetafileCanvas* canvas);

  private:
    void CreateControls();
    void BindColourDrag();
};

// True on the systems the program supports (major version 6 or later).
bool OsSupported();

extern Tform1* form1;
