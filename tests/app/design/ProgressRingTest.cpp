#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <limits>

#include "app/QtTestApplication.h"
#include "app/support/Grab.h"
#include "app/support/ManualAnimationDriver.h"
#include "design/ProgressRing.h"
#include "design/Theme.h"

namespace lexmoor::testing {
namespace {

using app::design::ProgressRing;

constexpr qreal kLine = 10;

// The pixel on the middle of the stroke at `share` of a turn clockwise from 12 o'clock.
QColor onRing(const ProgressRing& ring, const QImage& image, double share) {
    const QRectF circle = ring.ringRect();
    const double angle = 2 * M_PI * share;
    const QPointF point(circle.center().x() + circle.width() / 2 * std::sin(angle),
                        circle.center().y() - circle.height() / 2 * std::cos(angle));
    return image.pixelColor(point.toPoint());
}

bool isArc(const QColor& c) {
    return c.alpha() > 200 && c.red() > 200 && c.blue() < 120;
}

bool isTrack(const QColor& c) {
    return c.alpha() < 60;
}

TEST(ProgressRing, ArcHeldWithinADotAndAFullTurnTextUnheld) {
    qtTestApplication();
    const struct {
        double fraction;
        const char* text;
        bool full;
    } rows[] = {
        {1.37, "137%", true},
        {0.0, "0%", false},
        {-0.05, "-5%", false},
        {std::numeric_limits<double>::quiet_NaN(), "—", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        ProgressRing ring(row.fraction, kLine, app::design::Theme::accent());
        EXPECT_EQ(ring.sizeHint(), QSize(106, 106));
        EXPECT_EQ(ring.text(), QString::fromUtf8(row.text));
        const QImage image = renderTransparent(ring, ring.sizeHint());
        // The round cap of the dot, or the start of the full ring, at the top.
        EXPECT_TRUE(isArc(onRing(ring, image, 0.0)));
        for (const double share : {0.25, 0.5, 0.75}) {
            const QColor pixel = onRing(ring, image, share);
            EXPECT_EQ(isArc(pixel), row.full) << share;
            EXPECT_EQ(isTrack(pixel), !row.full) << share;
        }
    }
}

// The gradient runs ember at the top, gold at 6 o'clock, ember again: clockwise from 12, the
// way the arc grows, though Qt's conical gradient turns the other way and starts at 3.
TEST(ProgressRing, GradientStartsAtTwelve) {
    qtTestApplication();
    ProgressRing ring(1.0, kLine, app::design::Theme::accent());
    const QImage image = renderTransparent(ring, ring.sizeHint());
    EXPECT_LT(onRing(ring, image, 0.02).green(), 110);
    EXPECT_GT(onRing(ring, image, 0.5).green(), 150);
    EXPECT_LT(onRing(ring, image, 0.98).green(), 110);
}

TEST(ProgressRing, TheArcMovesOverFourTenthsTheTextAtOnce) {
    qtTestApplication();
    ManualAnimationDriver driver;
    ProgressRing ring(0.9, kLine, app::design::Theme::accent());
    ring.setFraction(0.2);
    EXPECT_EQ(ring.arc(), 0.2) << "a hidden ring takes its value at once";
    ring.setAttribute(Qt::WA_DontShowOnScreen);
    ring.show();
    ring.setFraction(0.6);
    EXPECT_EQ(ring.text(), QStringLiteral("60%"));
    driver.advance(200);
    EXPECT_NEAR(ring.arc(), 0.4, 0.005);
    const QImage midway = renderTransparent(ring, ring.sizeHint());
    EXPECT_TRUE(isArc(onRing(ring, midway, 0.35)));
    EXPECT_TRUE(isTrack(onRing(ring, midway, 0.47)));
    driver.advance(200);
    EXPECT_NEAR(ring.arc(), 0.6, 1e-9);
}

TEST(ProgressRing, TheTintIsNotDrawn) {
    qtTestApplication();
    ProgressRing ember(0.45, kLine, app::design::Theme::ember());
    ProgressRing blue(0.45, kLine, QColor(Qt::blue));
    EXPECT_EQ(renderTransparent(ember, ember.sizeHint()), renderTransparent(blue, blue.sizeHint()));
}

}  // namespace
}  // namespace lexmoor::testing
