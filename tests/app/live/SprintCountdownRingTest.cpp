// The countdown ring: where its arc starts, ends and fills, and how it eases.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cmath>

#include "app/QtTestApplication.h"
#include "app/support/Grab.h"
#include "app/support/ManualAnimationDriver.h"
#include "live/SprintCountdownRing.h"

namespace lexmoor::app {
namespace {

// The ring alone (no text), drawn at `progress` on a transparent square.
QImage ring(double progress) {
    QImage image(138, 138, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    SprintCountdownRing::paintRing(painter, QRectF(5, 5, 128, 128),
                                   SprintCountdownRing::arcFraction(progress),
                                   testing::qtTestApplication().palette());
    return image;
}

// A point on the stroke's centre line, `clock` hours from 12 (clockwise).
QPoint onRing(double clock) {
    const double angle = clock / 12 * 2 * M_PI;
    return QPoint(static_cast<int>(std::lround(69 + 64 * std::sin(angle))),
                  static_cast<int>(std::lround(69 - 64 * std::cos(angle))));
}

// The track is the text colour at 10 %; the arc is opaque.
bool arcAt(const QImage& image, double clock) {
    return qAlpha(image.pixel(onRing(clock))) > 200;
}

TEST(SprintCountdownRing, ArcStartsAtTwelveGrowsClockwiseAndFillsAtOne) {
    const QImage start = ring(0);
    EXPECT_TRUE(arcAt(start, 0)) << "a dot at 12 o'clock";
    EXPECT_FALSE(arcAt(start, 0.5));
    EXPECT_FALSE(arcAt(start, 11.5));

    const QImage quarter = ring(0.25);
    EXPECT_TRUE(arcAt(quarter, 1.5));
    EXPECT_TRUE(arcAt(quarter, 2.8));
    EXPECT_FALSE(arcAt(quarter, 3.4)) << "ends at 3 o'clock";
    EXPECT_FALSE(arcAt(quarter, 9));
    // The track is there all round.
    EXPECT_GT(qAlpha(quarter.pixel(onRing(9))), 0);

    for (const double full : {1.7, std::nan("")}) {
        const QImage image = ring(full);
        for (double clock = 0; clock < 12; clock += 0.5) {
            EXPECT_TRUE(arcAt(image, clock)) << full << " at " << clock;
        }
    }
}

TEST(SprintCountdownRing, EasesToANewProgressInFourTenthsOfASecond) {
    testing::ManualAnimationDriver driver;
    SprintCountdownRing widget;
    // Opened mid-sprint, the ring shows where the sprint stands, without a sweep from zero.
    widget.setValues(0.1, 1350);
    EXPECT_DOUBLE_EQ(widget.shownProgress(), 0.1);
    widget.setValues(0.5, 750);
    EXPECT_DOUBLE_EQ(widget.shownProgress(), 0.1);
    driver.advance(200);
    EXPECT_GT(widget.shownProgress(), 0.1);
    EXPECT_LT(widget.shownProgress(), 0.4);
    driver.advance(250);
    EXPECT_DOUBLE_EQ(widget.shownProgress(), 0.5);
    testing::saveArtifact(testing::grab(widget, widget.size()),
                          QStringLiteral("live-countdown-ring"));
}

}  // namespace
}  // namespace lexmoor::app
