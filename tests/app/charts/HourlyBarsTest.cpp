// The hourly bars: values drawn as given around a zero line, nothing for zero, any count.

#include <gtest/gtest.h>

#include <QImage>

#include "app/QtTestApplication.h"
#include "app/support/Grab.h"
#include "charts/HourlyBars.h"
#include "design/Theme.h"

namespace lexmoor::app {
namespace {

int paintedPixels(const QImage& image, const QRect& area) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            count += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
        }
    }
    return count;
}

TEST(HourlyBars, NegativeHoursHangBelowTheZeroLineAndZeroDrawsNothing) {
    testing::qtTestApplication();
    std::vector<double> values(24, 0.0);
    values[9] = 300;
    values[10] = -100;
    values[14] = 150;
    HourlyBars bars(values, design::Theme::ember(), 40);
    bars.resize(240, 40);
    const QImage image = testing::renderTransparent(bars);
    ASSERT_EQ(image.height(), 40);

    const std::vector<QRectF> rects = HourlyBars::barRects(values, QRectF(0, 0, 240, 40));
    ASSERT_EQ(rects.size(), 3u) << "zero hours give no bar";
    // Scale 0...300 down to -100: the zero line is at 3/4 of the height.
    const qreal baseline = 30;
    EXPECT_DOUBLE_EQ(rects[0].bottom(), baseline);
    EXPECT_DOUBLE_EQ(rects[0].top(), 0);
    EXPECT_DOUBLE_EQ(rects[1].top(), baseline);
    EXPECT_DOUBLE_EQ(rects[1].bottom(), 40);
    // Bar k stands in slot k.
    EXPECT_NEAR(rects[0].center().x(), 10 * 9.5, 1e-9);

    // What is painted: hour 10 (x 102 to 108) only below the line, hour 9 (92 to 98) only
    // above it, hour 0 nothing.
    EXPECT_GT(paintedPixels(image, QRect(103, 32, 4, 8)), 0);
    EXPECT_EQ(paintedPixels(image, QRect(103, 0, 4, 28)), 0);
    EXPECT_GT(paintedPixels(image, QRect(93, 2, 4, 26)), 0);
    EXPECT_EQ(paintedPixels(image, QRect(93, 32, 4, 8)), 0);
    EXPECT_EQ(paintedPixels(image, QRect(0, 0, 10, 40)), 0);
    testing::saveArtifact(testing::grab(bars, QSize(240, 40)),
                          QStringLiteral("charts-hourly-bars"));
}

TEST(HourlyBars, AnEmptyListIsABlankStripOfItsHeightAndAnyCountIsDrawn) {
    testing::qtTestApplication();
    HourlyBars empty({}, design::Theme::ember(), 40);
    empty.resize(240, 40);
    EXPECT_EQ(empty.height(), 40);
    const QImage image = testing::renderTransparent(empty);
    EXPECT_EQ(image.size(), QSize(240, 40));
    EXPECT_EQ(paintedPixels(image, image.rect()), 0);

    const std::vector<double> three{1, 2, 3};
    const std::vector<QRectF> rects = HourlyBars::barRects(three, QRectF(0, 0, 300, 40));
    ASSERT_EQ(rects.size(), 3u);
    EXPECT_NEAR(rects[2].center().x(), 250, 1e-9);
    EXPECT_DOUBLE_EQ(rects[2].top(), 0);
}

}  // namespace
}  // namespace lexmoor::app
