#pragma once

#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include "app/QtTestApplication.h"

namespace lexmoor::testing {

// A dashboard window on the laptop screen, as large as that screen's free area leaves it: the
// ground a sheet is measured and pictured over at 1366 x 768.
struct LaptopWindow {
    QWidget window;

    LaptopWindow() {
        window.createWinId();
        if (QScreen* laptop = laptopScreen()) {
            window.windowHandle()->setScreen(laptop);
        }
        window.setGeometry(kLaptopAvailableArea.adjusted(0, 30, 0, 0));
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
};

}  // namespace lexmoor::testing
