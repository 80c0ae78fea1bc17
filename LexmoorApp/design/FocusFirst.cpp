#include "design/FocusFirst.h"

#include <QApplication>
#include <QWidget>
#include <utility>

namespace lexmoor::app::design {

namespace {

bool isTextPlacement(QAccessible::Event type) {
    return type == QAccessible::TextCaretMoved || type == QAccessible::TextSelectionChanged;
}

FocusFirst*& installed() {
    static FocusFirst* order = nullptr;
    return order;
}

void orderEvent(QAccessibleEvent* event) {
    if (installed() != nullptr) {
        installed()->take(event);
    }
}

// Hands an event to the desktop's bridge, which Qt does itself when no handler is installed.
void toBridge(QAccessibleEvent* event) {
    const QAccessible::UpdateHandler self = QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(self);
}

}  // namespace

FocusFirst::FocusFirst(Forward forward) : forward_(std::move(forward)) {}

void FocusFirst::install() {
    if (installed() != nullptr) {
        return;
    }
    installed() = new FocusFirst(&toBridge);
    QAccessible::installUpdateHandler(&orderEvent);
}

void FocusFirst::take(QAccessibleEvent* event) {
    QObject* object = event->object();
    if (event->type() == QAccessible::Focus) {
        if (event->child() < 0 && object != nullptr && object == announcedEarly_) {
            announcedEarly_ = nullptr;
            return;
        }
        announcedEarly_ = nullptr;
        announced_ = object;
        forward_(event);
        return;
    }
    if (isTextPlacement(event->type()) && object != nullptr && object->isWidgetType()) {
        if (object != QApplication::focusWidget()) {
            return;
        }
        if (object != announced_) {
            QAccessibleEvent focus(object, QAccessible::Focus);
            announced_ = object;
            forward_(&focus);
            announcedEarly_ = object;
        }
    }
    forward_(event);
}

}  // namespace lexmoor::app::design
