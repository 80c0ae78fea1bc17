// The flame mark: its pulse on the injected clock, the one ticker that animated marks share,
// and its drawing.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <numbers>

#include "app/QtTestApplication.h"
#include "app/support/Grab.h"
#include "fakes/ManualScheduler.h"
#include "live/FlameMark.h"
#include "live/FlameTicker.h"

namespace lexmoor::app {
namespace {

TEST(FlameMarkPulse, PeaksAtItsBandsAmplitude) {
    const struct {
        double intensity;
        double expected;
    } cases[] = {{0.8, 1.045}, {0.3, 1.02}};
    for (const auto& item : cases) {
        SCOPED_TRACE(item.intensity);
        const double speed = FlameMark::pulseBand(item.intensity).speed;
        // sin(ω t) = 1.
        const double t = std::numbers::pi / 2 / speed;
        EXPECT_NEAR(FlameMark::pulse(item.intensity, true, t), item.expected, 1e-12);
    }
}

// Amplitude and speed each switch strictly above their own bound (0.5 and 0.7), so 0.7 swells
// by the larger amplitude at the calmer speed.
TEST(FlameMarkPulse, BandsSwitchStrictlyAboveTheirBounds) {
    const struct {
        double intensity;
        FlameMark::PulseBand expected;
    } cases[] = {
        {0.5, {0.02, 2.2}},
        {0.51, {0.045, 2.2}},
        {0.7, {0.045, 2.2}},
        {0.71, {0.045, 3.4}},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.intensity);
        EXPECT_EQ(FlameMark::pulseBand(item.intensity), item.expected);
    }
}

TEST(FlameMarkPulse, StillMarksAreExactlyOneAndTimeCountsFrom2001) {
    for (const double t : {0.0, 0.7, 1234.5, 1e9}) {
        EXPECT_EQ(FlameMark::pulse(0.9, false, t), 1.0);
    }
    EXPECT_EQ(FlameMark::referenceSeconds(978'307'200), 0.0);
}

struct TickerRig {
    TickerRig() { testing::qtTestApplication(); }
    std::shared_ptr<fakes::ManualScheduler> scheduler = std::make_shared<fakes::ManualScheduler>();
    double now = 978'307'200;
    FlameTicker ticker{scheduler, [this] { return now; }};
};

TEST(FlameTicker, ShownAnimatedMarksShareOneTimerThatStopsWithTheLast) {
    TickerRig rig;
    FlameMarkView first(rig.ticker, 24, FlameMark::Style::tile);
    FlameMarkView second(rig.ticker, 24, FlameMark::Style::tile);
    first.setAnimated(true);
    second.setAnimated(true);
    EXPECT_EQ(rig.scheduler->pendingCount(), 0u) << "hidden marks do not tick";

    first.show();
    second.show();
    EXPECT_EQ(rig.scheduler->pendingCount(), 1u);
    int frames = 0;
    QObject::connect(&rig.ticker, &FlameTicker::frame, [&] { ++frames; });
    EXPECT_EQ(rig.scheduler->advance(1.0), 11u) << "every 84 ms, at most 12 a second";
    EXPECT_EQ(frames, 11);
    EXPECT_EQ(rig.scheduler->pendingCount(), 1u);

    // Both in phase: the same clock gives the same scale.
    rig.now += 0.3;
    EXPECT_EQ(first.currentScale(), second.currentScale());
    EXPECT_NE(first.currentScale(), 1.0);

    first.hide();
    EXPECT_TRUE(rig.ticker.isArmed());
    second.setAnimated(false);
    EXPECT_FALSE(rig.ticker.isArmed());
    EXPECT_EQ(rig.scheduler->pendingCount(), 0u);
    EXPECT_EQ(second.currentScale(), 1.0);

    second.setAnimated(true);
    EXPECT_TRUE(rig.ticker.isArmed());
    second.hide();
    EXPECT_EQ(rig.scheduler->pendingCount(), 0u);
}

TEST(FlameTicker, AMarkDestroyedWhileTickingLeavesNothingArmed) {
    TickerRig rig;
    {
        FlameMarkView mark(rig.ticker, 24, FlameMark::Style::glyph);
        mark.setAnimated(true);
        mark.show();
        EXPECT_EQ(rig.scheduler->pendingCount(), 1u);
    }
    EXPECT_EQ(rig.scheduler->pendingCount(), 0u);
    EXPECT_EQ(rig.ticker.subscriberCount(), 0u);
}

QImage render(double intensity, FlameMark::Style style, qreal size, double scale = 1.0) {
    const QMargins around = FlameMark::margins(1.0, size);
    QImage image(QSize(static_cast<int>(size) + around.left() + around.right(),
                       static_cast<int>(size) + around.top() + around.bottom()),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    FlameMark::paint(painter, QRectF(around.left(), around.top(), size, size), intensity, style,
                     scale);
    return image;
}

TEST(FlameMarkDrawing, TileFillsItsCornersGlyphLeavesThemClearAndGlowStaysInTheMargin) {
    testing::qtTestApplication();
    const qreal size = 42;
    const QMargins around = FlameMark::margins(1.0, size);
    const QImage tile = render(1.0, FlameMark::Style::tile, size);
    const QImage glyph = render(1.0, FlameMark::Style::glyph, size);
    // Just inside the box's top edge, in the middle of the left third: the tile's charcoal
    // and gradient, nothing of the bare glyph.
    const QPoint nearTop(around.left() + 10, around.top() + 2);
    EXPECT_EQ(qAlpha(tile.pixel(nearTop)), 255);
    EXPECT_LT(qAlpha(glyph.pixel(nearTop)), 40);
    // The squircle's corner pixel stays clear.
    EXPECT_EQ(qAlpha(tile.pixel(around.left(), around.top())), 0);
    // The image's own edge is clear: the margin holds the glow and the largest pulse.
    const QImage swollen = render(1.0, FlameMark::Style::tile, size, 1.045);
    for (int x = 0; x < swollen.width(); ++x) {
        EXPECT_EQ(qAlpha(swollen.pixel(x, 0)), 0) << x;
        EXPECT_EQ(qAlpha(swollen.pixel(x, swollen.height() - 1)), 0) << x;
    }
    // A brighter flame glows further: the glow's reach below the box grows with intensity.
    const auto glowBelow = [&](const QImage& image) {
        return qAlpha(image.pixel(image.width() / 2, around.top() + static_cast<int>(size) + 3));
    };
    EXPECT_GT(glowBelow(render(1.0, FlameMark::Style::glyph, size)),
              glowBelow(render(0.0, FlameMark::Style::glyph, size)));

    QImage sheet(tile.width() * 4, tile.height(), QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor(240, 240, 240));
    QPainter painter(&sheet);
    painter.drawImage(0, 0, render(0.12, FlameMark::Style::tile, size));
    painter.drawImage(tile.width(), 0, tile);
    painter.drawImage(tile.width() * 2, 0, render(0.12, FlameMark::Style::glyph, size));
    painter.drawImage(tile.width() * 3, 0, glyph);
    painter.end();
    testing::saveArtifact(sheet, QStringLiteral("live-flame-marks"));
}

}  // namespace
}  // namespace lexmoor::app
