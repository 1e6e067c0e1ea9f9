#pragma once
// Labels, edit boxes, drop-down lists, radio buttons and check boxes, with the event
// semantics the window's handlers rely on.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QWidget>

#include "platform/component.h"

namespace vcl {

using TKeyPressEvent = std::function<void(TObject* Sender, char16_t& Key)>;

// Draws its caption on the parent's background; a disabled label is greyed.
class TLabel : public QWidget, public TControl {
  public:
    explicit TLabel(TComponent* owner);
    QString Caption() const { return caption_; }
    void SetCaption(const QString& c);
    TAlignment Alignment = TAlignment::taLeftJustify;

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    QString caption_;
};

// OnExit fires when the focus moves to another control of the window, not when the
// window itself is deactivated, closed or destroyed. OnKeyPress sees characters (Enter is 13);
// setting the key to 0 swallows it.
class TEdit : public QLineEdit, public TWinControl {
  public:
    explicit TEdit(TComponent* owner);
    QString Text() const { return text(); }
    void SetText(const QString& t) { setText(t); }

    TNotifyEvent OnExit;
    TKeyPressEvent OnKeyPress;

  protected:
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};

// A drop-down list: OnChange fires only when the user picks an item; assigning
// ItemIndex fires nothing.
class TComboBox : public QComboBox, public TWinControl {
  public:
    explicit TComboBox(TComponent* owner);
    void AddItem(const QString& s) { addItem(s); }
    int ItemIndex() const { return currentIndex(); }  // for the tests
    void SetItemIndex(int i) { setCurrentIndex(i); }
    QString Text() const { return currentText(); }
    void SetDropDownCount(int n) { setMaxVisibleItems(n); }

    TNotifyEvent OnChange;
};

// Checked := true on an unselected button selects it, clears its siblings without
// their handlers and fires OnClick; on a selected one it fires nothing.
class TRadioButton : public QRadioButton, public TWinControl {
  public:
    explicit TRadioButton(TComponent* owner);
    bool Checked() const { return isChecked(); }
    // Clearing the selected button leaves its group with none selected.
    void SetChecked(bool v);
    QString Caption() const { return text(); }
    void SetCaption(const QString& c) { setText(c); }

    TNotifyEvent OnClick;
};

// OnClick fires whenever Checked changes, by the user or by code.
class TCheckBox : public QCheckBox, public TWinControl {
  public:
    explicit TCheckBox(TComponent* owner);
    bool Checked() const { return isChecked(); }
    void SetChecked(bool v) { setChecked(v); }
    QString Caption() const { return text(); }
    void SetCaption(const QString& c) { setText(c); }

    TNotifyEvent OnClick;
};

}  // namespace vcl
