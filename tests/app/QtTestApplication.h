#pragma once

#include <QApplication>
#include <QByteArray>
#include <QStyleFactory>

#include "design/ColorScheme.h"
#include "design/Fonts.h"

namespace lexmoor::testing {

// The one QApplication of the app tests, made on first use and kept for the process, so
// posted events and timers have a loop to run on. Without a display: the offscreen platform,
// unless the environment names another, draws the screens into memory. Pinned fonts, the
// Fusion style and the light palette, so pictures and measurements do not depend on the
// machine's desktop settings.
inline QApplication& qtTestApplication() {
    static int argc = 1;
    static char name[] = "app_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* application = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
        }
        auto* made = new QApplication(argc, argv);
        app::design::installApplicationFonts();
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QApplication::setPalette(app::design::lightPalette());
        return made;
    }();
    return *application;
}

}  // namespace lexmoor::testing
