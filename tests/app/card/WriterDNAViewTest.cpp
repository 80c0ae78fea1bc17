#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <limits>

#include "app/QtTestApplication.h"
#include "app/card/CardTestSupport.h"
#include "app/support/Grab.h"
#include "card/WriterDNAView.h"
#include "design/Theme.h"

namespace lexmoor::testing {
namespace {

using app::card::WriterDNAView;

TEST(WriterDNAViewTest, TheHueTurnsTheColourCycle) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        double hue;
        std::array<int, 3> firstThree;
    };
    // 0 ember, 1 gold, 2 violet, 3 blue.
    const Case cases[] = {
        {"0.1 rounds to no shift", 0.1, {0, 1, 2}},
        {"0.125 rounds up to gold first", 0.125, {1, 2, 3}},
        {"0.5 starts at violet", 0.5, {2, 3, 0}},
        {"0.9 rounds to a whole turn", 0.9, {0, 1, 2}},
        {"NaN reads as 0", nan, {0, 1, 2}},
        {"infinity reads as 0", infinity, {0, 1, 2}},
        {"1.3 wraps to 0.3", 1.3, {1, 2, 3}},
        {"-0.2 wraps to 0.8", -0.2, {3, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(WriterDNAView::colourIndex(k, c.hue),
                      c.firstThree[static_cast<std::size_t>(k)]);
        }
    }
    EXPECT_EQ(WriterDNAView::color(0, 0.1), app::design::Theme::ember());
    EXPECT_EQ(WriterDNAView::color(0, 0.125), app::design::Theme::gold());
    EXPECT_EQ(WriterDNAView::colourIndex(4, 0.1), 0);
}

WriterDNA oneWave(bool symmetric) {
    WriterDNA dna;
    dna.waves = {{.amplitude = 0.5, .frequency = 1, .phase = 0, .thickness = 2}};
    dna.hue = 0.1;
    dna.isSymmetric = symmetric;
    return dna;
}

constexpr QSize kPanel(400, 200);

QImage panel(const WriterDNA& dna, bool showsBackground, qreal scale, bool animated = false,
             double time = 0) {
    return renderAt(kPanel, scale, [&](QPainter& painter) {
        WriterDNAView::paint(painter, QRectF(QPointF(0, 0), QSizeF(kPanel)), dna, animated,
                             showsBackground, time);
    });
}

TEST(WriterDNAViewTest, AStillStrandPeaksAtNinetyPercentOfItsAmplitude) {
    qtTestApplication();
    const double mid = kPanel.height() / 2.0;
    const double peak = 0.225 * kPanel.height();
    EXPECT_NEAR(peak, 45, 1e-12);
    for (const qreal scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        const QImage image = panel(oneWave(false), false, scale);
        // sin peaks a quarter of the way across, below the middle (y grows downwards).
        const qreal x = kPanel.width() / 4.0;
        EXPECT_GT(alphaAtPoint(image, x, mid + peak), 200);
        EXPECT_EQ(alphaAtPoint(image, x, mid + peak + 8), 0);
        EXPECT_EQ(alphaAtPoint(image, x, mid + peak - 8), 0);
        // The trough, three quarters of the way across.
        EXPECT_GT(alphaAtPoint(image, 3 * x, mid - peak), 200);
    }
}

TEST(WriterDNAViewTest, OnlyASymmetricDNADrawsTheMirror) {
    qtTestApplication();
    const qreal x = kPanel.width() / 4.0;
    const double mirrorY = kPanel.height() / 2.0 - 0.225 * kPanel.height();
    for (const qreal scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        EXPECT_GT(alphaAtPoint(panel(oneWave(true), false, scale), x, mirrorY), 60);
        EXPECT_EQ(alphaAtPoint(panel(oneWave(false), false, scale), x, mirrorY), 0);
    }
}

TEST(WriterDNAViewTest, WithoutBackgroundThePanelIsClearButBordered) {
    qtTestApplication();
    for (const qreal scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        WriterDNA empty;
        const QImage clear = panel(empty, false, scale);
        EXPECT_EQ(alphaAtPoint(clear, 200, 100), 0);
        EXPECT_EQ(alphaAtPoint(clear, 100, 150), 0);
        EXPECT_GT(alphaAtPoint(clear, 200, 0.2), 0);
        EXPECT_GT(alphaAtPoint(clear, 0.2, 100), 0);
        // The rounded corner stays clear outside the outline.
        EXPECT_EQ(alphaAtPoint(clear, 0.5, 0.5), 0);
        const QImage filled = panel(empty, true, scale);
        EXPECT_EQ(alphaAtPoint(filled, 200, 100), 255);
        EXPECT_EQ(alphaAtPoint(filled, 0.5, 0.5), 0);
    }
}

TEST(WriterDNAViewTest, Pictures) {
    qtTestApplication();
    WriterDNA dna;
    dna.waves = {{0.7, 1.4, 0.3, 3},
                 {0.45, 2.2, 1.9, 5.5},
                 {0.3, 3.1, 4.0, 2.2},
                 {0.8, 0.9, 2.5, 9},
                 {0.55, 1.7, 5.2, 4}};
    dna.hue = 0.3;
    dna.isSymmetric = true;
    for (const qreal scale : {1.0, 2.0}) {
        const int factor = static_cast<int>(scale);
        saveArtifact(panel(dna, true, scale), QStringLiteral("card-dna-x%1").arg(factor));
        saveArtifact(overDark(panel(oneWave(false), false, scale)),
                     QStringLiteral("card-dna-bare-x%1").arg(factor));
        saveArtifact(panel(dna, true, scale, true, 12.5),
                     QStringLiteral("card-dna-animated-x%1").arg(factor));
    }
}

}  // namespace
}  // namespace lexmoor::testing
