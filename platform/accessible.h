#pragma once
// Accessible interfaces of the platform's own painted controls, which Qt knows only as
// plain widgets: the role each control takes and, where it has one, its press action.
#include <QAccessible>
#include <QWidget>
#include <functional>

namespace vcl {

// What a painted control tells assistive technology beyond its accessible name and
// description: its role and what pressing it does (nothing when empty).
class TAccessibleControl {
  public:
    virtual ~TAccessibleControl() = default;
    virtual QAccessible::Role AccessibleRole() const = 0;
    virtual std::function<void()> AccessiblePress() { return {}; }
    // Whether keys can reach the control.
    virtual bool AccessibleFocusable() const = 0;
    // The name when the program gave the widget none (a button's caption).
    virtual QString AccessibleFallbackName() const { return {}; }
};

// Has Qt ask the platform for the interfaces of its painted controls. Every such control
// calls it as it is made; the first call installs the factory.
void InstallAccessibleControls();

// Tells assistive technology that the widget's accessible name, description or value
// (the text of a control without a name of its own) changed.
void AccessibleChanged(QWidget* w, QAccessible::Event what);

}  // namespace vcl
