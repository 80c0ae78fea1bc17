#include <gtest/gtest.h>

#include <QLabel>

#include "app/AppStateHarness.h"
#include "design/BrandButton.h"
#include "design/SmallViews.h"
#include "model/EnumTable.h"
#include "screens/settings/PermissionCenterView.h"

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

TEST(PermissionCenter, ExplainsWhatHoldsOnThisDesktop) {
    EXPECT_EQ(PermissionCenterView::explanation(PermissionKind::wordAutomation),
              "Word and Pages do not run on Linux; no document is read.");
    EXPECT_EQ(PermissionCenterView::explanation(PermissionKind::fileAccess),
              "Only used for files or folders you explicitly select.");
}

}  // namespace
}  // namespace lexmoor::testing
