// The window description: every control with its settings, in creation order.
#include <QCoreApplication>
#include <functional>

#include "app/artwork.h"
#include "app/lodraform.h"
#include "app/version.h"
#include "ui/accessible_names.h"
#include "ui/explorer_link.h"
#include "ui/picture_actions.h"
#include "ui/keyboard.h"

using namespace vcl;

namespace {

// The name is read as UTF-8 because two of the faces below are written in full-width Japanese
// characters, which a Latin-1 conversion would garble.
TFont MakeFont(const char* name, int height, TFontStyles style = 0) {
    TFont f;
    f.Name = QString::fromUtf8(name);
    f.Height = height;
    f.Style = style;
    return f;
}

const char* const kGothic = "ＭＳ ゴシック";
const char* const kPGothic = "ＭＳ Ｐゴシック";
const char* const kTimes = "Times New Roman";

// The captions in the user's language (translations/lodra_en.ts), under the window's name.
struct Captions {
    // The macro gives this struct a static tr() that looks texts up in the context "Tform1". The
    // translation file must use the same context name, or the lookup fails and the Japanese source
    // text is shown.
    Q_DECLARE_TR_FUNCTIONS(Tform1)
};

// Creates a control and enters it in the owner under its name. That name is a working key, not
// just a label: FormCreate finds the legend's circles and labels by it. The position is relative
// to the parent, which must therefore exist already, and is in design units that ScaleControls
// multiplies later.
template <class C>
C* Make(TComponent* owner, TWinControl* parent, const char* name, int l, int t, int w, int h) {
    auto* c = new C(owner);
    c->Name = QString::fromLatin1(name);
    c->QWidget::setObjectName(c->Name);
    c->SetBounds(l, t, w, h);
    c->SetParent(parent);
    return c;
}

// Each panel edge is made of two bevels of the given width, which the children's bounds allow for.
// Panel1 is 165 wide with bevels of 2, so 4 go on either side and its children are 165 - 8 = 157
// wide.
void Bevels(TPanel* p, int width) {
    p->BevelInner = TBevelCut::bvRaised;
    p->BevelOuter = TBevelCut::bvLowered;
    p->BevelWidth = width;
}

// One row of the palette table. The member pointer lets a plain loop store each new shape in its
// own field of the window.
struct Swatch {
    TShape* Tform1::*field;
    const char* name;
    int left, top;
    TColor color;
};

}  // namespace

