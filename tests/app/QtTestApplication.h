#pragma once

#include <QCoreApplication>

namespace lexmoor::testing {

// The one QCoreApplication of the app tests, made on first use and kept for the process, so
// posted events and timers have a loop to run on without any display.
inline QCoreApplication& qtTestApplication() {
    static int argc = 1;
    static char name[] = "app_tests";
    static char* argv[] = {name, nullptr};
    static auto* application = new QCoreApplication(argc, argv);
    return *application;
}

}  // namespace lexmoor::testing
