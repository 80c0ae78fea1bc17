#pragma once

#include <QApplication>

#include "app/QtTestApplication.h"
#include "design/ColorScheme.h"

namespace lexmoor::testing {

// Sets the application palette for one test and puts the light one back after it: screens
// follow the application's scheme as the running program switches it.
class ScopedApplicationScheme {
  public:
    explicit ScopedApplicationScheme(app::design::ColorScheme scheme) {
        qtTestApplication();
        QApplication::setPalette(app::design::paletteFor(scheme));
    }
    ~ScopedApplicationScheme() { QApplication::setPalette(app::design::lightPalette()); }
    ScopedApplicationScheme(const ScopedApplicationScheme&) = delete;
    ScopedApplicationScheme& operator=(const ScopedApplicationScheme&) = delete;
};

}  // namespace lexmoor::testing
