#include "tracking/permissions/PermissionManager.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

#include "fakes/CapturingLogSink.h"
#include "fakes/FakeApplicationLocatorBackend.h"
#include "fakes/FakeLoginItemService.h"
#include "fakes/FakeNotificationAuthorizer.h"
#include "fakes/MockPermissionManager.h"
#include "fakes/RecordingExecutor.h"
#include "fakes/RecordingProcessLauncher.h"
#include "fakes/ScriptedScriptRunner.h"
#include "support/TemporaryFolder.h"
#include "tracking/linux/DesktopEntry.h"
#include "tracking/linux/DesktopSettingsOpener.h"
#include "tracking/linux/PosixSpawnLauncher.h"
#include "tracking/linux/XdgAutostartLoginItem.h"
#include "tracking/permissions/PermissionRequirement.h"

namespace lexmoor {
namespace {

namespace fs = std::filesystem;
using Answer = NotificationAuthorizing::Answer;
using State = PermissionState;

constexpr const char* kWord = "com.microsoft.Word";
constexpr const char* kPages = "com.apple.iWork.Pages";

class PermissionManagerTest : public ::testing::Test {
  protected:
    std::shared_ptr<PermissionManager> make() {
        auto manager = PermissionManager::create({
            .mainExecutor = executor,
            .scriptRunner = runner,
            .notifications = notifications,
            .loginItem = loginItem,
            .settings = std::make_shared<DesktopSettingsOpener>("ubuntu:GNOME", launcher),
            .hasAnyBookmark = [this] { return hasBookmark; },
        });
        manager->setOnChange([this] { ++changes; });
        return manager;
    }

