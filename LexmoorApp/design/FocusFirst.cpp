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

// The widget that takes the focus for `widget`: a field inside another control (an editable
// picker's line) hands its focus on to it, and the toolkit reports the focus of that one.
QWidget* focusTaker(QWidget* widget) {
    // Qt refuses a proxy that would close a circle.
    while (widget->focusProxy() != nullptr) {
        widget = widget->focusProxy();
    }
    return widget;
}

// Hands an event to the desktop's bridge, which Qt does itself when no handler is installed.
void toBridge(QAccessibleEvent* event) {
    // The toolkit brings a table's interface up to date with a model change before it calls
    // the handler, and again each time the event passes through it: handed on the same way,
    // the rows' header cells would move twice as far as the rows. Qt 6.4's bridge sends
    // nothing for a model change, so the table already updated is all it needs.
    if (event->type() == QAccessible::TableModelChanged) {
        return;
    }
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

void FocusFirst::hold() {
    ++holds_;
}

void FocusFirst::release() {
    if (holds_ == 0 || --holds_ > 0) {
        return;
    }
    QPointer<QObject> last = held_;
    held_ = nullptr;
    if (!last.isNull()) {
        QAccessibleEvent focus(last.data(), QAccessible::Focus);
        focus.setChild(heldChild_);
        take(&focus);
    }
}

FocusFirst::Hold::Hold() {
    if (installed() != nullptr) {
        installed()->hold();
    }
}

FocusFirst::Hold::~Hold() {
    if (installed() != nullptr) {
        installed()->release();
    }
}

void FocusFirst::take(QAccessibleEvent* event) {
    QObject* object = event->object();
    if (holds_ > 0) {
        if (event->type() == QAccessible::Focus) {
            held_ = object;
            heldChild_ = event->child();
            return;
        }
        if (isTextPlacement(event->type())) {
            return;
        }
    }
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
        QWidget* taker = focusTaker(static_cast<QWidget*>(object));
        if (taker != QApplication::focusWidget()) {
            return;
        }
        if (taker != announced_) {
            QAccessibleEvent focus(taker, QAccessible::Focus);
            announced_ = taker;
            forward_(&focus);
            announcedEarly_ = taker;
        }
    }
    forward_(event);
}

}  // namespace lexmoor::app::design
