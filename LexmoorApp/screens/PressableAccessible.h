#pragma once

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QStringList>

#include "design/AccessibleFactory.h"

namespace lexmoor::app::screens {

// What a screen reader makes of a widget that opens something as a button does (a card whose
// click opens its page): a button, named by the widget's accessible name, that the screen
// reader presses as Return does. The toolkit alone would call it a nameless pane ("client").
class PressableAccessible final : public QAccessibleWidget {
  public:
    explicit PressableAccessible(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::Button) {}

    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override {
        if (action != pressAction()) {
            QAccessibleWidget::doAction(action);
            return;
        }
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(widget(), &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(widget(), &release);
    }
};

// Lets the accessibility interface describe every widget of type `Pressable` so; once is
// enough. Call it before the first such widget is asked about (in its constructor).
template <class Pressable>
void describeAsPressable() {
    design::installAccessibleInterface<Pressable, PressableAccessible>();
}

}  // namespace lexmoor::app::screens
