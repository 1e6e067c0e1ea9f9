#include "platform/stdctrls.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <algorithm>

#include "platform/dispatch.h"
#include "platform/system_drawn.h"

namespace vcl {

namespace {

// A radio button's or check box's indicator at the size the system draws it, but no taller
// than the control, so that a control scaled below that size shows the whole of it.
class IndicatorStyle : public QProxyStyle {
  public:
    // A base of its own, so the base's internal metric queries come back here.
    explicit IndicatorStyle(QWidget* button)
        : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {
        setParent(button);
    }
    int pixelMetric(PixelMetric m, const QStyleOption* opt, const QWidget* w) const override {
        const int base = QProxyStyle::pixelMetric(m, opt, w);
        const bool indicator = m == PM_IndicatorWidth || m == PM_IndicatorHeight ||
                               m == PM_ExclusiveIndicatorWidth || m == PM_ExclusiveIndicatorHeight;
        return indicator && w ? std::min(SystemDrawnPixels(base), w->height()) : base;
    }
};

}  // namespace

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
    // Only a move to another control of this window is an exit: not the window losing
    // the focus to another application, a popup or a message box, and not the focus
    // going nowhere while the window is taken down.
    if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason) return;
    const QWidget* next = QApplication::focusWidget();
    if (!next || next == this || next->window() != window()) return;
    Dispatch(OnExit, this);
}

void TEdit::keyPressEvent(QKeyEvent* e) {
    const QString t = e->text();
    if (OnKeyPress && t.size() == 1) {
        const char16_t typed = t.at(0).unicode();
        char16_t key = typed;
        Dispatch(OnKeyPress, this, key);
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
    QObject::connect(this, &QComboBox::activated, this, [this](int) { Dispatch(OnChange, this); });
}

TRadioButton::TRadioButton(TComponent* owner) : QRadioButton(nullptr), TWinControl(owner, this) {
    setStyle(new IndicatorStyle(this));
    SetParentColor(true);
    setAutoExclusive(true);
    QObject::connect(this, &QRadioButton::toggled, this, [this](bool on) {
        if (on) Dispatch(OnClick, this);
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
    setStyle(new IndicatorStyle(this));
    SetParentColor(true);
    QObject::connect(this, &QCheckBox::toggled, this, [this](bool) { Dispatch(OnClick, this); });
}

}  // namespace vcl
