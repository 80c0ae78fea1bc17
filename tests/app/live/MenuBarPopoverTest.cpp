// The quick-view popover over a real engine and the generated history: what it shows behind the
// account gate, its session and sprint controls, the session-type picker's settings path, the
// footer's window actions, and the reads it makes (only on opening and on new data).

#include <gtest/gtest.h>
#include <chrono>

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QSignalSpy>
#include <condition_variable>
#include <mutex>
#include <stop_token>

#include "app/AppStateHarness.h"
#include "app/support/Grab.h"
#include "app/support/SchemeGrab.h"
#include "app/support/ScreenFixture.h"
#include "charts/HourlyBars.h"
#include "design/BrandButton.h"
#include "live/FlameMark.h"
#include "live/FlameTicker.h"
#include "live/MenuBarPopover.h"
#include "model/EnumTable.h"
#include "services/NotificationService.h"

namespace lexmoor::testing {
namespace {

using app::MenuBarPopover;

// Every text a user sees in `root`: labels and button captions of visible widgets.
QStringList visibleTexts(QWidget& root) {
    QStringList texts;
    for (QLabel* label : root.findChildren<QLabel*>()) {
        if (label->isVisibleTo(&root) && !label->text().isEmpty()) {
            texts << label->text();
        }
    }
    for (QAbstractButton* button : root.findChildren<QAbstractButton*>()) {
        if (button->isVisibleTo(&root)) {
            texts << (button->text().isEmpty() ? button->toolTip() : button->text());
        }
    }
    return texts;
}

QAbstractButton* button(QWidget& root, const QString& textOrTip) {
    for (QAbstractButton* found : root.findChildren<QAbstractButton*>()) {
        if (found->isVisibleTo(&root) &&
            (found->text() == textOrTip || found->toolTip() == textOrTip)) {
            return found;
        }
    }
    ADD_FAILURE() << "no visible button " << textOrTip.toStdString();
    return nullptr;
}

void click(QWidget& root, const QString& textOrTip) {
    if (QAbstractButton* found = button(root, textOrTip)) {
        found->click();
    }
}

bool containsStartingWith(const QStringList& texts, const QString& prefix) {
    return std::any_of(texts.begin(), texts.end(),
                       [&](const QString& text) { return text.startsWith(prefix); });
}

QImage grabPopover(MenuBarPopover& popover, const QString& name) {
    popover.adjustSize();
    const QImage image = grab(popover, popover.size());
    EXPECT_EQ(image.width(), MenuBarPopover::kWidth);
    saveArtifact(image, name);
    return image;
}

// --- Behind the account gate ---

// An account check that stays in flight until the state shuts down.
std::shared_ptr<ScriptedTransport> hangingAccount() {
    return std::make_shared<ScriptedTransport>(
        [](const HTTPRequest&, std::stop_token stop) -> ScriptedTransport::Answer {
            std::mutex mutex;
            std::condition_variable_any never;
            std::unique_lock lock(mutex);
            never.wait(lock, stop, [] { return false; });
            return std::string("stopped");
        });
}

TEST(MenuBarPopoverGate, LoadingShowsTheUpdateRowAndNoFooter) {
    AppStateHarness harness;
    harness.secrets->set("token", AccountService::kTokenKey);
    harness.accountTransport = hangingAccount();
    harness.updateTransport = std::make_shared<ScriptedTransport>(ScriptedTransport::Answer(
        HTTPResponse{200, R"({"version":"2.0","download_url":"https://quorvane.example/2.0"})"}));
    app::AppState& state = harness.make();
    state.start();
    // The update reply comes from a worker thread; the account check never answers.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!state.availableUpdate() && std::chrono::steady_clock::now() < deadline) {
        harness.queue->advance(0);
        harness.main->runAll();
        std::this_thread::yield();
    }
    ASSERT_TRUE(state.availableUpdate());
    ASSERT_FALSE(state.accountLoaded());

    MenuBarPopover popover(state);
    const QStringList texts = visibleTexts(popover);
    EXPECT_TRUE(texts.contains("Update to 2.0")) << texts.join("|").toStdString();
    EXPECT_TRUE(texts.contains("Checking your account…"));
    EXPECT_FALSE(texts.contains("Dashboard"));
    EXPECT_FALSE(texts.contains("Sign in to start tracking"));
    grabPopover(popover, "live-popover-loading");

    // The update button opens the download and the row goes away.
    click(popover, "Update to 2.0");
    EXPECT_FALSE(visibleTexts(popover).contains("Update to 2.0"));
    EXPECT_EQ(harness.urlOpener->opened.size(), 1u);
}

TEST(MenuBarPopoverGate, SignedOutAndAnAccountErrorBothOfferSignInOnly) {
    const struct {
        const char* name;
        bool withToken;
    } cases[] = {{"signed out", false}, {"error", true}};
    for (const auto& item : cases) {
        SCOPED_TRACE(item.name);
        AppStateHarness harness;
        if (item.withToken) {
            harness.secrets->set("token", AccountService::kTokenKey);
            harness.accountTransport = std::make_shared<ScriptedTransport>(
                ScriptedTransport::Answer(std::string("unreachable")));
        }
        app::AppState& state = harness.make();
        state.start();
        harness.settle();
        ASSERT_TRUE(state.accountLoaded());
        ASSERT_FALSE(state.accountState().isSignedIn());

        MenuBarPopover popover(state);
        const QStringList texts = visibleTexts(popover);
        EXPECT_TRUE(texts.contains("Sign in to start tracking"));
        EXPECT_TRUE(texts.contains("Sign in"));
        EXPECT_TRUE(texts.contains("Quit Quorvane"));
        EXPECT_FALSE(texts.contains("Dashboard"));
        EXPECT_FALSE(texts.contains("Start Session"));
        grabPopover(popover, QStringLiteral("live-popover-") +
                                 QString::fromUtf8(item.name).replace(' ', '-'));

        // Sign in opens the window through the open action and raises it.
        popover.show();
        click(popover, "Sign in");
        EXPECT_EQ(harness.dashboard->opens, 1);
        EXPECT_EQ(harness.dashboard->raises, 1);
        EXPECT_FALSE(popover.isVisible());
    }
}

// --- Signed in, over the generated history ---

struct PopoverRig {
    PopoverRig() {
        ground.settle();
        popover = std::make_unique<MenuBarPopover>(ground.state());
    }
    AppStateHarness& harness() const { return ground.harness(); }
    QStringList texts() const { return visibleTexts(*popover); }
    void open() {
        popover->show();
        ground.settle();
    }

    ScreenFixture ground;
    std::unique_ptr<MenuBarPopover> popover;
};

TEST(MenuBarPopover, SignedInShowsTheDayTheControlsAndTheFooter) {
    PopoverRig rig;
    rig.open();
    const QStringList texts = rig.texts();
    for (const char* expected :
         {"Today", "words", "active", "sessions", "Current Project", "Stop", "Sprint", "15m", "25m",
          "45m", "Dashboard", "Settings", "Quit Quorvane"}) {
        EXPECT_TRUE(texts.contains(QString::fromUtf8(expected)))
            << expected << " in " << texts.join("|").toStdString();
    }
    EXPECT_TRUE(containsStartingWith(texts, QString::fromUtf8("Active · ")));
    EXPECT_TRUE(containsStartingWith(texts, " day streak") ||
                std::any_of(texts.begin(), texts.end(),
                            [](const QString& text) { return text.endsWith(" day streak"); }));
    EXPECT_EQ(rig.popover->hourlyBars().values().size(), 24u);
    grabPopover(*rig.popover, "live-popover-signed-in");
    saveLightAndDark(*rig.popover, "live-popover-signed-in", rig.popover->size());
}

TEST(MenuBarPopover, TodayCountsTheRunningSessionAndStopKeepsTheSameFigures) {
    PopoverRig rig;
    rig.open();
    const auto figure = [&](const char* name) {
        QLabel* found = rig.popover->findChild<QLabel*>(QString::fromLatin1(name));
        return found ? found->text() : QString();
    };
    const TrackingSnapshot live = rig.ground.state().tracking().snapshot();
    ASSERT_TRUE(live.isSessionOpen());
    EXPECT_EQ(figure("todaySessions").toLongLong(), live.todaySessions + 1);
    const QString words = figure("todayWords");
    const QString sessions = figure("todaySessions");

    // Once the session ends the stored totals hold it, and the figures stay where they were.
    click(*rig.popover, "Stop");
    rig.ground.settle();
    ASSERT_FALSE(rig.ground.state().tracking().snapshot().isSessionOpen());
    EXPECT_EQ(figure("todayWords"), words);
    EXPECT_EQ(figure("todaySessions"), sessions);
}

TEST(MenuBarPopover, PauseResumeAndStopFollowTheSessionAndStopPostsTheMetGoal) {
    PopoverRig rig;
    app::AppState& state = rig.ground.state();
    // A daily goal that the open session's end completes, and notifications on.
    state.container().goals()->createGoal(GoalPeriod::daily, GoalMetric::sessions, 1, std::nullopt,
                                          rig.ground.local(2025, 1, 1), std::nullopt);
    state.changeSettings([](UserSettings& settings) { settings.notificationsEnabled = true; });
    rig.open();

    // Focused or active, the line reads "Active · " with the time since the start (09:10).
    EXPECT_TRUE(rig.texts().contains(QString::fromUtf8("Active · 20m")))
        << rig.texts().join("|").toStdString();
    EXPECT_TRUE(rig.texts().contains("Pause"));
    EXPECT_TRUE(rig.popover->isStateLineTimerArmed());

    click(*rig.popover, "Pause");
    rig.ground.settle();
    EXPECT_TRUE(rig.texts().contains("Resume"));
    EXPECT_FALSE(rig.texts().contains("Pause"));
    EXPECT_TRUE(button(*rig.popover, "Resume") != nullptr);
    EXPECT_TRUE(
        qobject_cast<app::design::BrandButton*>(button(*rig.popover, "Resume"))->isProminent());
    EXPECT_TRUE(rig.texts().contains(QString::fromUtf8("Paused · 20m")));
    // Paused time counts: the wall-clock line keeps growing, once a second. (Only the clock
    // moves: the engine's own timers would take the writer's activity as a resume.)
    rig.ground.clock().advance(61);
    rig.harness().scheduler->advance(61);
    EXPECT_TRUE(rig.texts().contains(QString::fromUtf8("Paused · 21m")))
        << rig.texts().join("|").toStdString();

    rig.harness().notifications->sent.clear();
    click(*rig.popover, "Stop");
    rig.ground.settle();
    ASSERT_FALSE(rig.harness().notifications->sent.empty());
    EXPECT_EQ(rig.harness().notifications->sent.front().title,
              std::string(NotificationService::kGoalTitle));
    EXPECT_TRUE(rig.texts().contains("Start Session"));
    EXPECT_FALSE(rig.texts().contains("Stop"));
    EXPECT_FALSE(rig.popover->isStateLineTimerArmed()) << "no open session, no clock";

    click(*rig.popover, "Start Session");
    rig.ground.settle();
    EXPECT_TRUE(rig.texts().contains("Pause"));
    EXPECT_TRUE(rig.texts().contains("Stop"));
    EXPECT_TRUE(containsStartingWith(rig.texts(), QString::fromUtf8("Active · ")));
}

TEST(MenuBarPopover, PresetSprintsUseTheStoredProjectAndTypeAndFinishBringsThePresetsBack) {
    PopoverRig rig;
    app::AppState& state = rig.ground.state();
    state.changeSettings(
        [](UserSettings& settings) { settings.defaultSessionType = SessionType::revising; });
    rig.open();
    click(*rig.popover, "25m");
    rig.ground.settle();
    const SprintSnapshot snapshot = state.sprint().snapshot();
    ASSERT_TRUE(snapshot.isActive);
    ASSERT_TRUE(snapshot.sprint);
    EXPECT_EQ(snapshot.sprint->plannedSeconds, 25 * 60);
    EXPECT_EQ(snapshot.sprint->targetWords, std::nullopt);
    EXPECT_EQ(snapshot.sprint->projectID, state.settings().currentProjectID);
    EXPECT_EQ(snapshot.sprint->sessionType, SessionType::revising);
    EXPECT_TRUE(rig.texts().contains("25:00")) << rig.texts().join("|").toStdString();
    EXPECT_TRUE(rig.texts().contains(QString::fromUtf8("· +0 words")));
    EXPECT_TRUE(rig.texts().contains("Finish"));
    EXPECT_FALSE(rig.texts().contains("15m"));

    click(*rig.popover, "Finish");
    rig.ground.settle();
    EXPECT_FALSE(state.sprint().snapshot().isActive);
    EXPECT_TRUE(rig.texts().contains("15m"));

    // Below a minute counts as one minute.
    app::LiveActions(state).startSprint(0);
    rig.ground.settle();
    ASSERT_TRUE(state.sprint().snapshot().sprint);
    EXPECT_EQ(state.sprint().snapshot().sprint->plannedSeconds, 60);
}

// Opened from a tray icon in a bottom panel, it stands on the panel's edge (the free area's
// bottom, the nearest it may come to the icon without covering it) while a sprint opens a
// session and ends it again, whatever its height does meanwhile.
TEST(MenuBarPopover, StaysAgainstItsAnchorWhileItsHeightChanges) {
    PopoverRig rig;
    // The panel takes the screen's last 28 rows; its icon stands inside it.
    const QRect area(0, 0, 1366, 740);
    const QRect icon(1300, 744, 22, 22);
    // Without an open session the sprint's own session grows the popover by its controls.
    click(*rig.popover, "Stop");
    rig.ground.settle();
    ASSERT_FALSE(rig.ground.state().tracking().snapshot().isSessionOpen());
    rig.popover->popUpAt(icon, area);
    rig.ground.settle();
    // The relayout that follows showing.
    QCoreApplication::processEvents();
    ASSERT_TRUE(rig.popover->isVisible());
    const auto placed = [&] {
        const QRect at = rig.popover->geometry();
        EXPECT_EQ(at.bottom(), area.bottom());
        EXPECT_TRUE(area.contains(at));
        EXPECT_FALSE(at.intersects(icon));
    };
    placed();
    const int before = rig.popover->height();

    click(*rig.popover, "25m");
    rig.ground.settle();
    ASSERT_TRUE(rig.ground.state().sprint().snapshot().isActive);
    ASSERT_GT(rig.popover->height(), before);
    placed();
    saveLightAndDark(*rig.popover, "live-popover-sprint", rig.popover->size());

    click(*rig.popover, "Finish");
    rig.ground.settle();
    ASSERT_FALSE(rig.ground.state().sprint().snapshot().isActive);
    EXPECT_EQ(rig.popover->height(), before);
    placed();
}

TEST(MenuBarPopover, PickerChoiceIsStoredAndSurvivesReopening) {
    PopoverRig rig;
    app::AppState& state = rig.ground.state();
    click(*rig.popover, "Stop");
    rig.open();
    QComboBox& picker = rig.popover->sessionTypePicker();
    ASSERT_EQ(picker.count(), 7);
    EXPECT_EQ(picker.itemText(6), "Other");
    const int planning = picker.findText("Planning");
    picker.setCurrentIndex(planning);
    Q_EMIT picker.activated(planning);
    EXPECT_EQ(state.container().settings().defaultSessionType, SessionType::planning);

    rig.popover = std::make_unique<MenuBarPopover>(state);
    rig.open();
    EXPECT_EQ(rig.popover->sessionTypePicker().currentText(), "Planning");

    // A stored type the picker does not offer selects nothing.
    state.changeSettings(
        [](UserSettings& settings) { settings.defaultSessionType = SessionType::unknown; });
    EXPECT_EQ(rig.popover->sessionTypePicker().currentIndex(), -1);
}

TEST(MenuBarPopover, FooterOpensTheWindowAndTheGearAlwaysLandsOnSettings) {
    PopoverRig rig;
    app::AppState& state = rig.ground.state();
    state.setSelectedSection(app::SidebarSection::statistics);
    rig.open();
    click(*rig.popover, "Settings");
    EXPECT_EQ(state.selectedSection(), app::SidebarSection::settings);
    EXPECT_EQ(rig.harness().dashboard->opens, 1);
    EXPECT_EQ(rig.harness().dashboard->raises, 1);
    EXPECT_FALSE(rig.popover->isVisible());
    EXPECT_FALSE(state.wantsDashboard()) << "not through showDashboard()";

    rig.open();
    click(*rig.popover, "Dashboard");
    EXPECT_EQ(rig.harness().dashboard->opens, 2);
    EXPECT_EQ(state.selectedSection(), app::SidebarSection::settings);
}

TEST(MenuBarPopover, ReadsOnlyOnOpeningAndNewDataNeverOnTicksOrSprintSnapshots) {
    PopoverRig rig;
    app::AppState& state = rig.ground.state();
    // The flame animates while the writer is active.
    FlameState active = state.flame().state();
    active.isActive = true;
    active.intensity = 0.8;
    state.flame().setState(active);
    rig.open();
    EXPECT_TRUE(app::FlameTicker::of(state).isArmed());

    rig.ground.database().mark();
    for (int second = 0; second < 60; ++second) {
        rig.harness().scheduler->advance(1);
        state.sprint().setSnapshot(state.sprint().snapshot());
        state.flame().setState(active);
    }
    EXPECT_EQ(rig.ground.database().statementsSinceMark(), 0u);

    rig.popover->hide();
    EXPECT_FALSE(app::FlameTicker::of(state).isArmed()) << "a closed popover ticks nothing";
    EXPECT_FALSE(rig.popover->isStateLineTimerArmed());
    EXPECT_EQ(rig.harness().scheduler->pendingCount(), 0u);

    rig.ground.database().mark();
    rig.open();
    EXPECT_GT(rig.ground.database().statementsSinceMark(), 0u) << "reopening reads again";
    rig.ground.database().mark();
    state.refresh();
    EXPECT_GT(rig.ground.database().statementsSinceMark(), 0u);
}

// --- The settings path ---

TEST(AppStateSettings, EveryChangeRunsTheFollowUpsInOrderEvenForAnEqualValue) {
    ScreenFixture ground;
    app::AppState& state = ground.state();
    AppStateHarness& harness = ground.harness();
    state.changeSettings([](UserSettings& settings) {
        settings.globalHotkey = HotkeyConfiguration{
            .keyCode = 40, .carbonModifiers = 256, .display = "Super+K", .enabled = true};
    });
    std::vector<std::string> order;
    QObject::connect(&state, &app::AppState::permissionStatusesChanged,
                     [&] { order.push_back("permissions"); });
    QObject::connect(&state, &app::AppState::dataVersionChanged, [&] {
        order.push_back("refresh after " + std::to_string(harness.hotkey->registerCalls) +
                        " grabs");
    });
    const int grabs = harness.hotkey->registerCalls;
    const std::int64_t version = state.dataVersion();
    // The same value again.
    const SessionType stored = state.settings().defaultSessionType;
    state.changeSettings(
        [stored](UserSettings& settings) { settings.defaultSessionType = stored; });
    EXPECT_EQ(harness.hotkey->registerCalls, grabs + 1);
    EXPECT_EQ(state.dataVersion(), version + 1);
    EXPECT_EQ(order, (std::vector<std::string>{
                         "permissions", "refresh after " + std::to_string(grabs + 1) + " grabs"}));
}

TEST(AppStateSettings, AFailedSaveRevertsAlertsAndSkipsTheFollowUps) {
    PopoverRig rig;
    app::AppState& state = rig.ground.state();
    click(*rig.popover, "Stop");
    rig.open();
    const SessionType before = state.settings().defaultSessionType;
    state.container().database()->execute(
        "CREATE TRIGGER refuse_settings_insert BEFORE INSERT ON user_settings "
        "BEGIN SELECT RAISE(ABORT, 'settings are read-only'); END;");
    state.container().database()->execute(
        "CREATE TRIGGER refuse_settings_update BEFORE UPDATE ON user_settings "
        "BEGIN SELECT RAISE(ABORT, 'settings are read-only'); END;");
    QSignalSpy permissions(&state, &app::AppState::permissionStatusesChanged);
    QSignalSpy refreshes(&state, &app::AppState::dataVersionChanged);
    const int grabs = rig.harness().hotkey->registerCalls;

    QComboBox& picker = rig.popover->sessionTypePicker();
    const int research = picker.findText("Research");
    picker.setCurrentIndex(research);
    Q_EMIT picker.activated(research);

    EXPECT_EQ(state.settings().defaultSessionType, before);
    EXPECT_EQ(picker.currentText(),
              QString::fromUtf8(displayName(before).data(),
                                static_cast<qsizetype>(displayName(before).size())));
    ASSERT_TRUE(state.alertMessage());
    EXPECT_EQ(permissions.count(), 0);
    EXPECT_EQ(refreshes.count(), 0);
    EXPECT_EQ(rig.harness().hotkey->registerCalls, grabs);
}

}  // namespace
}  // namespace lexmoor::testing
