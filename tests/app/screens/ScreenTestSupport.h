#pragma once

#include <QCoreApplication>
#include <QLabel>
#include <QList>
#include <QStringList>
#include <QWidget>

namespace lexmoor::testing {

// Runs the queued load and then the shows that a layout defers for widgets added to a shown
// page (they appear one turn after the load placed them).
inline void nextTurns() {
    for (int turn = 0; turn < 3; ++turn) {
        QCoreApplication::processEvents();
    }
}

// Shows a screen off screen at the grab size and runs its first load, as the window would.
inline void showScreen(QWidget& screen) {
    screen.setAttribute(Qt::WA_DontShowOnScreen);
    screen.resize(1280, 900);
    screen.show();
    nextTurns();
}

// The visible widgets of a type under `root` with the object name, in creation order; widgets
// taken out of a redrawn layout are hidden, so they no longer count.
template <class Widget = QWidget>
QList<Widget*> visibleNamed(const QWidget& root, const QString& name) {
    QList<Widget*> result;
    for (Widget* widget : root.findChildren<Widget*>(name)) {
        if (widget->isVisibleTo(&root)) {
            result.append(widget);
        }
    }
    return result;
}

inline QStringList visibleTexts(const QWidget& root, const QString& name) {
    QStringList result;
    for (const QLabel* label : visibleNamed<QLabel>(root, name)) {
        result.append(label->text());
    }
    return result;
}

}  // namespace lexmoor::testing
