#include <gtest/gtest.h>

#include <QLabel>
#include <filesystem>

#include "app/AppStateHarness.h"
#include "app/settings/SettingsTestSupport.h"
#include "design/BrandButton.h"
#include "design/GlassSwitch.h"
#include "design/SmallViews.h"
#include "fakes/FakeNotificationAuthorizer.h"
#include "fakes/RecordingProcessLauncher.h"
#include "model/EnumTable.h"
#include "screens/settings/PermissionCenterView.h"
#include "tracking/linux/DesktopSettingsOpener.h"
#include "tracking/linux/XdgAutostartLoginItem.h"
#include "tracking/permissions/PermissionManager.h"
#include "tracking/scripting/ScriptRunner.h"

namespace lexmoor::testing {
namespace {

using app::settings::PermissionCenterView;

TEST(PermissionCenter, EachStateOffersItsButtons) {
    AppStateHarness harness;
    app::AppState& state = harness.make();
    harness.settle();
    auto& provider = *harness.permissions;
    provider.canOpenSettings = true;
    PermissionCenterView center(state);

    struct Case {
        PermissionState state;
        const char* badge;
        bool grant;  // for every kind but file access, which is never granted from here
        bool openSettings;
    };
    const Case cases[] = {
        {PermissionState::granted, "Granted", false, false},
        {PermissionState::denied, "Not Granted", false, true},
        {PermissionState::notDetermined, "Not Requested", true, true},
        {PermissionState::notApplicable, "Not Applicable", false, false},
    };
    for (const Case& entry : cases) {
        for (const auto& kind : EnumTable<PermissionKind>::entries) {
            SCOPED_TRACE(std::string(entry.badge) + " " + std::string(kind.raw));
            provider.set(entry.state, kind.value);
            state.refreshPermissions();
            const auto& row = center.row(kind.value);
            EXPECT_EQ(row.badge->text(), entry.badge);
            EXPECT_EQ(!row.grant->isHidden(),
                      entry.grant && kind.value != PermissionKind::fileAccess);
            EXPECT_EQ(!row.openSettings->isHidden(), entry.openSettings);
        }
    }

    // Where the desktop has no settings page for it, nothing offers to open one.
    provider.canOpenSettings = false;
    provider.set(PermissionState::denied, PermissionKind::notifications);
    state.refreshPermissions();
    EXPECT_TRUE(center.row(PermissionKind::notifications).openSettings->isHidden());
    EXPECT_TRUE(center.row(PermissionKind::notifications).buttons->isHidden());
}

TEST(PermissionCenter, GrantRequestsAndOpenSettingsOpens) {
    AppStateHarness harness;
    app::AppState& state = harness.make();
    harness.settle();
    auto& provider = *harness.permissions;
    provider.canOpenSettings = true;
    PermissionCenterView center(state);

    center.row(PermissionKind::notifications).grant->click();
    EXPECT_EQ(provider.requests, std::vector<PermissionKind>{PermissionKind::notifications});
    EXPECT_EQ(center.row(PermissionKind::notifications).badge->text(), "Granted");
    EXPECT_TRUE(center.row(PermissionKind::notifications).buttons->isHidden());

    center.row(PermissionKind::launchAtLogin).openSettings->click();
    EXPECT_EQ(provider.openedSettings, std::vector<PermissionKind>{PermissionKind::launchAtLogin});
}

// The state over the permission manager this desktop runs: no script runner, the real
// autostart entry in a temporary configuration folder.
struct LinuxPermissions {
    LinuxPermissions() {
        app::AppState::Environment environment = harness.makeEnvironment();
        environment.permissionProvider = manager;
        harness.state = std::make_unique<app::AppState>(std::move(environment));
        harness.state->start();
        harness.settle();
    }

    AppStateHarness harness;
    TemporaryFolder config;
    std::shared_ptr<XdgAutostartLoginItem> loginItem =
        std::make_shared<XdgAutostartLoginItem>(config.path(), "/usr/bin/quorvane");
    std::shared_ptr<PermissionManager> manager = PermissionManager::create({
        .mainExecutor = harness.main,
        .scriptRunner = makeDefaultScriptRunner(),
        .notifications = std::make_shared<fakes::FakeNotificationAuthorizer>(),
        .loginItem = loginItem,
        .settings = std::make_shared<DesktopSettingsOpener>(
            "GNOME", std::make_shared<fakes::RecordingProcessLauncher>()),
    });
};

// Word and Pages cannot run here: their automation is not applicable and nothing offers to
// grant it.
TEST(PermissionCenter, OnLinuxDocumentAutomationIsNotApplicable) {
    LinuxPermissions desktop;
    PermissionCenterView center(*desktop.harness.state);
    const auto& row = center.row(PermissionKind::wordAutomation);
    EXPECT_EQ(row.badge->text(), "Not Applicable");
    EXPECT_TRUE(row.grant->isHidden());
    EXPECT_TRUE(row.openSettings->isHidden());
    EXPECT_TRUE(row.buttons->isHidden());
}

// The Launch at Login switch and the permission center on the same page read one autostart
// entry: the badge follows the switch at once, before anything posted has run.
TEST(PermissionCenter, LaunchAtLoginFollowsTheSwitchAtOnce) {
    LinuxPermissions desktop;
    SettingsPage page(*desktop.harness.state);
    auto& launch = page.child<app::design::GlassToggle>(QStringLiteral("launchAtLogin"));
    const auto& row =
        page.view.findChild<PermissionCenterView*>()->row(PermissionKind::launchAtLogin);
    EXPECT_EQ(row.badge->text(), "Not Applicable");

    launch.glassSwitch().click();
    EXPECT_TRUE(std::filesystem::exists(desktop.loginItem->entryFile()));
    EXPECT_EQ(row.badge->text(), "Granted");
    EXPECT_TRUE(row.buttons->isHidden());

    launch.glassSwitch().click();
    EXPECT_FALSE(std::filesystem::exists(desktop.loginItem->entryFile()));
    EXPECT_EQ(row.badge->text(), "Not Applicable");
    desktop.harness.settle();
    EXPECT_EQ(row.badge->text(), "Not Applicable");
}

TEST(PermissionCenter, ExplainsWhatHoldsOnThisDesktop) {
    EXPECT_EQ(PermissionCenterView::explanation(PermissionKind::wordAutomation),
              "Word and Pages do not run on Linux; no document is read.");
    EXPECT_EQ(PermissionCenterView::explanation(PermissionKind::fileAccess),
              "Only used for files or folders you explicitly select.");
}

}  // namespace
}  // namespace lexmoor::testing
