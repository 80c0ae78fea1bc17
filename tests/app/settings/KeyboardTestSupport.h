#pragma once

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QLabel>
#include <QRect>
#include <QTest>
#include <QWidget>
#include <string>
#include <vector>

namespace lexmoor::testing {

// What the keyboard is on, by name: the control's own, else its nearest named holder's (a
// toggle's switch goes by the toggle's name, a stepper's buttons by the stepper's); in a row of
// the Applications card, followed by the row's application ("applicationEnabled Kate").
inline std::string focusName() {
    const QWidget* focused = QApplication::focusWidget();
    if (focused == nullptr) {
        return "(nothing)";
    }
    QString name;
    for (const QWidget* up = focused; up != nullptr && name.isEmpty(); up = up->parentWidget()) {
        name = up->objectName();
    }
    for (const QWidget* up = focused; up != nullptr; up = up->parentWidget()) {
        if (up->objectName() == QStringLiteral("application")) {
            if (const auto* application =
                    up->findChild<QLabel*>(QStringLiteral("applicationName"))) {
                name += QStringLiteral(" ") + application->text();
            }
            break;
        }
    }
    return name.toStdString();
}

// Presses Tab (or Shift+Tab) `presses` times where the focus is, naming where each lands.
inline std::vector<std::string> walk(int presses, bool forward = true) {
    std::vector<std::string> landed;
    for (int press = 0; press < presses; ++press) {
        QWidget* focused = QApplication::focusWidget();
        if (focused == nullptr) {
            ADD_FAILURE() << "the focus went nowhere after " << press << " presses";
            break;
        }
        QTest::keyClick(focused, forward ? Qt::Key_Tab : Qt::Key_Backtab);
        landed.push_back(focusName());
    }
    return landed;
}

// The same names in the opposite order.
inline std::vector<std::string> reversed(std::vector<std::string> names) {
    return {names.rbegin(), names.rend()};
}

// Whether `widget` shows whole in every scroll area around it, the inner and the outer ones,
// with `room` more on each side (for a focus ring drawn outside it).
inline ::testing::AssertionResult wholeInSight(const QWidget& widget, int room = 0) {
    const QRect own = widget.rect().adjusted(-room, -room, room, room);
    for (const QWidget* up = widget.parentWidget(); up != nullptr; up = up->parentWidget()) {
        const auto* area = qobject_cast<const QAbstractScrollArea*>(up);
        if (area == nullptr) {
            continue;
        }
        const QWidget* viewport = area->viewport();
        if (!viewport->isAncestorOf(&widget)) {
            continue;
        }
        const QRect seen(widget.mapTo(viewport, own.topLeft()), own.size());
        if (!viewport->rect().contains(seen)) {
            return ::testing::AssertionFailure()
                   << widget.objectName().toStdString() << " at " << seen.y() << ".."
                   << seen.bottom() << " in " << area->objectName().toStdString() << " of "
                   << viewport->height() << " px";
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace lexmoor::testing