    fakes::ScopedApplicationLocator locator;
    std::shared_ptr<fakes::RecordingExecutor> executor =
        std::make_shared<fakes::RecordingExecutor>();
    std::shared_ptr<fakes::ScriptedScriptRunner> runner =
        std::make_shared<fakes::ScriptedScriptRunner>();
    std::shared_ptr<fakes::FakeNotificationAuthorizer> notifications =
        std::make_shared<fakes::FakeNotificationAuthorizer>();
    std::shared_ptr<fakes::FakeLoginItemService> loginItem =
        std::make_shared<fakes::FakeLoginItemService>();
    std::shared_ptr<fakes::RecordingProcessLauncher> launcher =
        std::make_shared<fakes::RecordingProcessLauncher>();
    bool hasBookmark = false;
    int changes = 0;
};

TEST_F(PermissionManagerTest, NewManagerStatesInListingOrder) {
    loginItem->current = LoginItemService::Status::unknown;
    const auto manager = make();
    EXPECT_EQ(
        manager->allStatuses(),
        (std::vector<PermissionStatus>{
            {PermissionKind::wordAutomation, State::notDetermined, std::nullopt},
            {PermissionKind::fileAccess, State::notApplicable, "No file or folder selected yet."},
            {PermissionKind::notifications, State::notDetermined, std::nullopt},
            {PermissionKind::launchAtLogin, State::notDetermined, std::nullopt},
        }));
    EXPECT_EQ(notifications->probes, 1);
    EXPECT_EQ(executor->pendingCount(), 0u);

    hasBookmark = true;
    manager->refresh();
    EXPECT_EQ(manager->status(PermissionKind::fileAccess),
              (PermissionStatus{PermissionKind::fileAccess, State::granted, std::nullopt}));
    EXPECT_EQ(executor->pendingCount(), 0u);
}

TEST_F(PermissionManagerTest, AutomationProbes) {
    const std::string wordScript(PermissionManager::wordProbeScript);
    const std::string pagesScript(PermissionManager::pagesProbeScript);
    EXPECT_EQ(wordScript, "tell application \"Microsoft Word\" to get version");
    EXPECT_EQ(pagesScript, "tell application \"Pages\" to get version");
    const struct {
        std::string name;
        bool wordRunning;
        bool pagesRunning;
        ScriptRunResult wordAnswer;
        State state;
        std::optional<std::string> detail;
        std::size_t sent;
    } cases[] = {
        {"neither running", false, false, ScriptRunResult::answered("16"), State::notDetermined,
         std::nullopt, 0},
        {"Word refuses, Pages answers", true, true, ScriptRunResult::failed({.number = -1743}),
         State::denied, "Document word counts unavailable.", 2},
        {"Word fails otherwise", true, false, ScriptRunResult::failed({.number = -600}),
         State::granted, std::nullopt, 1},
        {"Word answers", true, false, ScriptRunResult::answered("16.0"), State::granted,
         std::nullopt, 1},
        {"only Pages", false, true, ScriptRunResult::answered("16"), State::granted, std::nullopt,
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        runner = std::make_shared<fakes::ScriptedScriptRunner>();
        runner->answer(wordScript, c.wordAnswer);
        runner->answer(pagesScript, ScriptRunResult::answered("14.1"));
        locator.backend().setRunning(kWord, c.wordRunning);
        locator.backend().setRunning(kPages, c.pagesRunning);
        changes = 0;
        const auto manager = make();
        manager->request(PermissionKind::wordAutomation);
        EXPECT_EQ(manager->status(PermissionKind::wordAutomation),
                  (PermissionStatus{PermissionKind::wordAutomation, c.state, c.detail}));
        EXPECT_EQ(runner->runs().size(), c.sent);
        EXPECT_EQ(changes, 0);
        executor->runAll();
        EXPECT_EQ(changes, 1);
    }
}

TEST_F(PermissionManagerTest, WithoutAScriptRunnerAutomationIsNotApplicable) {
    runner->available = false;
    locator.backend().setRunning(kWord, true);
    const auto manager = make();
    const PermissionStatus notApplicable{PermissionKind::wordAutomation, State::notApplicable,
                                         "Not available on Linux."};
    EXPECT_EQ(manager->status(PermissionKind::wordAutomation), notApplicable);
    manager->request(PermissionKind::wordAutomation);
    EXPECT_TRUE(runner->runs().empty());
    EXPECT_EQ(manager->status(PermissionKind::wordAutomation), notApplicable);
    EXPECT_EQ(executor->runAll(), 1u);
}

TEST_F(PermissionManagerTest, AMissingDependencyIsRefused) {
    EXPECT_THROW(
        PermissionManager::create({.mainExecutor = executor, .notifications = notifications}),
        LexmoorError);
}

TEST_F(PermissionManagerTest, TwoDenialsOneOnChange) {
    const auto manager = make();
    manager->reportWordAutomationDenied();
    manager->reportWordAutomationDenied();
    EXPECT_EQ(manager->status(PermissionKind::wordAutomation).state, State::denied);
    executor->runAll();
    EXPECT_EQ(changes, 1);
}

TEST_F(PermissionManagerTest, NotificationsFollowTheServersAnswer) {
    const struct {
        Answer answer;
        State state;
    } cases[] = {
        {Answer::answered, State::granted},
        {Answer::noServer, State::denied},
        {Answer::noAnswer, State::notDetermined},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        notifications->answer = c.answer;
        const auto manager = make();
        EXPECT_EQ(manager->status(PermissionKind::notifications).state, c.state);
        notifications->answer = Answer::answered;
        manager->request(PermissionKind::notifications);
        EXPECT_EQ(manager->status(PermissionKind::notifications).state, State::granted);
    }
}

TEST_F(PermissionManagerTest, FileAccessRequestChangesNothing) {
    const auto manager = make();
    const auto before = manager->allStatuses();
    manager->request(PermissionKind::fileAccess);
    EXPECT_EQ(manager->allStatuses(), before);
    EXPECT_EQ(executor->runAll(), 1u);
    EXPECT_EQ(changes, 1);
}

TEST_F(PermissionManagerTest, LaunchAtLoginChanges) {
    loginItem->current = LoginItemService::Status::enabled;
    const auto manager = make();
    manager->setLaunchAtLogin(true);
    EXPECT_EQ(loginItem->registrations, 0);
    EXPECT_EQ(manager->status(PermissionKind::launchAtLogin).state, State::granted);
    EXPECT_EQ(executor->runAll(), 1u);

    manager->setLaunchAtLogin(false);
    EXPECT_EQ(loginItem->unregistrations, 1);
    EXPECT_EQ(manager->status(PermissionKind::launchAtLogin).state, State::notApplicable);

    // A failed change is logged, not thrown, and the state is read back.
    fakes::CapturingLogSink::Scope logs;
    loginItem->failure = LexmoorError::integrationUnavailable("disk full");
    manager->request(PermissionKind::launchAtLogin);
    EXPECT_EQ(loginItem->registrations, 1);
    EXPECT_EQ(manager->status(PermissionKind::launchAtLogin).state, State::notApplicable);
    const auto entries = logs.sink().entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].category, "permissions");
    EXPECT_TRUE(entries[0].message.starts_with("Launch at login change failed: "));
}

TEST_F(PermissionManagerTest, OnChangeHoldsTheManagerWeakly) {
    auto manager = make();
    manager->request(PermissionKind::fileAccess);
    manager.reset();
    EXPECT_EQ(executor->runAll(), 1u);
    EXPECT_EQ(changes, 0);
}

TEST_F(PermissionManagerTest, SettingsPagesOfTheRunningDesktop) {
    const auto manager = make();
    EXPECT_TRUE(manager->canOpenSystemSettings(PermissionKind::notifications));
    EXPECT_FALSE(manager->canOpenSystemSettings(PermissionKind::wordAutomation));
    EXPECT_TRUE(manager->canOpenPrivacySettings());
    manager->openSystemSettings(PermissionKind::notifications);
    manager->openSystemSettings(PermissionKind::wordAutomation);
    manager->openPrivacySettings();
    EXPECT_EQ(launcher->launched,
              (std::vector<std::vector<std::string>>{{"gnome-control-center", "notifications"},
                                                     {"gnome-control-center", "privacy"}}));
}

TEST(DesktopSettingsOpener, CommandsPerDesktop) {
    using Command = std::optional<std::vector<std::string>>;
    const struct {
        std::string desktop;
        std::optional<PermissionKind> kind;
        Command command;
    } cases[] = {
        {"GNOME", PermissionKind::notifications,
         std::vector<std::string>{"gnome-control-center", "notifications"}},
        {"ubuntu:GNOME", std::nullopt, std::vector<std::string>{"gnome-control-center", "privacy"}},
        {"GNOME", PermissionKind::launchAtLogin, std::nullopt},
        {"KDE", PermissionKind::launchAtLogin,
         std::vector<std::string>{"systemsettings", "kcm_autostart"}},
        {"KDE", std::nullopt, std::nullopt},
        {"XFCE", PermissionKind::notifications, std::vector<std::string>{"xfce4-notifyd-config"}},
        {"X-Cinnamon", PermissionKind::notifications, std::nullopt},
        {"", PermissionKind::notifications, std::nullopt},
        {"GNOME", PermissionKind::fileAccess, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desktop);
        EXPECT_EQ(DesktopSettingsOpener::command(c.desktop, c.kind), c.command);
    }
}

TEST(MockPermissionManager, StatesGivenAtConstruction) {
    fakes::MockPermissionManager empty;
    for (const auto& status : empty.allStatuses()) {
        EXPECT_EQ(status.state, State::notDetermined);
        EXPECT_EQ(status.detail, std::nullopt);
    }
    EXPECT_EQ(empty.allStatuses().at(3).kind, PermissionKind::launchAtLogin);
    EXPECT_FALSE(empty.onChange());

    fakes::MockPermissionManager mock({{PermissionKind::notifications, State::denied}});
    int changes = 0;
    mock.setOnChange([&changes] { ++changes; });
    EXPECT_EQ(mock.status(PermissionKind::notifications).state, State::denied);
    mock.request(PermissionKind::notifications);
    EXPECT_EQ(mock.status(PermissionKind::notifications).state, State::granted);
    EXPECT_EQ(changes, 1);
    mock.reportWordAutomationDenied();
    EXPECT_EQ(changes, 1);
}

TEST(PermissionRequirement, CapabilitiesAndTheirPermissions) {
    EXPECT_EQ(PermissionRequirement::wordWordCount.id(), "Word & Pages word counts");
    EXPECT_EQ(PermissionRequirement::wordWordCount.required,
              std::vector<PermissionKind>{PermissionKind::wordAutomation});
    EXPECT_TRUE(PermissionRequirement::automaticActivityTracking.required.empty());
    EXPECT_EQ(std::hash<PermissionRequirement>{}(PermissionRequirement::notifications),
              std::hash<PermissionRequirement>{}(
                  PermissionRequirement(PermissionRequirement::notifications)));
    EXPECT_NE(PermissionRequirement::notifications, PermissionRequirement::launchAtLogin);
}

class XdgAutostartTest : public ::testing::Test {
  protected:
    testing::TemporaryFolder configHome;
    fs::path entryFile() const { return configHome / "autostart/quorvane.desktop"; }
};

TEST_F(XdgAutostartTest, FourStates) {
    XdgAutostartLoginItem item(configHome.path(), "/usr/bin/quorvane");
    const struct {
        std::string name;
        std::optional<std::string> contents;
        LoginItemService::Status status;
    } cases[] = {
        {"absent", std::nullopt, LoginItemService::Status::notRegistered},
        {"enabled", "[Desktop Entry]\nType=Application\nExec=/x\n",
         LoginItemService::Status::enabled},
        {"hidden", "[Desktop Entry]\nType=Application\nHidden=true\n",
         LoginItemService::Status::disabled},
        {"switched off in GNOME", "[Desktop Entry]\nX-GNOME-Autostart-enabled=false\n",
         LoginItemService::Status::disabled},
        {"not an entry", "garbage\n", LoginItemService::Status::unknown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(entryFile());
        if (c.contents) {
            testing::writeFile(entryFile(), *c.contents);
        }
        EXPECT_EQ(item.status(), c.status);
    }
    // A folder where the file should be cannot be read.
    fs::remove(entryFile());
    fs::create_directories(entryFile());
    EXPECT_EQ(item.status(), LoginItemService::Status::unknown);
}

TEST_F(XdgAutostartTest, OnAndOffThroughTheManagerWithAQuotedSpacedPath) {
    const fs::path program = "/home/a b/Apps/100% \"Q\"/quorvane";
    const auto item = std::make_shared<XdgAutostartLoginItem>(configHome.path(), program);
    const auto executor = std::make_shared<fakes::RecordingExecutor>();
    const auto manager = PermissionManager::create({
        .mainExecutor = executor,
        .scriptRunner = makeDefaultScriptRunner(),
        .notifications = std::make_shared<fakes::FakeNotificationAuthorizer>(),
        .loginItem = item,
        .settings = std::make_shared<DesktopSettingsOpener>("", nullptr),
        .hasAnyBookmark = {},
    });
    EXPECT_EQ(manager->status(PermissionKind::launchAtLogin).state, State::notApplicable);

    manager->setLaunchAtLogin(true);
    EXPECT_EQ(manager->status(PermissionKind::launchAtLogin).state, State::granted);
    const auto written = DesktopEntry::parse(testing::readFile(entryFile()));
    ASSERT_TRUE(written);
    EXPECT_EQ(written->value("Type"), "Application");
    // A login start opens no window: the entry asks for the background start, with no link.
    EXPECT_EQ(written->execArguments(),
              (std::vector<std::string>{"/home/a b/Apps/100%% \"Q\"/quorvane", "--autostart"}));
    EXPECT_NE(testing::readFile(entryFile())
                  .find("\nExec=\"/home/a b/Apps/100%% \\\\\"Q\\\\\"/quorvane\" --autostart\n"),
              std::string::npos);
    // Written atomically: no temporary is left beside it.
    EXPECT_EQ(
        std::distance(fs::directory_iterator(entryFile().parent_path()), fs::directory_iterator()),
        1);

    // Switched off by the desktop, then enabled again: the entry is written anew.
    testing::writeFile(entryFile(), "[Desktop Entry]\nType=Application\nHidden=true\n");
    manager->refresh();
    EXPECT_EQ(manager->status(PermissionKind::launchAtLogin).state, State::denied);
    manager->setLaunchAtLogin(false);
    EXPECT_TRUE(fs::exists(entryFile()));
    manager->setLaunchAtLogin(true);
    EXPECT_EQ(manager->status(PermissionKind::launchAtLogin).state, State::granted);

    manager->setLaunchAtLogin(false);
    EXPECT_FALSE(fs::exists(entryFile()));
    EXPECT_EQ(manager->status(PermissionKind::launchAtLogin).state, State::notApplicable);
    EXPECT_EQ(manager->status(PermissionKind::wordAutomation).state, State::notApplicable);
}

TEST_F(XdgAutostartTest, APathWithALineFeedIsRefused) {
    XdgAutostartLoginItem item(configHome.path(), "/home/a\nExec=/bin/evil/quorvane");
    EXPECT_THROW(item.registerItem(), LexmoorError);
    EXPECT_FALSE(fs::exists(entryFile()));
    EXPECT_EQ(item.status(), LoginItemService::Status::notRegistered);
}

}  // namespace
}  // namespace lexmoor

namespace lexmoor {
namespace {

TEST(PosixSpawnLauncher, StartsProgramsFromThePathWithoutAShell) {
    PosixSpawnLauncher launcher;
    EXPECT_TRUE(launcher.launch({"true", "; false"}));
    EXPECT_FALSE(launcher.launch({"quorvane-no-such-program-here"}));
    EXPECT_FALSE(launcher.launch({}));
    // A shell command line is one program name, which does not exist.
    EXPECT_FALSE(launcher.launch({"true; true"}));
}

}  // namespace
}  // namespace lexmoor