// Builds the whole control tree in design units, parents before their children. The event handlers
// are attached near the end, after the initial texts, checks and positions are set, so that
// setting those cannot run a handler on a half-built window. Creation order also fixes the order
// in which ScaleControls walks the components.
void Tform1::CreateControls() {
    Name = "form1";
    setObjectName(Name);
    SetCaption("Lodra");
    SetColor(clBtnFace);
    SetFont(MakeFont(kPGothic, -15));
    SetBounds(236, 150, 824, 587);
    Position = TPosition::poScreenCenter;
    ShowHint = true;

    Panel1 = Make<TPanel>(this, this, "Panel1", 659, 0, 165, 587);
    Panel1->SetFont(MakeFont(kTimes, -23, fsBold));
    Panel1->SetAlign(TAlign::alRight);
    Bevels(Panel1, 2);
    Panel1->SetColor(0x00FFDFDF);

    Panel2 = Make<TPanel>(this, Panel1, "Panel2", 4, 4, 157, 53);
    Panel2->SetAlign(TAlign::alTop);
    Bevels(Panel2, 1);
    Panel2->SetColor(0x00FFDFDF);

    Label23 = Make<TLabel>(this, Panel2, "Label23", 8, 20, 57, 18);
    Label23->SetCaption(Captions::tr("剰余系"));
    Label23->SetFont(MakeFont(kGothic, -18, fsBold));

    ComboBox1 = Make<TComboBox>(this, Panel2, "ComboBox1", 80, 12, 73, 33);
    // The item at index i reads i + 2, so an index and the number shown must not be mixed up. The
    // drop-down count of 9 lets the whole list show without scrolling.
    for (const char* item : {"2", "3", "4", "5", "6", "7", "8", "9", "10"})
        ComboBox1->AddItem(item);
    ComboBox1->SetDropDownCount(9);

    Panel3 = Make<TPanel>(this, Panel1, "Panel3", 4, 57, 157, 422);
    Panel3->SetAlign(TAlign::alTop);
    Bevels(Panel3, 1);
    Panel3->SetParentColor(true);

    // The rows follow the shape numbers, not the places on screen. The places form a grid of three
    // columns at 68, 96 and 124 and eight rows from 8 to 204, both 28 apart, which is the size of
    // a swatch, so neighbours touch without overlapping.
    const Swatch swatches[24] = {
        {&Tform1::Shape1, "Shape1", 68, 92, 0x000000FF},
        {&Tform1::Shape2, "Shape2", 96, 204, 0x007F7F7F},
        {&Tform1::Shape3, "Shape3", 96, 176, 0x009E94D8},
        {&Tform1::Shape4, "Shape4", 68, 204, 0x00000000},
        {&Tform1::Shape5, "Shape5", 68, 120, 0x0000C4FF},
        {&Tform1::Shape6, "Shape6", 124, 92, 0x00DFDFFF},
        {&Tform1::Shape7, "Shape7", 96, 36, 0x00FFFF00},
        {&Tform1::Shape8, "Shape8", 68, 8, 0x00FF0000},
        {&Tform1::Shape9, "Shape9", 124, 148, 0x00DFFFDF},
        {&Tform1::Shape10, "Shape10", 124, 204, 0x00FFFFFF},
        {&Tform1::Shape11, "Shape11", 68, 148, 0x0000FF00},
        {&Tform1::Shape12, "Shape12", 96, 64, 0x00FB00FB},
        {&Tform1::Shape13, "Shape13", 68, 176, 0x0080C183},
        {&Tform1::Shape14, "Shape14", 124, 36, 0x00FFFFDF},
        {&Tform1::Shape15, "Shape15", 124, 120, 0x00DFFFFF},
        {&Tform1::Shape16, "Shape16", 96, 120, 0x0000FFFF},
        {&Tform1::Shape17, "Shape17", 96, 92, 0x00AFAFFF},
        {&Tform1::Shape18, "Shape18", 124, 64, 0x00FFD4FF},
        {&Tform1::Shape19, "Shape19", 124, 8, 0x00FFDFDF},
        {&Tform1::Shape20, "Shape20", 96, 8, 0x00FFAFAF},
        {&Tform1::Shape21, "Shape21", 96, 148, 0x00AFFFAF},
        {&Tform1::Shape22, "Shape22", 124, 176, 0x00EFEFEF},
        {&Tform1::Shape23, "Shape23", 68, 64, 0x00FF0080},
        {&Tform1::Shape24, "Shape24", 68, 36, 0x00FF8000},
    };
    for (const Swatch& s : swatches) {
        TShape* shape = Make<TShape>(this, Panel3, s.name, s.left, s.top, 28, 28);
        shape->Shape = TShapeType::stRoundSquare;
        // A negative tag marks a palette colour, as opposed to the slots: 0 to 9 for the circles,
        // 10 for rect1 and 11 for the picture.
        shape->Tag = -1;
        shape->SetBrushColor(s.color);
        this->*s.field = shape;
    }

    rect1 = Make<TShape>(this, Panel3, "rect1", 2, 6, 60, 307);
    rect1->Shape = TShapeType::stRectangle;
    rect1->Tag = 10;

    // The legend circles stand anywhere until start-up lines them up.
    TShape* Tform1::*const circles[10] = {
        &Tform1::circle0, &Tform1::circle1, &Tform1::circle2, &Tform1::circle3, &Tform1::circle4,
        &Tform1::circle7, &Tform1::circle8, &Tform1::circle9, &Tform1::circle5, &Tform1::circle6};
    // Must stay in step with the member pointers above, which put 7, 8 and 9 before 5 and 6. At i
    // = 5 the digit is 7, so the shape is named "circle7" and stored in circle7. A mismatch would
    // leave the field and the name that FormCreate looks up pointing at different circles.
    const int circleDigits[10] = {0, 1, 2, 3, 4, 7, 8, 9, 5, 6};
    for (int i = 0; i < 10; ++i) {
        const int d = circleDigits[i];
        const QByteArray name = "circle" + QByteArray::number(d);
        TShape* c = Make<TShape>(this, Panel3, name.constData(), 20, 9 + 31 * d, 25, 25);
        c->Shape = TShapeType::stCircle;
        this->*circles[i] = c;
    }

    TLabel* Tform1::*const labels[10] = {
        &Tform1::Label4, &Tform1::Label5,  &Tform1::Label6,  &Tform1::Label7,  &Tform1::Label8,
        &Tform1::Label9, &Tform1::Label10, &Tform1::Label11, &Tform1::Label12, &Tform1::Label13};
    for (int i = 0; i < 10; ++i) {
        // Label numbers run 4 ahead of the digits: digit 0 is Label4 and digit 9 is Label13.
        // FormCreate uses the same offset to pair labels with circles.
        const QByteArray name = "Label" + QByteArray::number(i + 4);
        TLabel* l = Make<TLabel>(this, Panel3, name.constData(), 4, 30 * i + 14, 20, 25);
        l->SetCaption(QString::number(i));
        l->Alignment = TAlignment::taCenter;
        l->SetFont(MakeFont(kTimes, -20, fsBold));
        this->*labels[i] = l;
    }

    BtnCopy = Make<TSpeedButton>(this, Panel3, "BtnCopy", 5, 388, 72, 25);
    BtnCopy->SetCaption("copy");
    BtnCopy->SetFont(MakeFont(kTimes, -23, fsUnderline));
    BtnCopy->Flat = true;
    // The copy glyph is a strip 84 wide, so each of its four states gets 21 pixels.
    BtnCopy->SetNumGlyphs(4);
    {
        TBitmap glyph;
        lodra::CopyGlyph(glyph);
        BtnCopy->SetGlyph(glyph);
    }

    Label14 = Make<TLabel>(this, Panel3, "Label14", 8, 334, 48, 18);
    Label14->SetCaption(Captions::tr("段 数"));
    Label14->SetFont(MakeFont(kGothic, -18, fsBold));

    btnUp = Make<TSpeedButton>(this, Panel3, "btnUp", 122, 325, 30, 17);
    btnUp->Flat = true;
    btnDwn = Make<TSpeedButton>(this, Panel3, "btnDwn", 122, 341, 30, 17);
    btnDwn->Flat = true;
    {
        TBitmap up, down;
        lodra::ArrowGlyph(up, true);
        lodra::ArrowGlyph(down, false);
        btnUp->SetGlyph(up);
        btnDwn->SetGlyph(down);
    }

    btninit = Make<TSpeedButton>(this, Panel3, "btninit", 87, 391, 65, 25);
    btninit->SetCaption(Captions::tr("初期化"));
    btninit->SetHint(Captions::tr("色の初期化"));
    btninit->SetFont(MakeFont(kGothic, -17, fsUnderline));
    btninit->Flat = true;

    RadioButton1 = Make<TRadioButton>(this, Panel3, "RadioButton1", 68, 238, 93, 17);
    RadioButton1->SetCaption(Captions::tr("値表示"));
    RadioButton1->SetFont(MakeFont(kTimes, -16));
    RadioButton1->SetChecked(true);
    RadioButton2 = Make<TRadioButton>(this, Panel3, "RadioButton2", 68, 256, 93, 17);
    RadioButton2->SetCaption(Captions::tr("剰余表示"));
    RadioButton2->SetFont(MakeFont(kTimes, -16));
    RadioButton3 = Make<TRadioButton>(this, Panel3, "RadioButton3", 68, 275, 93, 17);
    RadioButton3->SetCaption(Captions::tr("非表示"));
    RadioButton3->SetFont(MakeFont(kTimes, -16));

    cbBdr = Make<TCheckBox>(this, Panel3, "cbBdr", 68, 297, 89, 17);
    cbBdr->SetCaption(Captions::tr("枠表示"));
    cbBdr->SetFont(MakeFont(kTimes, -16));
    // Agrees with bdrStyle, which SetDefaults sets to true.
    cbBdr->SetChecked(true);

    Edit1 = Make<TEdit>(this, Panel3, "Edit1", 66, 326, 57, 33);

    TrackBar1 = Make<TTrackBar>(this, Panel3, "TrackBar1", 2, 359, 153, 25);
    TrackBar1->SetMin(1);
    // Holds only until start-up, when ScaleControls sets the maximum to kMaxLines.
    TrackBar1->SetMax(320);
    // The same 6 as LineNo in SetDefaults and the selection end below; a change to the starting
    // line count has to reach all three.
    TrackBar1->SetPosition(6);
    TrackBar1->SetPageSize(20);
    TrackBar1->SetFrequency(20);
    TrackBar1->SetTickMarks(TTickMark::tmTopLeft);
    TrackBar1->PositionToolTip = TPositionToolTip::ptTop;
    TrackBar1->SetSelEnd(6);
    TrackBar1->SetThumbLength(15);

    Panel7 = Make<TPanel>(this, Panel1, "Panel7", 4, 479, 157, 104);
    // Takes what the two panels above leave: 587 less 8 for the bevels, 53 and 422 is 104, the
    // height given at creation.
    Panel7->SetAlign(TAlign::alClient);
    Bevels(Panel7, 1);
    Panel7->SetParentColor(true);

    Image11 = Make<TImage>(this, Panel7, "Image11", 120, 48, 32, 36);
    // The picture's own size equals the control's design size, so stretching shows only once
    // ScaleControls has enlarged the control.
    Image11->Stretch = true;
    Image11->Transparent = true;
    Image11->SetGraphic(lodra::AboutPicture());

    Label16 = Make<TLabel>(this, Panel7, "Label16", 11, 43, 78, 15);
    Label16->SetCaption(lodra::kVersionCaption);
    Label16->SetFont(MakeFont(kTimes, -13));

    Label15 = Make<TLabel>(this, Panel7, "Label15", 4, 71, 114, 15);
    Label15->SetCaption("Lodra developers");
    Label15->SetFont(MakeFont(kTimes, -13, fsBold));

    Image1 = Make<TImage>(this, Panel7, "Image1", 11, 10, 127, 25);
    Image1->Stretch = true;
    Image1->Transparent = true;
    Image1->SetGraphic(lodra::TitleBanner());

    Panel5 = Make<TPanel>(this, this, "Panel5", 0, 0, 659, 587);
    Panel5->SetAlign(TAlign::alClient);
    Bevels(Panel5, 2);
    Panel5->SetParentColor(true);

    PImage = Make<TImage>(this, Panel5, "PImage", 7, 7, 645, 552);
    // The margins keep the picture 3 away from its neighbours. Panel5 is 659 wide, so 4 of bevel
    // and 3 of margin on either side leave 659 - 14 = 645 for the picture.
    PImage->AlignWithMargins = true;
    PImage->SetAlign(TAlign::alClient);
    PImage->Tag = 11;

    Sbar = Make<TStatusBar>(this, Panel5, "Sbar", 4, 562, 651, 21);
    Sbar->SetAlign(TAlign::alBottom);
    // A provisional width: FormCreate sets this panel to a third of the scaled status bar.
    Sbar->AddPanel(200);
    Sbar->AddPanel(50);
    Sbar->SizeGrip = false;

    // The timer takes no place in the window, so it is made without Make, which would give it
    // bounds and a parent control.
    Timer1 = new TTimer(this, this);
    Timer1->Name = "Timer1";
    Timer1->SetEnabled(true);
    Timer1->SetInterval(1000);

    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnResize = [this](TObject* s) { FormResize(s); };
    // Another output scale: the same picture anew at the new resolution, no size changes.
    PImage->OnPixelRatioChange = [this] { FormResize(this); };
    Timer1->SetOnTimer([this](TObject* s) { Timer1Timer(s); });

    ComboBox1->OnChange = [this](TObject* s) { ComboBox1Change(s); };
    Edit1->OnExit = [this](TObject* s) { Edit1Exit(s); };
    Edit1->OnKeyPress = [this](TObject* s, char16_t& key) { Edit1KeyPress(s, key); };
    // Both arrows share one handler, which receives the clicked button as its sender.
    btnUp->OnClick = [this](TObject* s) { btnDwnClick(s); };
    btnDwn->OnClick = [this](TObject* s) { btnDwnClick(s); };
    btninit->OnClick = [this](TObject* s) { btnInitClick(s); };
    RadioButton1->OnClick = [this](TObject* s) { RadioButton1Click(s); };
    RadioButton2->OnClick = [this](TObject* s) { RadioButton2Click(s); };
    RadioButton3->OnClick = [this](TObject* s) { RadioButton3Click(s); };
    cbBdr->OnClick = [this](TObject* s) { cbBdrClick(s); };
    TrackBar1->OnChange = [this](TObject* s) { TrackBar1Change(s); };
    PImage->OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) {
        PImageMouseMove(s, sh, x, y);
        // Comes after the move handler, so that it works from the state the handler has left for
        // the new pointer position.
        lodra::DescribeReadout(*this);
    };
    BtnCopy->OnClick = [this](TObject* s) { BtnCopyClick(s); };

    OnMouseWheel = [this](TObject* s, TShiftState sh, int delta, TPoint at, bool& handled) {
        FormMouseWheel(s, sh, delta, at, handled);
    };
    PImage->SetInteractiveGestures(igZoom);
    PImage->OnGesture = [this](TObject* s, const TGestureEventInfo& info, bool& handled) {
        PImageGesture(s, info, handled);
    };
    BindColourDrag();
    // From here on the helpers receive the window itself, so they come after every control has
    // been created and its field filled.
    lodra::BindKeyboard(*this);
    lodra::NameControls(*this);
    Explorer = std::make_unique<lodra::ExplorerLink>(this);
    PictureKeys = std::make_unique<lodra::PictureActions>(this);
    // Needs both objects: the picture actions are added to the menu that belongs to the explorer
    // link, so Explorer has to be created first.
    PictureKeys->AddTo(Explorer->Menu());
}

