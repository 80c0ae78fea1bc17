// The writing island's window over fake screens and virtual animation time: placement at the top
// centre of the free area, the sprint bar's growth, the wings following the texts, hiding and
// screens coming and going, and what a click on it does.

#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QTest>
#include <memory>

#include "app/support/ManualAnimationDriver.h"
#include "app/support/ScreenFixture.h"
#include "fakes/FakeScreenProvider.h"
#include "live/WritingIslandController.h"
#include "shell/AppState.h"

namespace lexmoor::testing {
namespace {

using app::IslandMetrics;
using app::ScreenArea;
using app::WritingIslandController;

// A 1600 × 1000 screen with a 28 px top panel.
const ScreenArea kScreen{QRect(0, 0, 1600, 1000), QRect(0, 28, 1600, 972)};

struct IslandRig {
    IslandRig() {
        ground.settle();
        island.setState(&ground.state());
    }
    QRect frame() const { return island.panel()->geometry(); }
    // Where the island stands for wings of `side` and a band plus `bar`.
    static QRect expected(qreal side, int bar = 0) {
        const int width = static_cast<int>(190 + 2 * side);
        return QRect(800 - width / 2, 28, width, 32 + bar);
    }

    ScreenFixture ground;
    ManualAnimationDriver driver;
    std::shared_ptr<fakes::FakeScreenProvider> screens =
        std::make_shared<fakes::FakeScreenProvider>(kScreen);
    WritingIslandController island{screens, std::make_shared<app::PanelDesktopHints>()};
};

TEST(IslandController, FirstShowIsPlacedAtOnceBelowTheTopPanelWithTheFallbackGap) {
    IslandRig rig;
    rig.island.show();
    ASSERT_TRUE(rig.island.isVisible());
    ASSERT_NE(rig.island.panel(), nullptr);
    EXPECT_TRUE(rig.island.panel()->isVisible());
    EXPECT_EQ(rig.island.model().notchWidth(), 190);
    EXPECT_EQ(rig.island.model().notchHeight(), 32);
    // The wings fit the measured texts; no animation was needed to get there.
    const qreal side = rig.island.model().sideWidth();
    EXPECT_GE(side, 30);
    EXPECT_LE(side, 96);
    EXPECT_EQ(rig.frame(), IslandRig::expected(side));
    const Qt::WindowFlags flags = rig.island.panel()->windowFlags();
    for (const Qt::WindowType flag : {Qt::Tool, Qt::FramelessWindowHint, Qt::WindowStaysOnTopHint,
                                      Qt::WindowDoesNotAcceptFocus}) {
        EXPECT_TRUE(flags.testFlag(flag)) << flag;
    }
    EXPECT_TRUE(rig.island.panel()->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_TRUE(rig.island.panel()->testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_EQ(rig.island.panel()->cursor().shape(), Qt::PointingHandCursor);
}

TEST(IslandController, ASprintGrowsTheIslandByTheBarOverAFifthOfASecondThenBack) {
    IslandRig rig;
    rig.island.show();
    const qreal side = rig.island.model().sideWidth();
    rig.island.setSprintActive(true);
    rig.island.show();
    EXPECT_EQ(rig.frame().height(), 32) << "animated, not jumped";
    rig.driver.advance(100);
    EXPECT_GT(rig.frame().height(), 32);
    EXPECT_LT(rig.frame().height(), 35);
    rig.driver.advance(120);
    EXPECT_EQ(rig.frame(), IslandRig::expected(side, 3));

    rig.island.setSprintActive(false);
    rig.island.show();
    rig.driver.advance(220);
    EXPECT_EQ(rig.frame(), IslandRig::expected(side));
}

TEST(IslandController, WidthChangesWithinHalfAPixelAreIgnoredLargerOnesAnimate) {
    IslandRig rig;
    rig.island.show();
    rig.island.applyMetrics(IslandMetrics{40, 30});
    rig.driver.advance(250);
    EXPECT_EQ(rig.island.model().sideWidth(), 58);
    ASSERT_EQ(rig.frame(), IslandRig::expected(58));

    rig.island.applyMetrics(IslandMetrics{40.4, 30});
    EXPECT_EQ(rig.island.model().sideWidth(), 58);
    rig.island.applyMetrics(IslandMetrics{30, 40.6});
    EXPECT_DOUBLE_EQ(rig.island.model().sideWidth(), 58.6);
    EXPECT_EQ(rig.frame(), IslandRig::expected(58)) << "the change animates";
    rig.driver.advance(250);
    EXPECT_EQ(rig.frame().width(), qRound(190 + 2 * 58.6));
}

TEST(IslandController, HidingForgetsTheFrameSoTheNextShowAppliesItAgain) {
    IslandRig rig;
    rig.island.show();
    const QRect placed = rig.frame();
    rig.island.hide();
    EXPECT_FALSE(rig.island.isVisible());
    EXPECT_FALSE(rig.island.panel()->isVisible());
    EXPECT_EQ(rig.island.lastRequestedFrame(), std::nullopt);
    // Something moved the hidden window; the next show puts it back at once.
    rig.island.panel()->setGeometry(QRect(5, 500, 100, 20));
    auto* const same = rig.island.panel();
    rig.island.show();
    EXPECT_EQ(rig.island.panel(), same) << "the window is kept";
    EXPECT_EQ(rig.frame(), placed);
    rig.island.hide();
    rig.island.hide();
    EXPECT_FALSE(rig.island.isVisible());
}

TEST(IslandController, LosingEveryScreenHidesItAndANewScreenWaitsForShow) {
    IslandRig rig;
    rig.island.show();
    rig.screens->setScreens({});
    EXPECT_FALSE(rig.island.isVisible());
    EXPECT_FALSE(rig.island.panel()->isVisible());

    const ScreenArea wide{QRect(0, 0, 2000, 1200), QRect(0, 0, 2000, 1160)};
    rig.screens->setScreens({wide});
    EXPECT_FALSE(rig.island.isVisible());
    rig.island.show();
    const qreal side = rig.island.model().sideWidth();
    const int width = static_cast<int>(190 + 2 * side);
    EXPECT_EQ(rig.frame(), QRect(1000 - width / 2, 0, width, 32));

    // A change while shown moves it at once.
    rig.screens->setScreens({kScreen});
    EXPECT_EQ(rig.frame(), IslandRig::expected(side));
}

TEST(IslandController, ShowWithoutAScreenShowsNothing) {
    IslandRig rig;
    rig.screens->setScreens({});
    rig.island.show();
    EXPECT_FALSE(rig.island.isVisible());
    EXPECT_EQ(rig.island.panel(), nullptr);
}

TEST(IslandController, ABandClickOpensTheDashboardTheBarStripDoesNot) {
    IslandRig rig;
    int opened = 0;
    rig.island.setOnOpenDashboard([&] { ++opened; });
    rig.island.setSprintActive(true);
    rig.island.show();
    QWidget& panel = *rig.island.panel();
    ASSERT_EQ(panel.height(), 35);
    QTest::mouseClick(&panel, Qt::LeftButton, {}, QPoint(panel.width() / 2, 33));
    EXPECT_EQ(opened, 0) << "the bar's strip below the band";
    for (const QPoint point :
         {QPoint(panel.width() / 2, 16), QPoint(10, 4), QPoint(panel.width() - 10, 30)}) {
        QTest::mouseClick(&panel, Qt::LeftButton, {}, point);
    }
    EXPECT_EQ(opened, 3);
}

}  // namespace
}  // namespace lexmoor::testing
