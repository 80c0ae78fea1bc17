#pragma once

#include <QApplication>
#include <QByteArray>

namespace lexmoor::testing {

// The one QApplication of the app tests, made on first use and kept for the process, so
// posted events and timers have a loop to run on. Without a display: the offscreen platform,
// unless the environment names another, draws the screens into memory.
inline QApplication& qtTestApplication() {
    static int argc = 1;
    static char name[] = "app_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* application = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
        }
        return new QApplication(argc, argv);
    }();
    return *application;
}

}  // namespace lexmoor::testing
