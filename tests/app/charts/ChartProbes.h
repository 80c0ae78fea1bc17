#pragma once

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QWidget>

#include <cmath>
#include <memory>

#include "app/QtTestApplication.h"
#include "app/support/ScreenFixture.h"
#include "services/AppContainer.h"
#include "statistics/StatisticsService.h"

// What the session, statistics and project chart tests share: one screen ground per suite
// (en_US, Europe/Berlin: its calendar bins the days) and pixel probes at the coordinates the
// charts' own scales give.
namespace lexmoor::app::charts::probes {

class ChartSuite : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        lexmoor::testing::qtTestApplication();
        ground_ = std::make_unique<lexmoor::testing::ScreenFixture>(
            lexmoor::testing::ScreenFixture::Options{.timeZone = "Europe/Berlin",
                                                     .locale = "en_US"});
    }
    static void TearDownTestSuite() { ground_.reset(); }

    static lexmoor::testing::ScreenFixture& ground() { return *ground_; }
    static CalendarContext calendar() { return ground_->container().statistics()->calendar(); }
    static Date day(int month, int dayOfMonth) { return ground_->local(2025, month, dayOfMonth); }

  private:
    static inline std::unique_ptr<lexmoor::testing::ScreenFixture> ground_;
};

inline QColor at(const QImage& image, double x, double y) {
    return image.pixelColor(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)));
}

// Colours compare channel by channel, alpha included (the image is premultiplied, pixelColor
// gives the straight colour back).
inline bool near(const QColor& a, const QColor& b, double tolerance = 0.02) {
    return std::abs(a.redF() - b.redF()) <= tolerance &&
           std::abs(a.greenF() - b.greenF()) <= tolerance &&
           std::abs(a.blueF() - b.blueF()) <= tolerance &&
           std::abs(a.alphaF() - b.alphaF()) <= tolerance;
}

inline QColor withAlpha(QColor color, double alpha) {
    color.setAlphaF(static_cast<float>(alpha));
    return color;
}

inline bool fullyTransparent(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y).alpha() != 0) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace lexmoor::app::charts::probes
