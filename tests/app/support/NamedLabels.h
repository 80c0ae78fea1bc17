#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QString>
#include <QWidget>

namespace lexmoor::testing {

// One turn of the event loop: what a change queued (a load, a deferred show) has run.
inline void nextTurn() {
    QCoreApplication::processEvents();
}

// The label under `root` with the object name; a failure of the test when there is none.
inline QLabel* labelIn(QWidget& root, const char* name) {
    auto* label = root.findChild<QLabel*>(QString::fromLatin1(name));
    if (label == nullptr) {
        ADD_FAILURE() << "no label " << name;
    }
    return label;
}

// The text of that label; empty (and a failure) when there is none.
inline QString labelText(QWidget& root, const char* name) {
    const QLabel* label = labelIn(root, name);
    return label != nullptr ? label->text() : QString();
}

}  // namespace lexmoor::testing
