/*
 * Gives Qt an accessible interface for widgets that also derive from TAccessibleControl. Qt hands
 * the factory an object, and the interface made for it asks the control for focusability, fallback
 * name and press action at each query, so changes in the control show at once. The role alone is
 * read once, at construction.
 */
#include "platform/accessible.h"

#include <QAccessibleWidget>

namespace vcl {

namespace {

class ControlInterface : public QAccessibleWidget {
  public:
    ControlInterface(QWidget* w, TAccessibleControl* control)
        : QAccessibleWidget(w, control->AccessibleRole()), control_(control) {}

    QString text(QAccessible::Text t) const override {
        const QString s = QAccessibleWidget::text(t);
        return t == QAccessible::Name && s.isEmpty() ? control_->AccessibleFallbackName() : s;
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.focusable = control_->AccessibleFocusable();
        return s;
    }
    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        if (control_->AccessiblePress()) names.prepend(pressAction());
        return names;
    }
    void doAction(const QString& name) override {
        // With an empty press function the press action goes to the base class like the other
        // names.
        const std::function<void()> press = control_->AccessiblePress();
        if (name == pressAction() && press)
            press();
        else
            QAccessibleWidget::doAction(name);
    }

  private:
    TAccessibleControl* control_;
};

QAccessibleInterface* Factory(const QString&, QObject* o) {
    if (!o || !o->isWidgetType()) return nullptr;
    auto* w = static_cast<QWidget*>(o);
    // A cross-cast between unrelated bases, resolved at run time; for other widgets it gives null,
    // and Qt goes on to its other factories.
    auto* control = dynamic_cast<TAccessibleControl*>(w);
    return control ? new ControlInterface(w, control) : nullptr;
}

}  // namespace

void InstallAccessibleControls() {
    static const bool installed = [] {
        QAccessible::installFactory(&Factory);
        return true;
    }();
    (void)installed;
}

void AccessibleChanged(QWidget* w, QAccessible::Event what) {
    QAccessibleEvent e(w, what);
    QAccessible::updateAccessibility(&e);
}

}  // namespace vcl
