// The heads-up panel's window over fake screens: where it first stands, the saved frame that
// brings a dragged panel back after a restart (and one saved off-screen that does not), one
// window for repeated shows, the shape it takes without a compositor, and the idle cost of both
// floating panels.

#include <gtest/gtest.h>

#include <QEvent>
#include <memory>

#include "app/AppStateHarness.h"
#include "app/support/ManualAnimationDriver.h"
#include "app/support/ScreenFixture.h"
#include "fakes/FakeScreenProvider.h"
#include "live/FlameTicker.h"
#include "live/HUDController.h"
#include "live/WritingIslandController.h"
#include "shell/AppState.h"
#include "store/PreferencesStore.h"

namespace lexmoor::testing {
namespace {

using app::HUDController;
using app::ScreenArea;

// A 1600 × 1000 screen with a 28 px top panel, and a second one to its right.
const ScreenArea kScreen{QRect(0, 0, 1600, 1000), QRect(0, 28, 1600, 972)};
const ScreenArea kRightScreen{QRect(1600, 0, 1280, 1024), QRect(1600, 0, 1280, 1024)};

class NoCompositor final : public app::PanelDesktopHints {
  public:
    bool compositing() const override { return false; }
};

struct HudRig {
    HudRig() {
        ground.settle();
        hud = make();
    }
    std::unique_ptr<HUDController> make(std::shared_ptr<app::PanelDesktopHints> hints =
                                            std::make_shared<app::PanelDesktopHints>()) {
        auto made = std::make_unique<HUDController>(
            screens, std::move(hints), ground.harness().preferences, ground.harness().scheduler);
        made->setState(&ground.state());
        return made;
    }
    QPoint position() const { return hud->panel()->pos(); }
    fakes::ManualScheduler& scheduler() const { return *ground.harness().scheduler; }

