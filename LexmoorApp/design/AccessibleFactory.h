#pragma once

#include <QAccessible>
#include <QObject>

namespace lexmoor::app::design {

// Gives every `Widget` the accessibility interface `Interface` (constructed from the widget).
// Qt asks its factories for each object's interface, so one is installed once, from the first
// widget of its kind to be made; call it from the widget's constructor.
template <class Widget, class Interface>
void installAccessibleInterface() {
    static const bool installed = [] {
        QAccessible::installFactory([](const QString&, QObject* object) -> QAccessibleInterface* {
            auto* widget = qobject_cast<Widget*>(object);
            return widget != nullptr ? new Interface(widget) : nullptr;
        });
        return true;
    }();
    Q_UNUSED(installed);
}

}  // namespace lexmoor::app::design
