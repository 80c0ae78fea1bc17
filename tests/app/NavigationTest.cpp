#include <gtest/gtest.h>

#include "app/AppStateHarness.h"
#include "community/Post.h"
#include "shell/Hub.h"
#include "shell/SidebarSection.h"
#include "store/Migrations.h"
#include "store/Migrator.h"
#include "store/SettingsRepository.h"

namespace lexmoor::testing {
namespace {

using app::AppState;
using app::Hub;
using app::SidebarSection;

TEST(AppStateNavigation, SectionsAndHubsComeFromTheirRawValuesInOrder) {
    const std::vector<std::pair<std::string_view, std::string_view>> sections{
        {"dashboard", "Dashboard"}, {"statistics", "Statistics"}, {"calendar", "Calendar"},
        {"sessions", "Sessions"},   {"sprints", "Sprints"},       {"projects", "Projects"},
        {"goals", "Goals"},         {"reports", "Reports"},       {"achievements", "Achievements"},
        {"profile", "Profile"},     {"community", "Community"},   {"discover", "Discover"},
        {"account", "Account"},     {"settings", "Settings"},     {"privacy", "Privacy"},
    };
    const auto allSections = allCases<SidebarSection>();
    ASSERT_EQ(allSections.size(), sections.size());
    for (std::size_t index = 0; index < sections.size(); ++index) {
        SCOPED_TRACE(sections[index].first);
        EXPECT_EQ(app::id(allSections[index]), sections[index].first);
        EXPECT_EQ(app::title(allSections[index]), sections[index].second);
        EXPECT_EQ(enumFromRaw<SidebarSection>(sections[index].first), allSections[index]);
    }
    EXPECT_FALSE(enumFromRaw<SidebarSection>("Dashboard").has_value());

    const std::vector<std::string_view> hubs{"daily",     "statistics", "writing",
                                             "work",      "review",     "profile",
                                             "community", "discover",   "account"};
    const auto allHubs = allCases<Hub>();
    ASSERT_EQ(allHubs.size(), hubs.size());
    for (std::size_t index = 0; index < hubs.size(); ++index) {
        EXPECT_EQ(app::id(allHubs[index]), hubs[index]);
        EXPECT_EQ(enumFromRaw<Hub>(hubs[index]), allHubs[index]);
    }
    EXPECT_FALSE(enumFromRaw<Hub>("").has_value());
}

struct LinkCase {
    const char* link;
    std::optional<std::string> opens;
};

TEST(AppStateNavigation, DeepLinksOpenTheFirstDecodedPathPiece) {
    const LinkCase cases[] = {
        {"quorvane://u/ann", "ann"},
        {"QUORVANE://User/ann", "ann"},
        {"quorvane://u/Ann", "Ann"},
        {"quorvane://u/ann/posts?x=1#top", "ann"},
        {"quorvane://user//ann", "ann"},
        {"quorvane://u/a%2Fb", "a/b"},
        {"quorvane://u/%C3%A9lodie", "\xC3\xA9lodie"},
        {"quorvane://u/", std::nullopt},
        {"quorvane://u", std::nullopt},
        {"quorvane://profile/ann", std::nullopt},
        {"otherscheme://u/ann", std::nullopt},
        {"/u/ann", std::nullopt},
    };
    for (const LinkCase& link : cases) {
        SCOPED_TRACE(link.link);
        AppStateHarness harness;
        AppState& state = harness.make();
        state.installOpenDashboardAction();
        const int opens = harness.dashboard->opens;
        state.handleDeepLink(QUrl(QString::fromUtf8(link.link)));
        EXPECT_EQ(state.viewedAuthorUsername(), link.opens);
        EXPECT_EQ(harness.dashboard->opens, opens + (link.opens ? 1 : 0));
    }

    // The decoded name stays one path segment on its way to the service.
    AppStateHarness harness;
    AppState& state = harness.make();
    state.handleDeepLink(QUrl("quorvane://u/a%2Fb"));
    ASSERT_EQ(state.viewedAuthorUsername(), "a/b");
    try {
        state.accountService().userPosts(*state.viewedAuthorUsername());
    } catch (const std::exception&) {
        // The scripted reply is no list of posts; only the address matters here.
    }
    EXPECT_EQ(harness.requestsTo(*harness.accountTransport, "/v1/users/a%2Fb/posts").size(), 1u);

    // No name, or an empty one, changes nothing and opens nothing.
    const int opens = harness.dashboard->opens;
    state.openProfile(std::string());
    state.openProfile(std::nullopt);
    EXPECT_EQ(state.viewedAuthorUsername(), "a/b");
    EXPECT_EQ(harness.dashboard->opens, opens);
}

// Settings stored in a scope's file before the state opens it.
void seedSettings(AppStateHarness& harness, const std::optional<std::string>& key,
                  const UserSettings& settings) {
    auto database =
        std::make_shared<SQLiteDatabase>(harness.paths->databaseURL(key).string(), *harness.paths);
    Migrator(*database, Migrations::all()).migrate();
    SettingsRepository(database).save(settings);
}

TEST(AppStateNavigation, TheHotkeyStartsTheDefaultSessionAndStopsWithGoalsEvaluated) {
    AppStateHarness harness;
    UserSettings settings;
    settings.globalHotkey =
        HotkeyConfiguration{.keyCode = 0x6b,
                            .carbonModifiers = HotkeyConfiguration::modifierCommand,
                            .display = "Super+K",
                            .enabled = true};
    settings.notificationsEnabled = true;
    settings.defaultSessionType = SessionType::research;
    seedSettings(harness, std::nullopt, settings);
    auto sender = std::make_shared<fakes::RecordingNotificationSender>();
    auto environment = harness.makeEnvironment();
    environment.container.notificationSender = sender;
    harness.state = std::make_unique<AppState>(std::move(environment));
    AppState& state = *harness.state;
    state.activateDataScope(std::nullopt);
    harness.settle();
    state.container().database()->execute(
        "INSERT INTO goals (id, period, metric, target, start_date, created_at) "
        "VALUES ('small', 'daily', 'words', 20, ?, ?)",
        {SQLValue::real(AppStateHarness::kStart - 86'400),
         SQLValue::real(AppStateHarness::kStart - 86'400)});

    harness.hotkey->press();
    harness.settle();
    ASSERT_TRUE(harness.engine().snapshot().isSessionOpen());
    EXPECT_EQ(harness.engine().snapshot().currentSessionType, SessionType::research);
    harness.writeWords(40);

    harness.hotkey->press();
    harness.settle();
    EXPECT_FALSE(harness.engine().snapshot().isSessionOpen());
    ASSERT_FALSE(sender->sent.empty());
    EXPECT_EQ(sender->sent.back().title, "Goal reached");
}

TEST(AppStateNavigation, TheCurrentProjectGoesToEngineAndSettingsAndAFailedSaveIsShown) {
    AppStateHarness harness;
    AppState& state = harness.make();
    state.activateDataScope(std::nullopt);
    harness.settle();
    const Project first = state.container().projects()->createProject(
        "First", ProjectType::novel, std::nullopt, std::nullopt, 0, std::nullopt, false);
    const Project second = state.container().projects()->createProject(
        "Second", ProjectType::novel, std::nullopt, std::nullopt, 0, std::nullopt, false);

    state.setCurrentProject(first.id);
    harness.settle();
    EXPECT_EQ(harness.engine().snapshot().currentProjectID, first.id);
    EXPECT_EQ(state.settings().currentProjectID, first.id);
    EXPECT_EQ(state.currentProject()->id, first.id);

    // The engine's own current project comes first.
    harness.engine().setCurrentProject(second.id);
    harness.settle();
    EXPECT_EQ(state.currentProject()->id, second.id);

    state.setCurrentProject(std::nullopt);
    harness.settle();
    EXPECT_FALSE(harness.engine().snapshot().currentProjectID.has_value());
    EXPECT_FALSE(state.settings().currentProjectID.has_value());
    EXPECT_FALSE(SettingsRepository(state.container().database()).load().currentProjectID);
    EXPECT_FALSE(state.currentProject().has_value());
    EXPECT_FALSE(state.alertMessage().has_value());

    state.container().database()->execute(
        "CREATE TRIGGER refuse_settings BEFORE UPDATE ON user_settings "
        "BEGIN SELECT RAISE(ABORT, 'settings are read-only'); END");
    state.setCurrentProject(first.id);
    harness.settle();
    ASSERT_TRUE(state.alertMessage().has_value());
    EXPECT_NE(state.alertMessage()->find("settings are read-only"), std::string::npos);
    EXPECT_FALSE(state.settings().currentProjectID.has_value())
        << "the unsaved value was published";
}

TEST(AppStateNavigation, CompletingOnboardingStoresItEvenWhenNotificationsAreRefused) {
    AppStateHarness harness;
    harness.permissions->states[PermissionKind::notifications] = PermissionState::denied;
    harness.secrets->set("stored-token", AccountService::kTokenKey);
    AppState& state = harness.make();
    state.start();
    harness.settle();
    ASSERT_TRUE(state.isOnboardingPresented());
    UserSettings settings = state.settings();
    settings.notificationsEnabled = true;
    ASSERT_FALSE(state.container().saveSettings(settings).has_value());

    state.completeOnboarding();
    harness.settle();
    EXPECT_FALSE(state.isOnboardingPresented());
    EXPECT_TRUE(state.settings().onboardingCompleted);
    EXPECT_TRUE(SettingsRepository(state.container().database()).load().onboardingCompleted);
    EXPECT_EQ(harness.permissions->status(PermissionKind::notifications).state,
              PermissionState::denied);
}

}  // namespace
}  // namespace lexmoor::testing
