#pragma once

#include <QApplication>
#include <QByteArray>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QTemporaryFile>

#include "design/ColorScheme.h"
#include "design/ControlStyle.h"
#include "design/Fonts.h"

namespace lexmoor::testing {

// The screens of the offscreen platform: a desktop screen first (the primary one), and beside
// it the area a 1366 × 768 laptop screen leaves free under a 32-px top panel (the offscreen
// platform knows no panels, so the screen is that area).
inline constexpr QRect kDesktopScreen{0, 0, 1920, 1200};
inline constexpr QRect kLaptopAvailableArea{1920, 32, 1366, 736};

// The one QApplication of the app tests, made on first use and kept until every test has run
// (support/ApplicationEnd.cpp), so posted events and timers have a loop to run on. Offscreen
// unless the environment names another platform: the screens are drawn into memory. Pinned
// fonts, the application's style and the light palette, so pictures and measurements do not
// depend on the machine's desktop settings.
inline QApplication& qtTestApplication() {
    static int argc = 1;
    static char name[] = "app_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* application = [] {
        // The platform reads its screens when the application is made; the file may go after.
        QTemporaryFile screens;
        const bool offscreen = qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
        if (offscreen) {
            auto screen = [](const char* label, const QRect& area) {
                return QByteArray("{\"name\": \"") + label +
                       "\", \"x\": " + QByteArray::number(area.x()) +
                       ", \"y\": " + QByteArray::number(area.y()) +
                       ", \"width\": " + QByteArray::number(area.width()) +
                       ", \"height\": " + QByteArray::number(area.height()) +
                       ", \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}";
            };
            QByteArray platform("offscreen");
            if (screens.open()) {
                screens.write("{\"screens\": [" + screen("desktop", kDesktopScreen) + ", " +
                              screen("laptop", kLaptopAvailableArea) + "]}");
                screens.flush();
                platform += ":configfile=" + screens.fileName().toLocal8Bit();
            }
            qputenv("QT_QPA_PLATFORM", platform);
        }
        auto* made = new QApplication(argc, argv);
        if (offscreen) {
            // Programs the tests start read no file that is gone.
            qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
        }
        app::design::installApplicationFonts();
        QApplication::setStyle(app::design::makeApplicationStyle());
        QApplication::setPalette(app::design::lightPalette());
        return made;
    }();
    return *application;
}

// The offscreen laptop screen (see kLaptopAvailableArea), or null on another platform.
inline QScreen* laptopScreen() {
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen->availableGeometry() == kLaptopAvailableArea) {
            return screen;
        }
    }
    return nullptr;
}

}  // namespace lexmoor::testing
