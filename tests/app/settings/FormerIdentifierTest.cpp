// An editor an earlier version recorded under its window's class (or first seen without a
// desktop entry) is the same editor as the installed entry that lists that class among its
// former ids. Refresh and the onboarding must take the record for it, as the picker and the
// engine do: a second, unselected row would come first in the engine's exact-id match (before
// its former-id match, tested with the resolver) and stop tracking the editor the writer chose.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/AppStateHarness.h"
#include "app/screens/ScreenTestSupport.h"
#include "app/support/ScreenFixture.h"
#include "model/Uuid.h"
#include "screens/settings/ApplicationsModel.h"
#include "screens/settings/OnboardingView.h"
#include "store/WritingApplicationRepository.h"

namespace lexmoor::testing {
namespace {

constexpr const char* kEntryID = "org.gnome.gedit";

struct FormerCase {
    const char* name;
    // The id the writer's chosen row is stored under.
    const char* storedID;
    // Whether that row is the installed editor.
    bool sameEditor;
};

const FormerCase kCases[] = {
    {"under the entry's own id", kEntryID, true},
    {"under the window's class, in the window's case", "Gedit", true},
    {"under the window's class as the program names it", "gedit", true},
    {"under another application's id", "org.example.Notes", false},
};

// The fixture's store with the writer's chosen row, and gedit installed with the class its
// windows had before as a former id.
WritingApplication recordChosen(ScreenFixture& ground, const FormerCase& row) {
    ground.harness().locator.backend().install(
        kEntryID, {.location = "/usr/share/applications/org.gnome.gedit.desktop",
                   .displayName = "gedit",
                   .formerBundleIdentifiers = {"gedit"}});
    const Date now = ground.clock().now();
    const WritingApplication chosen{
        .id = makeUUIDString(),
        .bundleIdentifier = row.storedID,
        .displayName = row.sameEditor ? "Gedit" : "Notes",
        .adapterType = AdapterType::generic,
        .enabled = true,
        .automaticTrackingEnabled = true,
        .createdAt = now,
        .updatedAt = now,
    };
    ground.container().applicationRepository().insert(chosen);
    ground.state().changeSettings(
        [&](UserSettings& settings) { settings.selectedApplicationIDs = {chosen.id}; });
    return chosen;
}

std::size_t rowsFor(ScreenFixture& ground, const std::vector<std::string>& identifiers) {
    const std::vector<WritingApplication> all = ground.container().applicationRepository().all();
    return static_cast<std::size_t>(std::count_if(all.begin(), all.end(), [&](const auto& row) {
        return std::find(identifiers.begin(), identifiers.end(), row.bundleIdentifier) !=
               identifiers.end();
    }));
}

TEST(FormerIdentifier, RefreshMakesNoSecondRowForTheChosenEditor) {
    for (const FormerCase& row : kCases) {
        SCOPED_TRACE(row.name);
        ScreenFixture ground;
        const WritingApplication chosen = recordChosen(ground, row);

        app::settings::seedApplications(ground.state());
        nextTurns();

        // The chosen row, and a row for gedit only where the chosen one is another application.
        EXPECT_EQ(rowsFor(ground, {kEntryID, row.storedID}), row.sameEditor ? 1u : 2u);
        EXPECT_EQ(ground.state().settings().selectedApplicationIDs,
                  std::vector<std::string>{chosen.id});
    }
}

TEST(FormerIdentifier, TheOnboardingListsTheEditorOnceAsItsRecord) {
    for (const FormerCase& row : kCases) {
        SCOPED_TRACE(row.name);
        ScreenFixture ground;
        const WritingApplication chosen = recordChosen(ground, row);
        app::settings::OnboardingView view(ground.state());
        view.model().setShown(true);
        nextTurns();

        std::vector<std::string> listed;
        for (const auto& entry : view.model().data().applications) {
            if (entry.displayName != "Microsoft Word") {
                listed.push_back(entry.isRecorded() ? entry.id : entry.bundleIdentifier);
            }
        }
        // The recorded row stands for gedit; only another application leaves gedit offered.
        const std::vector<std::string> expected =
            row.sameEditor ? std::vector<std::string>{chosen.id}
                           : std::vector<std::string>{kEntryID, chosen.id};
        EXPECT_EQ(listed, expected);
    }
}

}  // namespace
}  // namespace lexmoor::testing
