// The settings controls: row count (edit box, arrow buttons, track bar), modulus, text
// mode, outlines and the initialise button. Each handler writes the window's fields and
// ends with a full redraw; the row-count controls always end up showing LineNo.
#include "app/lodraform.h"
#include "platform/sysutils.h"

using namespace vcl;

void Tform1::Edit1Exit(TObject*) {
    // Whatever happens, the box shows the row count again; a conversion error goes on to
    // the application's error report.
    struct ShowRowCount {
        Tform1* f;
        ~ShowRowCount() { f->Edit1->SetText(QString::number(f->LineNo)); }
    } finally{this};
    const int value = StrToInt(Edit1->Text());
    if (value > 0 && value <= lodra::kMaxLines) LineNo = value;
    TrackBar1->SetPosition(LineNo);
    TrackBar1->SetSelEnd(LineNo);
    Redraw();
}

void Tform1::Edit1KeyPress(TObject* Sender, char16_t& Key) {
    if (Key != 13) return;
    Key = 0;
    Edit1Exit(Sender);
}

void Tform1::btnDwnClick(TObject* Sender) {
    const int old = LineNo;
    if (Sender == btnDwn) {
        if (old < lodra::kMaxLines) LineNo = old + 1;
    } else if (old > 1) {
        LineNo = old - 1;
    }
    if (LineNo == old) return;
    Edit1->SetText(QString::number(LineNo));
    TrackBar1->SetPosition(LineNo);
    TrackBar1->SetSelEnd(LineNo);
    Redraw();
}

void Tform1::TrackBar1Change(TObject*) {
    LineNo = TrackBar1->Position();
    TrackBar1->SetSelEnd(LineNo);
    Edit1->SetText(QString::number(LineNo));
    // The new number shows while the picture is still being drawn.
    Edit1->Refresh();
    Redraw();
}

void Tform1::ComboBox1Change(TObject*) {
    ModeNo = StrToInt(ComboBox1->Text());
    Redraw();
}

void Tform1::RadioButton1Click(TObject*) {
    if (RadioButton1->Checked()) ShowvalMode = 2;
    Redraw();
}

void Tform1::RadioButton2Click(TObject*) {
    if (RadioButton2->Checked()) ShowvalMode = 1;
    Redraw();
}

void Tform1::RadioButton3Click(TObject*) {
    if (RadioButton3->Checked()) ShowvalMode = 0;
    Redraw();
}

void Tform1::cbBdrClick(TObject*) {
    bdrStyle = cbBdr->Checked();
    Redraw();
}

void Tform1::btnInitClick(TObject*) {
    LineNo = 6;
    ModeNo = 4;
    bdrStyle = true;
    ShowvalMode = 2;
    // Each of these redraws at once when it changes its control.
    RadioButton1->SetChecked(true);
    TrackBar1->SetPosition(LineNo);
    Edit1->SetText(QString::number(LineNo));
    ComboBox1->SetItemIndex(2);
    cbBdr->SetChecked(true);
    ResetColors();
    Redraw();
}
