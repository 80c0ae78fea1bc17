#include <gtest/gtest.h>

#include <QObject>
#include <cmath>
#include <condition_variable>
#include <fstream>
#include <iterator>
#include <limits>
#include <mutex>
#include <random>

#include "analytics/SessionRibbonBuilder.h"
#include "app/AppStateHarness.h"
#include "fakes/CapturingLogSink.h"
#include "store/Migrations.h"
#include "store/Migrator.h"
#include "store/SettingsRepository.h"

namespace lexmoor::testing {
namespace {

using app::AppState;

std::string readBytes(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

// Stores settings with an enabled hotkey in a scope's file before the state ever opens it.
void seedHotkeySettings(AppStateHarness& harness, const std::optional<std::string>& key) {
    auto database =
        std::make_shared<SQLiteDatabase>(harness.paths->databaseURL(key).string(), *harness.paths);
    Migrator(*database, Migrations::all()).migrate();
    UserSettings settings;
    settings.globalHotkey =
        HotkeyConfiguration{.keyCode = 0x6b,
                            .carbonModifiers = HotkeyConfiguration::modifierCommand,
                            .display = "Super+K",
                            .enabled = true};
    SettingsRepository(database).save(settings);
}

TEST(AppStateLifecycle, ConstructionStartsNothingAndStartRunsOnce) {
    AppStateHarness harness;
    harness.secrets->set("stored-token", AccountService::kTokenKey);
    seedHotkeySettings(harness, "acct-1");
    std::filesystem::remove_all(harness.paths->dataDirectory() / "Accounts" / "acct-1");
    std::filesystem::remove(harness.paths->dataDirectory() / "Accounts");

    AppState& state = harness.make();
    harness.settle();
    EXPECT_FALSE(harness.engine().snapshot().isRunning);
    EXPECT_EQ(harness.hotkey->registerCalls, 0);
    EXPECT_TRUE(harness.accountTransport->requests().empty());
    EXPECT_TRUE(harness.updateTransport->requests().empty());
    EXPECT_FALSE(std::filesystem::exists(harness.paths->dataDirectory() / "Accounts"));
    EXPECT_FALSE(state.hasActivatedDataScope());

    // The account's file holds settings with an enabled hotkey, so its activation grabs it.
    seedHotkeySettings(harness, "acct-1");
    state.start();
    state.start();
    harness.settle();

    EXPECT_EQ(state.dataAccountKey(), "acct-1");
    EXPECT_TRUE(state.accountLoaded());
    EXPECT_TRUE(harness.engine().snapshot().isRunning);
    EXPECT_EQ(harness.hotkey->registerCalls, 1);
    EXPECT_TRUE(harness.hotkey->isRegistered());
    EXPECT_EQ(harness.requestsTo(*harness.accountTransport, "/v1/me").size(), 1u);
    EXPECT_EQ(harness.requestsTo(*harness.updateTransport, "/v1/app/latest").size(), 1u);
    EXPECT_EQ(harness.ownFrontmost->startCount, 1);
}

TEST(AppStateHotkey, APressTogglesTheSessionAndARefusedGrabIsLoggedOnce) {
    AppStateHarness harness;
    seedHotkeySettings(harness, "acct-1");
    seedHotkeySettings(harness, "acct-2");
    AppState& state = harness.make();
    state.activateDataScope("acct-1");
    harness.settle();
    ASSERT_TRUE(harness.hotkey->isRegistered());

    harness.hotkey->press();
    EXPECT_FALSE(harness.engine().snapshot().isSessionOpen()) << "the press acted inline";
    harness.settle();
    EXPECT_TRUE(harness.engine().snapshot().isSessionOpen());
    harness.hotkey->press();
    harness.settle();
    EXPECT_FALSE(harness.engine().snapshot().isSessionOpen());

    fakes::CapturingLogSink::Scope log;
    harness.hotkey->refuseGrabs = true;
    state.activateDataScope("acct-2");
    state.activateDataScope("acct-1");
    harness.settle();
    EXPECT_EQ(harness.hotkey->registerCalls, 3);
    int refusals = 0;
    for (const auto& entry : log.sink().entries()) {
        refusals += entry.message.find("hotkey") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(refusals, 1);
}

TEST(AppStateScopes, TheLocalScopePersistsAndKeepsItsRowsAfterASignIn) {
    AppStateHarness harness;
    {
        AppState& state = harness.make();
        state.start();
        harness.settle();
        EXPECT_FALSE(state.dataAccountKey().has_value());
        EXPECT_TRUE(std::filesystem::exists(harness.databaseFile(std::nullopt)));
        harness.writeWords(120);
        state.shutdown();
        harness.settle();
    }
    harness.state.reset();

    AppState& again = harness.make();
    again.activateDataScope(std::nullopt);
    harness.settle();
    EXPECT_EQ(again.container().statistics()->lifetimeStatistics().totalSessions, 1);
    EXPECT_EQ(again.container().statistics()->lifetimeStatistics().lifetimeNetWords, 120);

    again.activateDataScope("acct-1");
    harness.settle();
    EXPECT_EQ(again.container().statistics()->lifetimeStatistics().totalSessions, 0);
    EXPECT_EQ(harness.countIn("acct-1", "SELECT COUNT(*) FROM sessions"), 0);
    EXPECT_EQ(harness.countIn(std::nullopt, "SELECT COUNT(*) FROM sessions"), 1);
}

TEST(AppStateScopes, SwitchingWindsDownTheOldScopeAndRecordsTheKey) {
    AppStateHarness harness;
    AppState& state = harness.make();
    state.activateDataScope(std::nullopt);
    harness.settle();
    ASSERT_TRUE(
        state.container().sprints()->start(600, std::nullopt, std::nullopt, SessionType::drafting));
    harness.writeWords(40);
    ASSERT_TRUE(harness.engine().snapshot().isSessionOpen());

    state.activateDataScope("acct-1");
    harness.settle();
    EXPECT_EQ(harness.countIn(std::nullopt,
                              "SELECT COUNT(*) FROM sprints WHERE status = "
                              "'cancelled'"),
              1);
    EXPECT_EQ(harness.countIn(std::nullopt,
                              "SELECT COUNT(*) FROM sessions WHERE ended_at IS "
                              "NULL"),
              0);
    EXPECT_EQ(harness.preferences->string(AppState::kLastScopeKey), "acct-1");

    harness.writeWords(25);
    harness.engine().stopSession();
    harness.settle();
    EXPECT_EQ(harness.countIn("acct-1", "SELECT COUNT(*) FROM sessions"), 1);
    EXPECT_EQ(state.container().database()->filePath(), harness.databaseFile("acct-1").string());

    // The same key again changes nothing.
    const std::int64_t version = state.dataVersion();
    state.activateDataScope("acct-1");
    harness.settle();
    EXPECT_EQ(state.dataVersion(), version);

    state.activateDataScope(std::nullopt);
    harness.settle();
    EXPECT_FALSE(harness.preferences->value(AppState::kLastScopeKey).has_value());

    // The empty account id is an account of its own, never the local scope.
    state.activateDataScope("");
    harness.settle();
    EXPECT_NE(AppPaths::accountFolderName(std::string()), "local");
    EXPECT_TRUE(std::filesystem::exists(harness.databaseFile(std::string())));
    EXPECT_EQ(harness.preferences->string(AppState::kLastScopeKey), "");
}

TEST(AppStateScopes, AnUnreadableFileRunsInMemoryAndIsLeftAsItWas) {
    struct Case {
        std::optional<std::string> key;
        const char* alert;
    };
    const Case cases[] = {
        {"acct-bad", "This account's database could not be opened. "},
        {std::nullopt, "The local database could not be opened. "},
    };
    for (const Case& scope : cases) {
        SCOPED_TRACE(scope.key.value_or("local"));
        AppStateHarness harness;
        const std::filesystem::path file = harness.paths->databaseURL(scope.key);
        std::string bytes(4096, '\0');
        std::mt19937 random(7);
        for (char& byte : bytes) {
            byte = static_cast<char>(random() & 0xff);
        }
        std::ofstream(file, std::ios::binary) << bytes;

        AppState& state = harness.make();
        state.activateDataScope(scope.key);
        harness.settle();
        ASSERT_TRUE(state.bootstrapError().has_value());
        ASSERT_TRUE(state.alertMessage().has_value());
        EXPECT_TRUE(state.alertMessage()->starts_with(
            std::string(scope.alert) + "Running with temporary storage; data will not persist. "));
        EXPECT_FALSE(state.container().database()->filePath().has_value());
        EXPECT_TRUE(harness.engine().snapshot().isRunning);
        harness.writeWords(15);
        EXPECT_EQ(readBytes(file), bytes);

        state.activateDataScope("acct-ok");
        harness.settle();
        EXPECT_FALSE(state.bootstrapError().has_value());
        EXPECT_EQ(readBytes(file), bytes);
    }
}

TEST(AppStateCallbacks, QuickChangesPublishTheLatestSnapshot) {
    AppStateHarness harness;
    AppState& state = harness.make();
    state.activateDataScope(std::nullopt);
    harness.settle();
    harness.engine().startManualSession(std::nullopt, SessionType::drafting, std::nullopt);
    int published = 0;
    QObject::connect(&state.tracking(), &app::TrackingModel::snapshotChanged, [&] { ++published; });
    harness.report(1'000);
    harness.report(1'010);
    harness.report(1'030);
    harness.queue->advance(0);
    EXPECT_EQ(published, 0) << "a callback did its work before its main-thread turn";
    harness.settle();
    EXPECT_EQ(state.tracking().snapshot().currentSessionNetWords,
              harness.engine().snapshot().currentSessionNetWords);
    EXPECT_EQ(state.tracking().snapshot().currentSessionNetWords, 30);
}

TEST(AppStateCallbacks, CallbacksAfterTheStateIsGoneDoNothing) {
    AppStateHarness harness;
    AppState& state = harness.make();
    state.activateDataScope(std::nullopt);
    harness.settle();
    harness.writeWords(10);
    harness.report(1'050);
    harness.queue->advance(3);
    const std::shared_ptr<TrackingEngine> engine = state.container().trackingEngine();
    ASSERT_GT(harness.main->pendingCount(), 0u);
    harness.state.reset();
    harness.main->runAll();
    harness.queue->advance(60);
    harness.main->runAll();
    SUCCEED();
}

TEST(AppStateCallbacks, AReplyBegunBeforeASwitchWritesNothing) {
    AppStateHarness harness;
    AppState& state = harness.make();
    state.activateDataScope(std::nullopt);
    harness.settle();
    for (const bool switchScope : {false, true}) {
        SCOPED_TRACE(switchScope ? "switched" : "same scope");
        std::mutex mutex;
        std::condition_variable released;
        bool go = false;
        bool replied = false;
        state.runRequest<int>(
            [&](std::stop_token) {
                std::unique_lock lock(mutex);
                released.wait(lock, [&] { return go; });
                return 1;
            },
            [&](int) { replied = true; }, AppState::ReplyScope::startingScope);
        if (switchScope) {
            state.activateDataScope("acct-2");
        }
        {
            std::lock_guard lock(mutex);
            go = true;
        }
        released.notify_all();
        harness.settle();
        EXPECT_EQ(replied, !switchScope);
    }
}

struct PanelCase {
    const char* name;
    std::optional<bool> hudEnabled;
    std::optional<bool> islandEnabled;
    bool sessionOpen;
    bool hudEligible;
    bool sprintActive;
    bool hudShown;
    bool islandShown;
};

TEST(AppStateFlame, PanelsFollowTheSettingsSessionsAndSprints) {
    const PanelCase cases[] = {
        {"hud unset, open, eligible", std::nullopt, std::nullopt, true, true, false, false, true},
        {"hud on, open, eligible", true, std::nullopt, true, true, false, true, true},
        {"hud on, open, not eligible", true, std::nullopt, true, false, false, false, true},
        {"hud on, closed, eligible", true, std::nullopt, false, true, false, false, false},
        {"island unset, sprint only", true, std::nullopt, false, false, true, false, true},
        {"island off, session", std::nullopt, false, true, true, false, false, false},
        {"island off, sprint", std::nullopt, false, false, false, true, false, false},
        {"island unset, nothing live", std::nullopt, std::nullopt, false, false, false, false,
         false},
    };
    AppStateHarness harness;
    AppState& state = harness.make();
    state.activateDataScope(std::nullopt);
    harness.settle();
    for (const PanelCase& panel : cases) {
        SCOPED_TRACE(panel.name);
        UserSettings settings = state.settings();
        settings.hudEnabled = panel.hudEnabled;
        settings.writingIslandEnabled = panel.islandEnabled;
        ASSERT_FALSE(state.container().saveSettings(settings).has_value());
        state.refresh();
        TrackingSnapshot tracking = TrackingSnapshot::idle();
        tracking.state = panel.sessionOpen ? SessionState::active : SessionState::idle;
        tracking.hudEligible = panel.hudEligible;
        SprintSnapshot sprint = SprintSnapshot::idle();
        sprint.isActive = panel.sprintActive;
        state.tracking().setSnapshot(tracking);
        state.sprint().setSnapshot(sprint);
        state.updateFlame();
        EXPECT_EQ(harness.hud->visible, panel.hudShown);
        EXPECT_EQ(harness.island->visible, panel.islandShown);
        EXPECT_EQ(harness.island->sprintActive, panel.sprintActive);
    }
}

TEST(AppStateDashboard, ARequestBeforeTheOpenActionIsHonouredOnceItExists) {
    AppStateHarness harness;
    AppState& state = harness.make();
    EXPECT_FALSE(state.showDashboard());
    EXPECT_TRUE(state.wantsDashboard());
    EXPECT_EQ(harness.dashboard->opens, 0);
    EXPECT_FALSE(state.dashboardOpen());

    state.installOpenDashboardAction();
    EXPECT_EQ(harness.dashboard->opens, 1);
    EXPECT_FALSE(state.wantsDashboard());
    EXPECT_TRUE(state.dashboardOpen());
    EXPECT_TRUE(state.showDashboard());
    EXPECT_EQ(harness.dashboard->opens, 2);
}

TEST(AppStateDashboard, ClosingTheRegisteredWindowResetsTheIconFlame) {
    AppStateHarness harness;
    AppState& state = harness.make();
    QObject first;
    QObject second;
    state.registerDashboardWindow(&first);
    EXPECT_TRUE(state.dashboardOpen());
    EXPECT_TRUE(harness.iconFlame->lastDashboardOpen);
    state.registerDashboardWindow(&second);

    state.dashboardDidClose(&first);
    EXPECT_TRUE(state.dashboardOpen()) << "a window no longer registered closed the dashboard";
    EXPECT_EQ(harness.iconFlame->resets, 0);

    state.dashboardDidClose(&second);
    EXPECT_FALSE(state.dashboardOpen());
    EXPECT_EQ(harness.iconFlame->resets, 1);
    state.updateFlame();
    EXPECT_FALSE(harness.iconFlame->lastDashboardOpen);
}

struct GoalCase {
    const char* name;
    std::vector<std::pair<std::string, double>> goals;  // metric, target, oldest first
    std::optional<std::int64_t> cached;
};

TEST(AppStateIdentity, TheDailyWordGoalIsTheFirstAndAWholeNumber) {
    const double infinity = std::numeric_limits<double>::infinity();
    const GoalCase cases[] = {
        {"two daily word goals", {{"words", 700}, {"words", 300}}, 700},
        {"half rounds away from zero", {{"words", 499.5}}, 500},
        {"minutes goals do not count", {{"activeMinutes", 45}, {"words", 250}}, 250},
        {"an infinite target is no goal", {{"words", infinity}}, std::nullopt},
        {"no goal", {}, std::nullopt},
    };
    AppStateHarness harness;
    AppState& state = harness.make();
    state.activateDataScope(std::nullopt);
    harness.settle();
    Database& database = *state.container().database();
    for (const GoalCase& goal : cases) {
        SCOPED_TRACE(goal.name);
        database.execute("DELETE FROM goals");
        int index = 0;
        for (const auto& [metric, target] : goal.goals) {
            // Raw SQL, as a damaged or foreign file would hold it.
            database.execute(
                "INSERT INTO goals (id, period, metric, target, start_date, created_at) "
                "VALUES (?, 'daily', ?, ?, ?, ?)",
                {SQLValue::text("goal-" + std::to_string(index)), SQLValue::text(metric),
                 SQLValue::real(target), SQLValue::real(AppStateHarness::kStart - 86'400),
                 SQLValue::real(AppStateHarness::kStart - 86'400 + index)});
            ++index;
        }
        state.refresh();
        EXPECT_EQ(state.cachedDailyGoalWords(), goal.cached);
    }
}

TEST(AppStateIdentity, NoHistoryGivesZeroBeadsAndEachScopeItsOwnSeed) {
    AppStateHarness harness;
    AppState& state = harness.make();
    state.activateDataScope(std::nullopt);
    harness.settle();
    ASSERT_TRUE(state.writerSigil().has_value());
    ASSERT_EQ(state.writerSigil()->recentDays.size(), 60u);
    for (const WritingSigil::Bead& bead : state.writerSigil()->recentDays) {
        EXPECT_EQ(bead.words, 0);
    }
    const CalendarContext calendar = state.container().statistics()->calendar();
    EXPECT_EQ(state.writerSigil()->recentDays.back().date,
              calendar.startOfDay(harness.clock->now()));
    EXPECT_EQ(state.cachedStreak(), 0);
    ASSERT_TRUE(state.writerDNA().has_value());
    const std::uint64_t localSeed = state.writerDNA()->seed;
    EXPECT_EQ(localSeed, SessionRibbonBuilder::seed(AppState::localIdentityKey));

    state.activateDataScope("acct-1");
    harness.settle();
    ASSERT_TRUE(state.writerDNA().has_value());
    EXPECT_NE(state.writerDNA()->seed, localSeed);
}

TEST(AppStateLifecycle, ShutdownEndsTheSessionThenStopsAndJoinsCallsInFlight) {
    AppStateHarness harness;
    std::atomic<bool> requestEnded{false};
    harness.accountTransport = std::make_shared<testing::ScriptedTransport>(
        [&](const HTTPRequest& request, std::stop_token stop) -> ScriptedTransport::Answer {
            if (!request.url.ends_with("/v1/me/profile")) {
                return AppStateHarness::meReply("acct-1");
            }
            // Held open until the call is stopped.
            std::mutex mutex;
            std::condition_variable_any stopped;
            std::unique_lock lock(mutex);
            stopped.wait(lock, stop, [] { return false; });
            return std::string("stopped");
        });
    AppState& state = harness.make();
    state.activateDataScope(std::nullopt);
    harness.settle();
    harness.writeWords(80);
    ASSERT_TRUE(harness.engine().snapshot().isSessionOpen());
    harness.hud->visible = true;

    state.runRequest<bool>(
        [&state, &requestEnded](std::stop_token stop) {
            try {
                state.accountService().myCommunityProfile(stop);
            } catch (const std::exception&) {
            }
            requestEnded = true;
            return true;
        },
        [](bool) { ADD_FAILURE() << "a stopped call replied after shutdown"; },
        AppState::ReplyScope::anyScope);
    ASSERT_EQ(state.requestsInFlightForTesting(), 1u);

    state.shutdown();
    EXPECT_TRUE(requestEnded) << "shutdown returned before the call's thread ended";
    EXPECT_EQ(state.requestsInFlightForTesting(), 0u);
    EXPECT_FALSE(harness.engine().snapshot().isRunning);
    EXPECT_EQ(harness.hud->hides, 1);
    // Ended through the engine: a stop alone would leave it open, for recovery at the next start.
    EXPECT_EQ(harness.countIn(std::nullopt,
                              "SELECT COUNT(*) FROM sessions WHERE ended_at IS "
                              "NOT NULL"),
              1);

    state.shutdown();
    harness.main->runAll();
    EXPECT_EQ(harness.hud->hides, 1);
}

TEST(AppStateDatabases, EveryScopeDatabaseGoesThroughTheWrapper) {
    AppStateHarness harness;
    AppState& state = harness.make();
    ASSERT_EQ(harness.databases.size(), 1u);
    state.activateDataScope(std::nullopt);
    harness.settle();
    ASSERT_EQ(harness.databases.size(), 2u);
    EXPECT_EQ(state.container().database(), harness.databases.back());
    // Activation reads through it, so a screen's reload can be counted the same way.
    EXPECT_FALSE(harness.databases.back()->statements().empty());
}

}  // namespace
}  // namespace lexmoor::testing
