#pragma once

#include <QAccessible>
#include <QObject>
#include <QWidget>

namespace lexmoor::app::design {

// Gives every `Widget` the accessibility interface `Interface` (constructed from the widget).
// Qt asks its factories for each object's interface, so one is installed once, from the first
// widget of its kind to be made; call it from the widget's constructor. The widget is found by
// its C++ type, so a class without a meta-object of its own is found too.
template <class Widget, class Interface>
void installAccessibleInterface() {
    static const bool installed = [] {
        QAccessible::installFactory([](const QString&, QObject* object) -> QAccessibleInterface* {
            auto* widget = dynamic_cast<Widget*>(object);
            return widget != nullptr ? new Interface(widget) : nullptr;
        });
        return true;
    }();
    Q_UNUSED(installed);
}

// Drops an interface the toolkit made for `widget` before its own factory could answer (a
// change while the widget was being built may ask, and its base constructor is no `Widget`
// yet), so the next asking makes the one of `Interface`.
template <class Interface>
void forgetToolkitInterface(QWidget& widget) {
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(&widget);
    if (made != nullptr && dynamic_cast<Interface*>(made) == nullptr) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    }
}

}  // namespace lexmoor::app::design
