#include "platform/stdctrls.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>

namespace vcl {

TLabel::TLabel(TComponent* owner) : QWidget(nullptr), TControl(owner, this) {
    SetParentColor(true);
}

void TLabel::SetCaption(const QString& c) {
    caption_ = c;
    update();
}

void TLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setFont(ToQFont(Font()));
    p.setPen(
        palette().color(Enabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    int flags = Qt::AlignTop | Qt::TextSingleLine;
    if (Alignment == TAlignment::taCenter)
        flags |= Qt::AlignHCenter;
    else if (Alignment == TAlignment::taRightJustify)
        flags |= Qt::AlignRight;
    else
        flags |= Qt::AlignLeft;
    p.drawText(rect(), flags, caption_);
}

TEdit::TEdit(TComponent* owner) : QLineEdit(nullptr), TWinControl(owner, this) {}

void TEdit::focusOutEvent(QFocusEvent* e) {
    QLineEdit::focusOutEvent(e);
    // Leaving the window for another application or a popup is no exit.
    if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason) return;
    if (OnExit) OnExit(this);
}

void TEdit::keyPressEvent(QKeyEvent* e) {
    const QString t = e->text();
    if (OnKeyPress && t.size() == 1) {
        const char16_t typed = t.at(0).unicode();
        char16_t key = typed;
        OnKeyPress(this, key);
        if (key == 0) {
            e->accept();
            return;
        }
        if (key != typed) {
            // The handler replaced the character: the box receives the new one.
            QKeyEvent replaced(e->type(), 0, e->modifiers(), QString(QChar(key)));
            QLineEdit::keyPressEvent(&replaced);
            return;
        }
    }
    QLineEdit::keyPressEvent(e);
}

TComboBox::TComboBox(TComponent* owner) : QComboBox(nullptr), TWinControl(owner, this) {
    setEditable(false);
    QObject::connect(this, &QComboBox::activated, this, [this](int) {
        if (OnChange) OnChange(this);
    });
}

TRadioButton::TRadioButton(TComponent* owner) : QRadioButton(nullptr), TWinControl(owner, this) {
    SetParentColor(true);
    setAutoExclusive(true);
    QObject::connect(this, &QRadioButton::toggled, this, [this](bool on) {
        if (on && OnClick) OnClick(this);
    });
}

void TRadioButton::SetChecked(bool v) {
    if (v || !isChecked()) {
        setChecked(v);
        return;
    }
    setAutoExclusive(false);
    setChecked(false);
    setAutoExclusive(true);
}

TCheckBox::TCheckBox(TComponent* owner) : QCheckBox(nullptr), TWinControl(owner, this) {
    SetParentColor(true);
    QObject::connect(this, &QCheckBox::toggled, this, [this](bool) {
        if (OnClick) OnClick(this);
    });
}

}  // namespace vcl
