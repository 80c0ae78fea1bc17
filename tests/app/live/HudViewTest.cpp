// The heads-up card: its title and detail texts, the controls for each state, what each button
// does to the real engine, and pictures of it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <string>

#include "app/design/DesignTestSupport.h"
#include "app/support/Grab.h"
#include "app/support/ScreenFixture.h"
#include "app/support/ZoneAndLocale.h"
#include "design/BrandButton.h"
#include "design/ColorScheme.h"
#include "fakes/RecordingDatabase.h"
#include "live/HUDView.h"
#include "live/LiveActions.h"
#include "shell/AppState.h"

namespace lexmoor::testing {
namespace {

using app::HUDView;

TrackingSnapshot tracking(SessionState state, std::optional<std::int64_t> words = std::nullopt,
                          double seconds = 0) {
    TrackingSnapshot snapshot = TrackingSnapshot::idle();
    snapshot.state = state;
    snapshot.currentSessionNetWords = words;
    snapshot.currentSessionActiveSeconds = seconds;
    return snapshot;
}

SprintSnapshot sprint(double remaining, std::int64_t words) {
    SprintSnapshot snapshot = SprintSnapshot::idle();
    snapshot.isActive = true;
    snapshot.remainingSeconds = remaining;
    snapshot.netWords = words;
    return snapshot;
}

TEST(HudView, TitleNamesTheSprintOrTheSessionsState) {
    struct Case {
        SessionState state;
        bool sprinting;
        const char* title;
    };
    for (const Case& c :
         {Case{SessionState::focused, false, "Ready"}, Case{SessionState::active, false, "Writing"},
          Case{SessionState::paused, false, "Paused"}, Case{SessionState::idle, false, "Session"},
          Case{SessionState::ended, false, "Session"}, Case{SessionState::paused, true, "Sprint"},
          Case{SessionState::idle, true, "Sprint"}}) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(
            HUDView::title(tracking(c.state), c.sprinting ? sprint(60, 0) : SprintSnapshot::idle())
                .toStdString(),
            c.title);
    }
}

TEST(HudView, DetailJoinsClockOrDurationWordsAndTheProject) {
    ZoneAndLocale locale("America/New_York", "en_US");
    struct Case {
        TrackingSnapshot tracking;
        SprintSnapshot sprint;
        std::optional<QString> project;
        const char* detail;
    };
    for (const Case& c : {
             Case{tracking(SessionState::active, 40), sprint(465, 312), "Novel",
                  "07:45  \u00B7  +312 words  \u00B7  Novel"},
             Case{tracking(SessionState::active, 1'250, 754), SprintSnapshot::idle(), std::nullopt,
                  "+1,250 words  \u00B7  12m"},
             Case{tracking(SessionState::focused, std::nullopt, 30), SprintSnapshot::idle(),
                  std::nullopt, "+0 words  \u00B7  30s"},
             Case{tracking(SessionState::active, 0, 3'900), SprintSnapshot::idle(), "Essay",
                  "+0 words  \u00B7  1h 5m  \u00B7  Essay"},
             Case{tracking(SessionState::paused, -15, 60), SprintSnapshot::idle(), std::nullopt,
                  "-15 words  \u00B7  1m"},
             Case{tracking(SessionState::active, 99), sprint(59.6, -1'500), std::nullopt,
                  "01:00  \u00B7  -1,500 words"},
         }) {
        SCOPED_TRACE(c.detail);
        EXPECT_EQ(HUDView::detail(c.tracking, c.sprint, c.project), QString::fromUtf8(c.detail));
    }
}

struct CardRig {
    CardRig() {
        ground.settle();
        card = std::make_unique<HUDView>(ground.state());
    }
    app::AppState& state() const { return ground.state(); }
    void settle() { ground.settle(); }
    // The card on the desktop's colour, as it floats over other windows.
    QImage onDesktop(app::design::ColorScheme scheme) {
        QImage image(card->size() + QSize(40, 20), QImage::Format_ARGB32_Premultiplied);
        image.fill(app::design::paletteFor(scheme).color(QPalette::Window).darker(115));
        QPainter painter(&image);
        painter.drawImage(20, 10, renderTransparent(*card, card->size()));
        return image;
    }

    ScreenFixture ground;
    std::unique_ptr<HUDView> card;
};

TEST(HudView, ButtonsPauseResumeAndStopTheRealSession) {
    CardRig rig;
    ASSERT_TRUE(rig.state().tracking().snapshot().isSessionOpen());
    EXPECT_EQ(rig.card->firstButton().toolTip(), "Pause");
    EXPECT_FALSE(rig.card->firstButton().isProminent());
    EXPECT_EQ(rig.card->secondButton().toolTip(), "Stop");
    EXPECT_FALSE(rig.card->isProgressShown());

    rig.card->firstButton().click();
    rig.settle();
    EXPECT_EQ(rig.state().tracking().snapshot().state, SessionState::paused);
    EXPECT_EQ(rig.card->titleText(), "Paused");
    EXPECT_EQ(rig.card->firstButton().toolTip(), "Resume");
    EXPECT_TRUE(rig.card->firstButton().isProminent());

    rig.card->firstButton().click();
    rig.settle();
    EXPECT_NE(rig.state().tracking().snapshot().state, SessionState::paused);
    EXPECT_EQ(rig.card->firstButton().toolTip(), "Pause");

    rig.card->secondButton().click();
    rig.settle();
    EXPECT_FALSE(rig.state().tracking().snapshot().isSessionOpen());
}

TEST(HudView, ASprintShowsItsBarWithFinishAndCancelWhichEndIt) {
    CardRig rig;
    app::LiveActions(rig.state()).startSprint(25);
    rig.settle();
    ASSERT_TRUE(rig.state().sprint().snapshot().isActive);
    EXPECT_EQ(rig.card->titleText(), "Sprint");
    EXPECT_TRUE(rig.card->isProgressShown());
    EXPECT_EQ(rig.card->firstButton().toolTip(), "Finish sprint");
    EXPECT_EQ(rig.card->secondButton().toolTip(), "Cancel sprint");
    EXPECT_TRUE(rig.card->detailText().startsWith("25:00  \u00B7  +0 words"))
        << rig.card->detailText().toStdString();

    rig.card->secondButton().click();
    rig.settle();
    EXPECT_FALSE(rig.state().sprint().snapshot().isActive) << "cancelled";
    EXPECT_FALSE(rig.card->isProgressShown());
    EXPECT_EQ(rig.card->firstButton().toolTip(), "Pause");

    app::LiveActions(rig.state()).startSprint(15);
    rig.settle();
    rig.card->firstButton().click();
    rig.settle();
    EXPECT_FALSE(rig.state().sprint().snapshot().isActive) << "finished";
}

TEST(HudView, TheProjectIsReadOnDataChangesNotOnSnapshots) {
    CardRig rig;
    rig.ground.database().mark();
    for (int tick = 0; tick < 5; ++tick) {
        rig.state().tracking().setSnapshot(rig.state().tracking().snapshot());
        rig.state().flame().setState(rig.state().flame().state());
    }
    EXPECT_EQ(rig.ground.database().statementsSinceMark(), 0u);
    const QString before = rig.card->detailText();
    EXPECT_TRUE(before.contains(QString::fromStdString(rig.state().currentProject()->title)))
        << before.toStdString();
}

TEST(HudView, PicturesInASessionPausedAndInASprintOnLightAndDark) {
    for (const auto scheme : {app::design::ColorScheme::light, app::design::ColorScheme::dark}) {
        const QString suffix = scheme == app::design::ColorScheme::light ? QStringLiteral("light")
                                                                         : QStringLiteral("dark");
        ScopedApplicationScheme applied(scheme);
        CardRig rig;
        saveArtifact(rig.onDesktop(scheme), "live-hud-session-" + suffix);
        rig.card->firstButton().click();
        rig.settle();
        saveArtifact(rig.onDesktop(scheme), "live-hud-paused-" + suffix);
        app::LiveActions(rig.state()).resumeSession();
        app::LiveActions(rig.state()).startSprint(25);
        rig.settle();
        rig.ground.advance(300);
        saveArtifact(rig.onDesktop(scheme), "live-hud-sprint-" + suffix);
        rig.card->setComposited(false);
        saveArtifact(rig.onDesktop(scheme), "live-hud-opaque-" + suffix);
    }
}

}  // namespace
}  // namespace lexmoor::testing
