/*
 * Shrinks a control's font until its caption fits the width left for text. The caption and that
 * width are found by testing the control's concrete type, and the two are compared before each
 * one-point step, so a caption that already fits leaves the font alone.
 */
#include "app/caption_fit.h"

#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>

#include "platform/buttons.h"
#include "platform/stdctrls.h"

using namespace vcl;

namespace {

QString CaptionOf(TControl* c) {
    if (auto* l = dynamic_cast<TLabel*>(c)) return l->Caption();
    if (auto* r = dynamic_cast<TRadioButton*>(c)) return r->Caption();
    if (auto* b = dynamic_cast<TCheckBox*>(c)) return b->Caption();
    if (auto* s = dynamic_cast<TSpeedButton*>(c)) return s->Caption();
    // Any other type yields an empty caption, which makes FitCaption return without touching the
    // font.
    return {};
}

// Where the caption starts and how far it may reach, in the control's own pixels.
struct Room {
    int left = 0, right = 0;
};

Room RoomOf(TControl* c, const QString& caption) {
    Room room{0, c->Width()};
    QStyle::SubElement contents = QStyle::SE_CustomBase;
    if (dynamic_cast<TRadioButton*>(c)) contents = QStyle::SE_RadioButtonContents;
    if (dynamic_cast<TCheckBox*>(c)) contents = QStyle::SE_CheckBoxContents;
    if (contents != QStyle::SE_CustomBase) {
        QWidget* w = c->Widget();
        QStyleOptionButton opt;
        opt.initFrom(w);
        opt.text = caption;
        const QRect r = w->style()->subElementRect(contents, &opt, w);
        room = {r.left(), r.left() + r.width()};
    }
    if (auto* s = dynamic_cast<TSpeedButton*>(c)) {
        // Glyph and caption are centred together, 4 pixels apart.
        const QImage glyph = s->GlyphImage(0);
        // Only the width of the room matters to the caller, so the glyph's share is taken off the
        // right end even though the pair is centred.
        if (!glyph.isNull()) room.right -= glyph.width() + 4;
    }
    if (TWinControl* parent = c->Parent())
        room.right = std::min(room.right, parent->AlignRect().Right - c->Left());
    return room;
}

int Width(const TFont& font, const QString& caption) {
    return QFontMetrics(ToQFont(font)).horizontalAdvance(caption);
}

}  // namespace

void FitCaption(TControl* control) {
    const QString caption = CaptionOf(control);
    if (caption.isEmpty()) return;
    TFont font = control->Font();
    // Stops at size 1 even if the caption is still too wide. The room is measured again on each
    // pass because the style reads the widget, whose font has just changed.
    while (font.Size() > 1) {
        const Room room = RoomOf(control, caption);
        if (Width(font, caption) <= room.right - room.left) return;
        font.SetSize(font.Size() - 1);
        control->SetFont(font);
    }
}
