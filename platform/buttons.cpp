/*
 * Paints a button from a strip of glyph images and a caption, and leads mouse, key and assistive
 * presses into one Click(), which dispatches OnClick. The mouse handlers keep down_ and hover_;
 * paintEvent reads them with Enabled() and the focus to pick the glyph, panel and offset, so a
 * handler that changes them also asks for a repaint.
 */
#include "platform/buttons.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>

#include "platform/dispatch.h"

namespace vcl {

TSpeedButton::TSpeedButton(TComponent* owner) : QWidget(nullptr), TControl(owner, this) {
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    InstallAccessibleControls();
}

std::function<void()> TSpeedButton::AccessiblePress() {
    return [this] {
        // Tested when the action runs, since the button may be disabled after the function was
        // handed out.
        if (Enabled()) Click();
    };
}

void TSpeedButton::keyPressEvent(QKeyEvent* e) {
    const int k = e->key();
    // Enter on the numeric keypad arrives with KeypadModifier set, so the mask below lets that
    // modifier through.
    const bool press = k == Qt::Key_Space || k == Qt::Key_Return || k == Qt::Key_Enter;
    // Shift is the copy button's own modifier: it passes; Ctrl and Alt belong to others.
    if (!press || (e->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))) {
        QWidget::keyPressEvent(e);
        return;
    }
    e->accept();
    if (Enabled()) Click();
}

void TSpeedButton::focusInEvent(QFocusEvent* e) {
    QWidget::focusInEvent(e);
    update();
}

void TSpeedButton::focusOutEvent(QFocusEvent* e) {
    QWidget::focusOutEvent(e);
    update();
}

void TSpeedButton::SetCaption(const QString& c) {
    if (caption_ == c) return;
    caption_ = c;
    update();
    // The caption names the button unless the program gave it a name.
    if (accessibleName().isEmpty()) AccessibleChanged(this, QAccessible::NameChanged);
}

void TSpeedButton::SetNumGlyphs(int n) {
    // At least 1, because GlyphImage divides by it.
    numGlyphs_ = std::clamp(n, 1, 4);
    update();
}

void TSpeedButton::SetGlyph(const TBitmap& b) {
    glyph_.Assign(b);
    update();
}

QImage TSpeedButton::GlyphImage(int index) const {
    if (glyph_.Empty()) return QImage();
    // Columns left over by the division are dropped: a 66 pixel strip of 4 images gives 16 each,
    // and index 2 copies columns 32 to 47.
    const int w = glyph_.Width() / numGlyphs_;
    if (w <= 0) return QImage();
    index = std::clamp(index, 0, numGlyphs_ - 1);
    QImage part = glyph_.Image()
                      .copy(index * w, 0, w, glyph_.Height())
                      .convertToFormat(QImage::Format_ARGB32);
    // The 32-bit format lets pixels be compared and written as QRgb; 0 is fully transparent.
    const QRgb key = part.pixel(0, part.height() - 1);
    for (int y = 0; y < part.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(part.scanLine(y));
        for (int x = 0; x < part.width(); ++x)
            if (line[x] == key) line[x] = 0;
    }
    return part;
}

void TSpeedButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!Flat || hover_ || down_) {
        QStyleOption opt;
        opt.initFrom(this);
        opt.state |= down_ ? QStyle::State_Sunken : QStyle::State_Raised;
        if (hover_) opt.state |= QStyle::State_MouseOver;
        style()->drawPrimitive(QStyle::PE_PanelButtonTool, &opt, &p, this);
    }
    // A strip too short for the state falls back to image 0: with 2 images a disabled button shows
    // image 1, a pressed one image 0.
    const int state = !Enabled() ? 1 : (down_ ? 2 : 0);
    const QImage g = GlyphImage(state < numGlyphs_ ? state : 0);
    const QFont f = ToQFont(Font());
    const QFontMetrics fm(f);
    const int textW = caption_.isEmpty() ? 0 : fm.horizontalAdvance(caption_);
    const int spacing = (!g.isNull() && textW > 0) ? 4 : 0;
    const int total = (g.isNull() ? 0 : g.width()) + spacing + textW;
    // Glyph, gap and text are centred as one block: at width 100 a 16 pixel glyph and 40 pixel
    // text total 60, so the glyph starts at 20 and the text at 40.
    int x = (width() - total) / 2 + (down_ ? 1 : 0);
    const int dy = down_ ? 1 : 0;
    if (!g.isNull()) {
        p.drawImage(x, (height() - g.height()) / 2 + dy, g);
        x += g.width() + spacing;
    }
    if (textW > 0) {
        p.setFont(f);
        p.setPen(palette().color(Enabled() ? QPalette::Active : QPalette::Disabled,
                                 QPalette::ButtonText));
        p.drawText(QRect(x, dy, textW + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, caption_);
    }
    // Drawn whatever the style: some draw focus frames only after keyboard navigation.
    if (hasFocus()) {
        p.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        // A 1 pixel pen draws one pixel past the rectangle's width and height, so this leaves one
        // free pixel on every side.
        p.drawRect(rect().adjusted(1, 1, -2, -2));
    }
}

void TSpeedButton::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || !Enabled()) return;
    down_ = true;
    update();
}

void TSpeedButton::mouseReleaseEvent(QMouseEvent* e) {
    // Only a press that began on the enabled button counts; releasing outside it ends the press
    // without a click.
    if (e->button() != Qt::LeftButton || !down_) return;
    down_ = false;
    update();
    if (rect().contains(e->position().toPoint())) Click();
}

void TSpeedButton::Click() {
    Dispatch(OnClick, this);
}

void TSpeedButton::enterEvent(QEnterEvent*) {
    hover_ = true;
    update();
}

void TSpeedButton::leaveEvent(QEvent*) {
    hover_ = false;
    update();
}

}  // namespace vcl