// Connects the controls that take part in colour dragging. They share one drop handler and one end
// handler and differ in the drag-over handler, which decides through its Accept argument whether a
// drop is allowed there.
void Tform1::BindColourDrag() {
    using namespace std::placeholders;
    const TDragDropEvent drop = std::bind(&Tform1::Image0DragDrop, this, _1, _2, _3, _4);
    const TEndDragEvent end = std::bind(&Tform1::Image0enddrag, this, _1, _2, _3, _4);
    // The last placeholder passes Accept on by reference, so what the handler writes reaches the
    // caller. Binding a value in its place would lose the answer.
    const TDragOverEvent overSlot =
        std::bind(&Tform1::Image0DragOver, this, _1, _2, _3, _4, _5, _6);
    const TDragOverEvent overPanel =
        std::bind(&Tform1::Panel3DragOver, this, _1, _2, _3, _4, _5, _6);
    const TDragOverEvent overSwatch =
        std::bind(&Tform1::Shape1DragOver, this, _1, _2, _3, _4, _5, _6);
    // With source false a control gets only the drag-over handler, and neither the drop nor the
    // end of a drag is handled on it.
    auto bind = [&](TControl* c, const TDragOverEvent& over, bool source) {
        c->OnDragOver = over;
        if (!source) return;
        c->OnDragDrop = drop;
        c->OnEndDrag = end;
    };
    for (TShape* s : {Shape1,  Shape2,  Shape3,  Shape4,  Shape5,  Shape6,  Shape7,  Shape8,
                      Shape9,  Shape10, Shape11, Shape12, Shape13, Shape14, Shape15, Shape16,
                      Shape17, Shape18, Shape19, Shape20, Shape21, Shape22, Shape23, Shape24}) {
        // Automatic mode lets a press on the shape begin the drag, so the swatches and slots need
        // no mouse-down handler.
        s->DragMode = TDragMode::dmAutomatic;
        bind(s, overSwatch, true);
    }
    for (TShape* s : {rect1, circle0, circle1, circle2, circle3, circle4, circle5, circle6, circle7,
                      circle8, circle9}) {
        s->DragMode = TDragMode::dmAutomatic;
        bind(s, overSlot, true);
    }
    // The picture is bound like a slot but not put in automatic mode; it gets a mouse-down handler
    // instead, which sees the pressed position. One control shows many cells, so the colour meant
    // depends on where the press fell.
    bind(PImage, std::bind(&Tform1::PImageDragOver, this, _1, _2, _3, _4, _5, _6), true);
    PImage->OnMouseDown = std::bind(&Tform1::Image0MouseDown, this, _1, _2, _3, _4, _5);
    bind(Panel3, overPanel, false);
    bind(Label4, overSlot, false);
    for (TLabel* l : {Label5, Label6, Label7, Label8, Label9, Label10, Label11, Label12, Label13})
        bind(l, overPanel, false);
    // Both directions are watched, since CtrlOn has to fall again on release; otherwise later
    // drops would go on copying instead of moving.
    SetMessageHandler(WM_KEYDOWN, [this](TWMKey& m) { TrackCtrlDown(m); });
    SetMessageHandler(WM_KEYUP, [this](TWMKey& m) { TrackCtrlUp(m); });
}
