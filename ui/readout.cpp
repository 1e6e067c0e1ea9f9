// The readout of the cell under the pointer in the status bar.
#include "app/lodraform.h"

using namespace vcl;

void Tform1::PImageMouseMove(TObject*, TShiftState, int X, int Y) {
    const lodra::CellRef cell = HitTest(X, Y);
    const int r = cell.r;
    const int n = cell.n;
    if (n < 0) {
        Sbar->SetPanelText(0, QString());
        Sbar->SetPanelText(1, QString());
        return;
    }
    Sbar->SetPanelText(0, QString(" ( n , r ) = ( %1 , %2 )").arg(n).arg(r));
    const int64_t v = lodraval[n][r];
    // A value beyond 64 bits has no digits to show; its residue is still exact.
    const QString value = v < 0 ? QString(" nCr= ----------------- ") : QString(" nCr=%1 ").arg(v);
    Sbar->SetPanelText(
        1, value + QString::fromUtf8(", nCr ≡ %1 (mod %2)").arg(lodranum[n][r]).arg(ModeNo));
}