    ScreenFixture ground;
    std::shared_ptr<fakes::FakeScreenProvider> screens =
        std::make_shared<fakes::FakeScreenProvider>(kScreen);
    std::unique_ptr<HUDController> hud;
};

const QPoint kCorner(1600 - 320 - 24, 28 + 24);

TEST(HudController, FirstShownTwentyFourInsideTheTopRightOfTheFreeArea) {
    HudRig rig;
    rig.hud->update(true);
    ASSERT_TRUE(rig.hud->isVisible());
    EXPECT_TRUE(rig.hud->panel()->isVisible());
    EXPECT_EQ(rig.hud->panel()->geometry(), QRect(kCorner, QSize(320, 90)));
    const Qt::WindowFlags flags = rig.hud->panel()->windowFlags();
    for (const Qt::WindowType flag : {Qt::Tool, Qt::FramelessWindowHint, Qt::WindowStaysOnTopHint,
                                      Qt::WindowDoesNotAcceptFocus}) {
        EXPECT_TRUE(flags.testFlag(flag)) << flag;
    }
    EXPECT_TRUE(rig.hud->panel()->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_TRUE(rig.hud->panel()->testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_TRUE(rig.hud->panel()->mask().isEmpty()) << "a compositor blends the corners";
}

TEST(HudController, ShowingTwicePlacesOneWindowOnceAndHidingKeepsIt) {
    HudRig rig;
    rig.hud->update(true);
    auto* const panel = rig.hud->panel();
    panel->move(300, 400);
    rig.hud->update(true);
    EXPECT_EQ(rig.hud->panel(), panel);
    EXPECT_EQ(rig.position(), QPoint(300, 400)) << "not placed again";
    int huds = 0;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        huds += window->objectName() == "hud" ? 1 : 0;
    }
    EXPECT_EQ(huds, 1);

    rig.hud->update(false);
    EXPECT_FALSE(panel->isVisible());
    rig.hud->hide();
    EXPECT_FALSE(rig.hud->isVisible());
    EXPECT_EQ(rig.hud->panel(), panel) << "kept while hidden";
}

TEST(HudController, ADraggedPositionComesBackAfterARestart) {
    HudRig rig;
    rig.hud->update(true);
    rig.hud->panel()->move(200, 500);
    rig.hud->panel()->move(210, 510);
    rig.scheduler().advance(0.4);
    EXPECT_NE(rig.ground.harness().preferences->string(HUDController::kFrameKey),
              std::optional<std::string>("210 510 320 90"))
        << "saved only once the moves stop for half a second";
    rig.scheduler().advance(0.1);
    EXPECT_EQ(rig.ground.harness().preferences->string(HUDController::kFrameKey),
              std::optional<std::string>("210 510 320 90"));

    rig.hud.reset();
    auto restarted = rig.make();
    restarted->update(true);
    EXPECT_EQ(restarted->panel()->pos(), QPoint(210, 510));
}

TEST(HudController, AFrameSavedMostlyOffTheScreensOrUnreadableFallsBackToTheCorner) {
    struct Case {
        const char* saved;
        QPoint shown;
    };
    for (const Case& c : {Case{"2000 300 320 90", kCorner},            // a screen since unplugged
                          Case{"1500 -200 320 90", kCorner},           // above every screen
                          Case{"1590 990 320 90", kCorner},            // a corner alone
                          Case{"1400 950 320 90", kCorner},            // a third on screen
                          Case{"1300 940 320 90", QPoint(1300, 940)},  // most of it shows
                          Case{"20 40 320", kCorner}, Case{"a b c d", kCorner},
                          Case{"20 40 0 90", kCorner}, Case{"20 40 320 90 ", kCorner}}) {
        SCOPED_TRACE(c.saved);
        HudRig rig;
        rig.ground.harness().preferences->set(HUDController::kFrameKey, std::string(c.saved));
        rig.hud->update(true);
        EXPECT_EQ(rig.position(), c.shown);
    }
    HudRig rig;
    rig.screens->setScreens({kScreen, kRightScreen});
    rig.ground.harness().preferences->set(HUDController::kFrameKey, std::string("2000 300 320 90"));
    rig.hud->update(true);
    EXPECT_EQ(rig.position(), QPoint(2000, 300)) << "on the second screen";
}

TEST(HudController, WithoutAScreenItStaysAtTheOrigin) {
    HudRig rig;
    rig.screens->setScreens({});
    rig.hud->update(true);
    EXPECT_TRUE(rig.hud->isVisible());
    EXPECT_EQ(rig.position(), QPoint(0, 0));
}

TEST(HudController, WithoutACompositorBothPanelsAreCutToTheirOutlines) {
    HudRig rig;
    auto hints = std::make_shared<NoCompositor>();
    auto hud = rig.make(hints);
    hud->update(true);
    EXPECT_FALSE(hud->panel()->isComposited());
    const QRegion hudMask = hud->panel()->mask();
    EXPECT_FALSE(hudMask.contains(QPoint(1, 13))) << "the rounded corner";
    EXPECT_FALSE(hudMask.contains(QPoint(160, 2))) << "above the card";
    EXPECT_TRUE(hudMask.contains(QPoint(160, 45)));

    app::WritingIslandController island(rig.screens, hints);
    island.setState(&rig.ground.state());
    island.show();
    const QRegion islandMask = island.panel()->mask();
    const int width = island.panel()->width();
    EXPECT_TRUE(islandMask.contains(QPoint(1, 1))) << "square top corners";
    EXPECT_FALSE(islandMask.contains(QPoint(1, 31))) << "rounded bottom corners";
    EXPECT_FALSE(islandMask.contains(QPoint(width - 2, 31)));
    EXPECT_TRUE(islandMask.contains(QPoint(width / 2, 31)));
}

// Counts the paints of one widget.
class PaintCounter final : public QObject {
  public:
    explicit PaintCounter(QWidget& widget) { widget.installEventFilter(this); }
    int paints = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

TEST(FloatingPanels, AnIdleOpenSessionPaintsNeitherPanelAndArmsNoTimer) {
    HudRig rig;
    ManualAnimationDriver driver;
    app::AppState& state = rig.ground.state();
    rig.ground.clock().advance(600);
    state.refresh();
    rig.ground.settle();
    ASSERT_TRUE(state.tracking().snapshot().isSessionOpen());
    ASSERT_FALSE(state.flame().state().isActive) << "no writing for ten minutes";

    app::WritingIslandController island(rig.screens, std::make_shared<app::PanelDesktopHints>());
    island.setState(&state);
    rig.hud->update(true);
    island.show();
    QApplication::processEvents();
    driver.advance(300);
    QApplication::processEvents();
    PaintCounter hudPaints(*rig.hud->panel());
    PaintCounter islandPaints(*island.panel());

    for (int second = 0; second < 60; ++second) {
        rig.scheduler().advance(1);
        driver.advance(1000);
        QApplication::processEvents();
    }
    EXPECT_EQ(hudPaints.paints, 0);
    EXPECT_EQ(islandPaints.paints, 0);
    EXPECT_FALSE(app::FlameTicker::of(state).isArmed());
    EXPECT_EQ(rig.scheduler().pendingCount(), 0u);

    // A new snapshot does repaint both: the counters see paints when there are any.
    state.tracking().setSnapshot(state.tracking().snapshot());
    QApplication::processEvents();
    EXPECT_GT(hudPaints.paints, 0);
    EXPECT_GT(islandPaints.paints, 0);
}

}  // namespace
}  // namespace lexmoor::testing
