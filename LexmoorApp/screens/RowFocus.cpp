#include "screens/RowFocus.h"

#include <QLayout>
#include <QWidget>
#include <algorithm>

#include "design/ControlStyle.h"
#include "design/FocusRing.h"
#include "design/FocusScroller.h"
#include "screens/ReadingOrder.h"

namespace lexmoor::app::screens {

namespace {

std::vector<QWidget*> rowsOf(const QWidget& list, const char* keyProperty) {
    std::vector<QWidget*> rows;
    if (const QLayout* layout = list.layout()) {
        for (int index = 0; index < layout->count(); ++index) {
            QWidget* row = layout->itemAt(index)->widget();
            if (row != nullptr && row->property(keyProperty).isValid()) {
                rows.push_back(row);
            }
        }
    }
    return rows;
}

// The controls of a row Tab may reach, as they read: those the row shows or will show once
// its layout shows it, not those the code hid or disabled.
std::vector<QWidget*> controlsOf(const QWidget& row) {
    std::vector<QWidget*> controls;
    for (QWidget* stop : ReadingOrder::stops(row)) {
        bool shown = stop->isEnabled();
        for (const QWidget* up = stop; shown && up != &row; up = up->parentWidget()) {
            shown = !(up->isHidden() && up->testAttribute(Qt::WA_WState_ExplicitShowHide));
        }
        if (shown) {
            controls.push_back(stop);
        }
    }
    return controls;
}

QWidget* rowWithKey(const std::vector<QWidget*>& rows, const char* keyProperty,
                    const QVariant& key) {
    const auto found = std::find_if(rows.begin(), rows.end(), [&](const QWidget* row) {
        return row->property(keyProperty) == key;
    });
    return found == rows.end() ? nullptr : *found;
}

}  // namespace

RowFocus RowFocus::take(const QWidget& list, const char* keyProperty) {
    RowFocus focus;
    focus.keyProperty_ = keyProperty;
    // The window's focus, active or not: an inactive window gives it back when activated.
    QWidget* focused = list.window()->focusWidget();
    focus.focused_ = focused;
    focus.inSight_ = focused != nullptr && design::FocusScroller::inSight(*focused);
    const std::vector<QWidget*> rows = rowsOf(list, keyProperty);
    for (const QWidget* row : rows) {
        focus.order_.push_back(row->property(keyProperty));
        if (focused == nullptr || !row->isAncestorOf(focused)) {
            continue;
        }
        focus.row_ = row->property(keyProperty);
        focus.control_ = focused->objectName();
        for (const QWidget* stop : controlsOf(*row)) {
            if (stop == focused) {
                break;
            }
            if (stop->objectName() == focus.control_) {
                ++focus.sameNamed_;
            }
        }
    }
    return focus;
}

void RowFocus::restore(const QWidget& list, QWidget* fallback) const {
    if (!holds()) {
        // The focus stays beside the list, where rows added or removed above it move it.
        keepInSight(focused_);
        return;
    }
    const std::vector<QWidget*> rows = rowsOf(list, keyProperty_);
    QWidget* target = nullptr;
    if (QWidget* row = rowWithKey(rows, keyProperty_, row_)) {
        const std::vector<QWidget*> controls = controlsOf(*row);
        int sameNamed = 0;
        for (QWidget* control : controls) {
            if (control->objectName() == control_ && sameNamed++ == sameNamed_) {
                target = control;
                break;
            }
        }
        // That control is gone from the row: its first.
        if (target == nullptr && !controls.empty()) {
            target = controls.front();
        }
    } else {
        // The row went: the nearest of the rows after it that stayed, else of those before it.
        const auto at = std::find(order_.begin(), order_.end(), row_);
        std::vector<QVariant> nearest(at == order_.end() ? at : at + 1, order_.end());
        nearest.insert(nearest.end(), std::make_reverse_iterator(at), order_.rend());
        for (const QVariant& key : nearest) {
            if (QWidget* stayed = rowWithKey(rows, keyProperty_, key)) {
                const std::vector<QWidget*> controls = controlsOf(*stayed);
                if (!controls.empty()) {
                    target = controls.front();
                    break;
                }
            }
        }
    }
    if (target == nullptr) {
        target = fallback;
    }
    if (target == nullptr) {
        return;
    }
    // A layout shows the widgets added to a shown list a turn later; a control focused before
    // it shows would wear no ring when it does. So the new row shows now.
    if (list.isVisible() && list.isAncestorOf(target)) {
        for (QWidget* up = target; up != &list; up = up->parentWidget()) {
            if (up->isHidden() && !up->testAttribute(Qt::WA_WState_ExplicitShowHide)) {
                up->show();
            }
        }
    }
    // Neither by Tab nor by the mouse: the window still knows how the focus last moved.
    target->setFocus(Qt::OtherFocusReason);
    keepInSight(target);
}

void RowFocus::keepInSight(QWidget* focused) const {
    // The mouse's focus leaves the page where the writer put it.
    if (focused != nullptr && inSight_ && design::showsFocusRing(*focused)) {
        design::FocusScroller::revealOnceSettled(*focused);
    }
}

}  // namespace lexmoor::app::screens
