// An editor an earlier version recorded under its window's class (or first seen without a
// desktop entry) is the same editor as the installed entry that lists that class among its
// former ids. Refresh and the onboarding must take the record for it, as the picker and the
// engine do: a second, unselected row would come first in the engine's exact-id match (before
// its former-id match, tested with the resolver) and stop tracking the editor the writer chose.
// Of two such rows that differ only in case, the picker must take up the one the engine meets,
// and the onboarding must list that one only.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QTest>
#include <algorithm>
#include <array>
#include <fstream>
#include <string>
#include <vector>

#include "app/AppStateHarness.h"
#include "app/screens/ScreenTestSupport.h"
#include "app/settings/SettingsTestSupport.h"
#include "app/support/SchemeGrab.h"
#include "app/support/ScreenFixture.h"
#include "model/Uuid.h"
#include "screens/settings/ApplicationsModel.h"
#include "screens/settings/OnboardingView.h"
#include "screens/writing/SessionListModel.h"
#include "screens/writing/SessionsView.h"
#include "store/SessionRepository.h"
#include "store/WritingApplicationRepository.h"
#include "support/TemporaryFolder.h"
#include "tracking/TrackingEngine.h"
#include "tracking/linux/LinuxApplicationIdentityResolver.h"
#include "tracking/linux/LinuxApplicationLocatorBackend.h"

namespace lexmoor::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kEntryID = "org.gnome.gedit";

struct FormerCase {
    const char* name;
    // The id the writer's chosen row is stored under.
    const char* storedID;
    // Whether that row is the installed editor.
    bool sameEditor;
};

const FormerCase kFormerCases[] = {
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
    for (const FormerCase& row : kFormerCases) {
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
    for (const FormerCase& row : kFormerCases) {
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

// An editor installed from its desktop entry in a data folder of the test's own, as the menu's
// real listing and the real window resolver read it.
struct InstalledEditor {
    // `keys`: the entry's keys after its Type; `windowHints`: its window as X11 gives it.
    InstalledEditor(std::string desktopID, const std::string& keys, WindowIdentityHints windowHints)
        : id(std::move(desktopID)), hints(std::move(windowHints)) {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << "[Desktop Entry]\nType=Application\n" << keys;
    }

    LinuxApplicationEnvironment environment() const {
        return {.dataDirectories = {root / "usr/share"},
                .procRoot = root / "proc",
                .hostName = "writer-desk",
                .messagesLocale = "C"};
    }
    std::shared_ptr<DesktopApplicationIndex> index() const {
        return std::make_shared<DesktopApplicationIndex>(environment().dataDirectories, "C");
    }

    // The menu's entry for the editor, with the ids an earlier version gave its windows.
    ListedApplication listed() const {
        for (ListedApplication& application :
             LinuxApplicationLocatorBackend(environment(), index()).listedApplications()) {
            if (application.bundleIdentifier == id) {
                return application;
            }
        }
        ADD_FAILURE() << id << " is not listed";
        return {};
    }

    // The fixture's locator lists the editor as the real listing does.
    void installIn(ScreenFixture& ground) const {
        const ListedApplication entry = listed();
        ground.harness().locator.backend().install(
            id, {.location = file,
                 .displayName = entry.displayName,
                 .formerBundleIdentifiers = entry.formerBundleIdentifiers});
    }

    // The editor's window in front, as the monitor reports it: its application id and its
    // class.
    FrontmostApplicationInfo window() const {
        const LinuxApplicationIdentityResolver resolver(environment(), index());
        const auto identity = resolver.resolve(hints);
        if (!identity) {
            ADD_FAILURE() << id << "'s window is not resolved";
            return {};
        }
        return {.bundleIdentifier = identity->bundleIdentifier,
                .localizedName = identity->localizedName,
                .processIdentifier = 4343,
                .formerBundleIdentifier = identity->formerBundleIdentifier};
    }

    std::string id;
    WindowIdentityHints hints;
    TemporaryFolder root;
    fs::path file = root / "usr/share/applications" / (id + ".desktop");
};

struct InstalledGedit : InstalledEditor {
    InstalledGedit()
        : InstalledEditor(
              kEntryID, "Name=gedit\nExec=gedit %U\nDBusActivatable=true\n",
              {.classInstance = "gedit", .className = "Gedit", .applicationId = kEntryID}) {}
};

// One of two rows earlier versions stored for gedit, under ids that differ only in case.
struct TwinRow {
    const char* bundleIdentifier;
    bool enabled;
    bool selected;
};

struct TwinCase {
    const char* name;
    // In the store's order.
    TwinRow first;
    TwinRow second;
    // Microsoft Word selected too: an unselected row is then not tracked.
    bool wordSelected;
};

const TwinCase kTwinCases[] = {
    {"both on, neither selected; gedit first",
     {"gedit", true, false},
     {"Gedit", true, false},
     true},
    {"both on, neither selected; Gedit first",
     {"Gedit", true, false},
     {"gedit", true, false},
     true},
    {"Gedit switched off, none selected; gedit first",
     {"gedit", true, false},
     {"Gedit", false, false},
     false},
    {"Gedit switched off, none selected; Gedit first",
     {"Gedit", false, false},
     {"gedit", true, false},
     false},
    {"gedit switched off and selected; gedit first",
     {"gedit", false, true},
     {"Gedit", true, false},
     true},
    {"Gedit selected; gedit first", {"gedit", true, false}, {"Gedit", true, true}, true},
    {"both switched off and selected; Gedit first",
     {"Gedit", false, true},
     {"gedit", false, true},
     false},
};

// Choosing gedit, in the list or through "Other…" with its desktop entry, takes up one of two
// rows that differ only in case, whichever is switched on or selected: then gedit's window is
// tracked under that row, which is the first in the store's order.
TEST(FormerIdentifier, TheRowThePickerTakesUpIsTheOneTheEngineTracks) {
    const InstalledGedit gedit;
    const ListedApplication listed = gedit.listed();
    const FrontmostApplicationInfo window = gedit.window();
    // The listing knows the program's name, the window its class.
    ASSERT_EQ(listed.formerBundleIdentifiers, std::vector<std::string>{"gedit"});
    ASSERT_EQ(window.bundleIdentifier, kEntryID);
    ASSERT_EQ(window.formerBundleIdentifier, "Gedit");
    for (const bool throughFile : {false, true}) {
        for (const TwinCase& c : kTwinCases) {
            SCOPED_TRACE(std::string(c.name) + (throughFile ? ", through Other…" : ""));
            ScreenFixture ground;
            ground.harness().locator.backend().install(
                kEntryID, {.location = gedit.file,
                           .displayName = listed.displayName,
                           .formerBundleIdentifiers = listed.formerBundleIdentifiers});
            const auto& repository = ground.container().applicationRepository();
            const std::optional<WritingApplication> word =
                repository.findByBundleIdentifier("com.microsoft.Word");
            ASSERT_TRUE(word);
            std::vector<std::string> selected;
            if (c.wordSelected) {
                selected.push_back(word->id);
            }
            // One name for both: their ids alone order them.
            std::array<std::string, 2> ids{makeUUIDString(), makeUUIDString()};
            std::sort(ids.begin(), ids.end());
            std::vector<WritingApplication> twins;
            for (const auto& [row, id] :
                 {std::pair(c.first, ids[0]), std::pair(c.second, ids[1])}) {
                const Date then = ground.clock().now();
                twins.push_back(WritingApplication{
                    .id = id,
                    .bundleIdentifier = row.bundleIdentifier,
                    .displayName = "gedit",
                    .adapterType = AdapterType::generic,
                    .enabled = row.enabled,
                    .automaticTrackingEnabled = row.enabled,
                    .createdAt = then,
                    .updatedAt = then,
                });
                repository.insert(twins.back());
                if (row.selected) {
                    selected.push_back(id);
                }
            }
            ground.state().changeSettings([&selected](UserSettings& settings) {
                settings.trackingMode = TrackingMode::automaticFiltered;
                settings.selectedApplicationIDs = selected;
            });
            ground.advance(60);
            SettingsPage page(ground.state());
            showScreen(page.view);

            page.child<QAbstractButton>(QStringLiteral("addApplication")).click();
            nextTurns();
            app::settings::ApplicationPicker* picker = openPicker(page.view);
            ASSERT_NE(picker, nullptr);
            page.choose(*picker, QStringLiteral("gedit"),
                        throughFile ? std::optional(gedit.file) : std::nullopt);
            nextTurns();
            ASSERT_EQ(openPicker(page.view), nullptr);

            // The row taken up changed (switched on, at least its time); the other is as stored.
            std::vector<WritingApplication> taken;
            for (const WritingApplication& twin : twins) {
                const std::optional<WritingApplication> now = repository.find(twin.id);
                ASSERT_TRUE(now);
                if (*now != twin) {
                    taken.push_back(*now);
                }
            }
            ASSERT_EQ(taken.size(), 1u);
            EXPECT_EQ(taken.front().id, ids[0]);
            EXPECT_TRUE(taken.front().enabled);
            const std::vector<std::string> nowSelected =
                ground.state().settings().selectedApplicationIDs;
            EXPECT_NE(std::find(nowSelected.begin(), nowSelected.end(), taken.front().id),
                      nowSelected.end());

            ground.bringToFront(window);
            EXPECT_EQ(ground.container().trackingEngine()->snapshot().currentApplicationID,
                      taken.front().id);
            // Met as stored: no row of the engine's own for the window.
            EXPECT_EQ(rowsFor(ground, {kEntryID, "gedit", "Gedit"}), 2u);
        }
    }
}

// Two rows an earlier version left for gedit, in the store's order.
struct OnboardingTwinCase {
    const char* name;
    std::array<const char*, 2> stored;
    // The row the onboarding lists, the one the engine meets gedit's windows under; none: no row
    // stands for gedit, which is offered as installed and recorded anew when switched on.
    std::optional<std::size_t> standing;
};

const OnboardingTwinCase kOnboardingTwinCases[] = {
    {"own id, then its case", {kEntryID, "org.gnome.Gedit"}, 0},
    {"a case of the own id, then the own id", {"org.gnome.Gedit", kEntryID}, 1},
    {"own id, then the window's class", {kEntryID, "Gedit"}, 0},
    {"the window's class, then the own id", {"Gedit", kEntryID}, 1},
    {"own id, then the program", {kEntryID, "gedit"}, 0},
    {"the program, then the own id", {"gedit", kEntryID}, 1},
    {"the program, then the window's class", {"gedit", "Gedit"}, 0},
    {"the window's class, then the program", {"Gedit", "gedit"}, 0},
    {"two cases of the own id", {"org.gnome.GEDIT", "org.gnome.Gedit"}, std::nullopt},
};

// Stores the two rows, switched on, in the case's order (one name for both: their ids alone
// order them).
std::array<std::string, 2> storeTwins(ScreenFixture& ground,
                                      const std::array<const char*, 2>& stored,
                                      const std::string& displayName) {
    const auto& repository = ground.container().applicationRepository();
    std::array<std::string, 2> ids{makeUUIDString(), makeUUIDString()};
    std::sort(ids.begin(), ids.end());
    for (std::size_t index = 0; index < ids.size(); ++index) {
        const Date then = ground.clock().now();
        repository.insert(WritingApplication{
            .id = ids[index],
            .bundleIdentifier = stored[index],
            .displayName = displayName,
            .adapterType = AdapterType::generic,
            .enabled = true,
            .automaticTrackingEnabled = true,
            .createdAt = then,
            .updatedAt = then,
        });
    }
    return ids;
}

// The two rows stored for gedit, with Microsoft Word selected so that an unselected row is not
// tracked.
std::array<std::string, 2> storeOnboardingTwins(ScreenFixture& ground,
                                                const std::array<const char*, 2>& stored) {
    const std::optional<WritingApplication> word =
        ground.container().applicationRepository().findByBundleIdentifier("com.microsoft.Word");
    const std::array<std::string, 2> ids = storeTwins(ground, stored, "gedit");
    ground.state().changeSettings([&word](UserSettings& settings) {
        settings.trackingMode = TrackingMode::automaticFiltered;
        settings.selectedApplicationIDs = {word ? word->id : std::string()};
    });
    ground.advance(60);
    return ids;
}

// The onboarding shown at its list of editors.
void showOnboardingEditors(app::settings::OnboardingView& view) {
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.resize(app::settings::OnboardingView::kWidth, app::settings::OnboardingView::kHeight);
    view.show();
    nextTurns();
    auto* forward = view.findChild<QAbstractButton*>(QStringLiteral("onboardingForward"));
    ASSERT_NE(forward, nullptr);
    QTest::mouseClick(forward, Qt::LeftButton);
    nextTurns();
}

std::vector<app::settings::OnboardingApplication> listedAs(
    const app::settings::OnboardingView& view, const std::string& displayName) {
    std::vector<app::settings::OnboardingApplication> listed;
    for (const auto& entry : view.model().data().applications) {
        if (entry.displayName == displayName) {
            listed.push_back(entry);
        }
    }
    return listed;
}

QAbstractButton* onboardingSwitch(const app::settings::OnboardingView& view,
                                  const app::settings::OnboardingApplication& entry) {
    const QString name =
        entry.isRecorded()
            ? QStringLiteral("application-") + QString::fromStdString(entry.id)
            : QStringLiteral("installed-") + QString::fromStdString(entry.bundleIdentifier);
    auto* control = view.findChild<QAbstractButton*>(name);
    EXPECT_NE(control, nullptr) << name.toStdString();
    return control;
}

void clickOnboardingSwitch(const app::settings::OnboardingView& view,
                           const app::settings::OnboardingApplication& entry) {
    QAbstractButton* control = onboardingSwitch(view, entry);
    ASSERT_NE(control, nullptr);
    QTest::mouseClick(control, Qt::LeftButton);
    nextTurns();
}

// Of two rows an earlier version left for one installed editor, the onboarding lists the one
// its windows meet, once: switching it on tracks gedit when its window comes to the front. Both
// rows stay stored.
TEST(FormerIdentifier, TheOnboardingListsTwoRowsForOneEditorOnceAndItsSwitchTracksIt) {
    const InstalledGedit gedit;
    const ListedApplication listed = gedit.listed();
    const FrontmostApplicationInfo window = gedit.window();
    ASSERT_EQ(listed.formerBundleIdentifiers, std::vector<std::string>{"gedit"});
    ASSERT_EQ(window.formerBundleIdentifier, "Gedit");
    bool pictured = false;
    for (const OnboardingTwinCase& c : kOnboardingTwinCases) {
        SCOPED_TRACE(c.name);
        ScreenFixture ground;
        ground.harness().locator.backend().install(
            kEntryID, {.location = gedit.file,
                       .displayName = listed.displayName,
                       .formerBundleIdentifiers = listed.formerBundleIdentifiers});
        const std::array<std::string, 2> ids = storeOnboardingTwins(ground, c.stored);
        app::settings::OnboardingView view(ground.state());
        showOnboardingEditors(view);

        const std::vector<app::settings::OnboardingApplication> entries = listedAs(view, "gedit");
        ASSERT_EQ(entries.size(), 1u);
        const app::settings::OnboardingApplication entry = entries.front();
        EXPECT_EQ(entry.id, c.standing ? ids[*c.standing] : std::string());
        if (!pictured) {
            saveLightAndDark(
                view, QStringLiteral("settings-onboarding-applications-twins"),
                {app::settings::OnboardingView::kWidth, app::settings::OnboardingView::kHeight});
            pictured = true;
        }
        ground.bringToFront(window);
        EXPECT_EQ(ground.container().trackingEngine()->snapshot().currentApplicationID,
                  std::nullopt);

        clickOnboardingSwitch(view, entry);
        ground.harness().settle();
        nextTurns();
        const std::string chosen = c.standing ? ids[*c.standing]
                                              : ground.container()
                                                    .applicationRepository()
                                                    .findByBundleIdentifier(kEntryID)
                                                    .value_or(WritingApplication{})
                                                    .id;
        ASSERT_FALSE(chosen.empty());
        const std::vector<std::string> selected = ground.state().settings().selectedApplicationIDs;
        EXPECT_NE(std::find(selected.begin(), selected.end(), chosen), selected.end());
        // Still listed once, switched on.
        const auto after = listedAs(view, "gedit");
        ASSERT_EQ(after.size(), 1u);
        EXPECT_EQ(after.front().id, chosen);

        ground.bringToFront(FrontmostApplicationInfo{.bundleIdentifier = "com.example.Other"});
        ground.bringToFront(window);
        EXPECT_EQ(ground.container().trackingEngine()->snapshot().currentApplicationID, chosen);
        // Nothing deleted: both rows are as many as before, the new one beside them.
        EXPECT_EQ(rowsFor(ground, {kEntryID, c.stored[0], c.stored[1]}), c.standing ? 2u : 3u);
    }
}

// With gedit not installed, a window whose own id is exactly one of two rows that differ only in
// case meets that row: both stay listed, and each one's switch tracks the window of its id.
TEST(FormerIdentifier, WithTheEditorNotInstalledTheOnboardingKeepsEachRowAWindowMeets) {
    for (const std::size_t switched : {std::size_t{0}, std::size_t{1}}) {
        SCOPED_TRACE(switched);
        ScreenFixture ground;
        const std::array<const char*, 2> stored{kEntryID, "org.gnome.Gedit"};
        const std::array<std::string, 2> ids = storeOnboardingTwins(ground, stored);
        app::settings::OnboardingView view(ground.state());
        showOnboardingEditors(view);
        const auto entries = listedAs(view, "gedit");
        ASSERT_EQ(entries.size(), 2u);
        const auto entry = std::find_if(entries.begin(), entries.end(),
                                        [&](const auto& e) { return e.id == ids[switched]; });
        ASSERT_NE(entry, entries.end());
        clickOnboardingSwitch(view, *entry);
        ground.harness().settle();

        ground.bringToFront(std::optional<std::string>(stored[switched]));
        EXPECT_EQ(ground.container().trackingEngine()->snapshot().currentApplicationID,
                  ids[switched]);
        ground.bringToFront(std::optional<std::string>(stored[1 - switched]));
        EXPECT_EQ(ground.container().trackingEngine()->snapshot().currentApplicationID,
                  std::nullopt);
    }
}

// Two rows an earlier version left for one installed editor, known to the tracking registry or
// not, and which of them the writer selected.
struct FoldCase {
    const char* name;
    const InstalledEditor* editor;
    // In the store's order.
    std::array<const char*, 2> stored;
    std::array<bool, 2> selected;
    // The row listed: the one the editor's window meets.
    std::size_t standing;
};

// Every installed editor is listed once, as the row its window meets; the switch shows on while
// either row is selected and selects or unselects both together, so no hidden row keeps the
// selection (and with it the tracking of every other editor) as the list shows it.
TEST(FormerIdentifier, EveryInstalledEditorIsListedOnceAndItsSwitchTakesBothRows) {
    const InstalledEditor apostrophe("org.gnome.gitlab.somas.Apostrophe",
                                     "Name=Apostrophe\nExec=apostrophe %U\n",
                                     {.classInstance = "apostrophe",
                                      .className = "Apostrophe",
                                      .applicationId = "org.gnome.gitlab.somas.Apostrophe"});
    const InstalledGedit gedit;
    // Its window is the program Exec starts; TryExec names another program.
    const InstalledEditor scribe(
        "net.example.Scribe", "Name=Scribe\nExec=scribe %U\nTryExec=scribe-gtk\n",
        {.classInstance = "scribe", .className = "Scribe", .applicationId = "net.example.Scribe"});
    ASSERT_EQ(scribe.listed().formerBundleIdentifiers,
              (std::vector<std::string>{"scribe", "scribe-gtk"}));
    const FoldCase cases[] = {
        {"an editor the registry does not know, in two cases",
         &apostrophe,
         {"apostrophe", "Apostrophe"},
         {false, false},
         0},
        {"an unknown editor whose hidden row is selected",
         &apostrophe,
         {"Apostrophe", "apostrophe"},
         {false, true},
         0},
        {"a known editor whose hidden row is selected",
         &gedit,
         {"gedit", kEntryID},
         {true, false},
         1},
        {"two former ids, the other program's row selected",
         &scribe,
         {"scribe-gtk", "Scribe"},
         {true, false},
         1},
    };
    bool pictured = false;
    for (const FoldCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenFixture ground;
        c.editor->installIn(ground);
        const std::string displayName = c.editor->listed().displayName;
        const std::array<std::string, 2> ids = storeTwins(ground, c.stored, displayName);
        // Another editor the writer added, switched on and not selected.
        const Date then = ground.clock().now();
        const WritingApplication mousepad{.id = makeUUIDString(),
                                          .bundleIdentifier = "org.xfce.mousepad",
                                          .displayName = "Mousepad",
                                          .adapterType = AdapterType::generic,
                                          .enabled = true,
                                          .automaticTrackingEnabled = true,
                                          .createdAt = then,
                                          .updatedAt = then};
        ground.container().applicationRepository().insert(mousepad);
        std::vector<std::string> selected;
        for (std::size_t index = 0; index < ids.size(); ++index) {
            if (c.selected[index]) {
                selected.push_back(ids[index]);
            }
        }
        ground.state().changeSettings([&selected](UserSettings& settings) {
            settings.trackingMode = TrackingMode::automaticFiltered;
            settings.selectedApplicationIDs = selected;
        });
        ground.advance(60);
        const auto tracked = [&ground](const FrontmostApplicationInfo& window) {
            ground.bringToFront(FrontmostApplicationInfo{.bundleIdentifier = "com.example.Other"});
            ground.bringToFront(window);
            return ground.container().trackingEngine()->snapshot().currentApplicationID;
        };
        const FrontmostApplicationInfo editorWindow = c.editor->window();
        const FrontmostApplicationInfo mousepadWindow{.bundleIdentifier = "org.xfce.mousepad"};
        const auto selection = [&ground] {
            return ground.state().settings().selectedApplicationIDs;
        };
        const auto has = [](const std::vector<std::string>& ids, const std::string& id) {
            return std::find(ids.begin(), ids.end(), id) != ids.end();
        };

        app::settings::OnboardingView view(ground.state());
        showOnboardingEditors(view);
        const auto entries = listedAs(view, displayName);
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries.front().id, ids[c.standing]);
        QAbstractButton* control = onboardingSwitch(view, entries.front());
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->isChecked(), c.selected[0] || c.selected[1]);
        // The switch on for the hidden row alone.
        if (!pictured && (c.selected[0] || c.selected[1])) {
            saveLightAndDark(
                view, QStringLiteral("settings-onboarding-applications-one-per-editor"),
                {app::settings::OnboardingView::kWidth, app::settings::OnboardingView::kHeight});
            pictured = true;
        }

        // Off: neither row is selected, so nothing is, and every editor switched on is tracked.
        if (control->isChecked()) {
            QTest::mouseClick(control, Qt::LeftButton);
            ground.settle();
            nextTurns();
        }
        EXPECT_FALSE(control->isChecked());
        EXPECT_FALSE(has(selection(), ids[0]));
        EXPECT_FALSE(has(selection(), ids[1]));
        EXPECT_EQ(tracked(mousepadWindow), mousepad.id);
        EXPECT_EQ(tracked(editorWindow), ids[c.standing]);

        // On: both rows selected; the editor is tracked under the row listed, the other not.
        QTest::mouseClick(control, Qt::LeftButton);
        ground.settle();
        nextTurns();
        EXPECT_TRUE(control->isChecked());
        EXPECT_TRUE(has(selection(), ids[0]));
        EXPECT_TRUE(has(selection(), ids[1]));
        EXPECT_EQ(tracked(editorWindow), ids[c.standing]);
        EXPECT_EQ(tracked(mousepadWindow), std::nullopt);
        // Still listed once; no row made, none deleted.
        EXPECT_EQ(listedAs(view, displayName).size(), 1u);
        EXPECT_EQ(rowsFor(ground, {c.stored[0], c.stored[1], c.editor->id}), 2u);
    }
}

// The Sessions page's application filter lists an installed editor recorded twice once, as the
// row its windows meet, and choosing it shows the sessions of both rows.
TEST(FormerIdentifier, TheSessionsFilterListsAnEditorRecordedTwiceOnce) {
    ScreenFixture ground;
    ground.harness().locator.backend().install(
        "org.xfce.mousepad", {.location = "/usr/share/applications/org.xfce.mousepad.desktop",
                              .displayName = "Mousepad",
                              .formerBundleIdentifiers = {"mousepad"}});
    const std::array<std::string, 2> ids =
        storeTwins(ground, {"Mousepad", "org.xfce.mousepad"}, "Mousepad");
    SessionRepository sessions(ground.container().database());
    std::vector<std::string> sessionIDs;
    for (std::size_t index = 0; index < ids.size(); ++index) {
        const Date start = ground.clock().now() - 86'400.0 * static_cast<double>(index + 1);
        sessionIDs.push_back(makeUUIDString());
        sessions.insert({.id = sessionIDs.back(),
                         .applicationID = ids[index],
                         .startedAt = start,
                         .endedAt = start + 600.0,
                         .activeRanges = {},
                         .focusRanges = {}});
    }
    ground.state().refresh();
    ground.settle();
    app::screens::SessionsView view(ground.state());
    showScreen(view);

    auto* picker = view.findChild<QComboBox*>(QStringLiteral("sessionApplicationPicker"));
    ASSERT_NE(picker, nullptr);
    std::vector<QString> mousepads;
    for (int index = 0; index < picker->count(); ++index) {
        if (picker->itemText(index) == QStringLiteral("Mousepad")) {
            mousepads.push_back(picker->itemData(index).toString());
        }
    }
    // The own id is met before the former one.
    EXPECT_EQ(mousepads, std::vector<QString>{QString::fromStdString(ids[1])});

    // As a choice in its list is delivered.
    const int chosen = picker->findText(QStringLiteral("Mousepad"));
    picker->setCurrentIndex(chosen);
    Q_EMIT picker->activated(chosen);
    nextTurns();
    std::vector<std::string> shown;
    for (const Session& session : view.model().data().sessions) {
        shown.push_back(session.id);
    }
    EXPECT_EQ(shown, sessionIDs);
}

// How the writer adds an editor from the settings' Applications card.
enum class EditorAddedBy { pickerList, pickerFile, refresh };

// Rows an earlier version left for gedit under the ids two programs' windows carried: its
// entry starts gedit, whose windows had the class Gedit, and names gedit-gtk to try first.
// Only the row under its windows' id is met when gedit comes to the front.
struct EditorTwoFormerCase {
    const char* name;
    // In the store's order.
    std::vector<const char*> stored;
    // The row gedit's windows meet; none: they meet none of them.
    std::optional<std::size_t> met;
};

// "Add Application…" (from the list or through the entry's file) and "Refresh detected
// applications" take up the row gedit's windows meet, as the onboarding lists it: the picker
// switches it on and selects it, so gedit is tracked while only the selection is; where its
// windows meet no row, both record one they meet. The other row stays stored, unselected.
TEST(FormerIdentifier, AddingAnEditorWithRowsUnderTwoFormerIdsTakesTheRowItsWindowsMeet) {
    const InstalledEditor gedit(
        kEntryID, "Name=gedit\nExec=gedit %U\nTryExec=gedit-gtk\n",
        {.classInstance = "gedit", .className = "Gedit", .applicationId = kEntryID});
    const ListedApplication listed = gedit.listed();
    const FrontmostApplicationInfo window = gedit.window();
    ASSERT_EQ(listed.formerBundleIdentifiers, (std::vector<std::string>{"gedit", "gedit-gtk"}));
    ASSERT_EQ(window.formerBundleIdentifier, "Gedit");
    const EditorTwoFormerCase cases[] = {
        {"the other program's row first", {"gedit-gtk", "Gedit"}, 1},
        {"the windows' row first", {"Gedit", "gedit-gtk"}, 0},
        {"only the other program's row", {"gedit-gtk"}, std::nullopt},
    };
    for (const EditorAddedBy by :
         {EditorAddedBy::pickerList, EditorAddedBy::pickerFile, EditorAddedBy::refresh}) {
        for (const EditorTwoFormerCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (by == EditorAddedBy::pickerList ? ", from the list"
                                                : by == EditorAddedBy::pickerFile
                                                    ? ", through Other…"
                                                    : ", by Refresh"));
            ScreenFixture ground;
            gedit.installIn(ground);
            const auto& repository = ground.container().applicationRepository();
            const std::optional<WritingApplication> word =
                repository.findByBundleIdentifier("com.microsoft.Word");
            ASSERT_TRUE(word);
            // One name for all: their ids alone order them.
            std::vector<WritingApplication> stored;
            std::vector<std::string> ids;
            for (std::size_t index = 0; index < c.stored.size(); ++index) {
                ids.push_back(makeUUIDString());
            }
            std::sort(ids.begin(), ids.end());
            for (std::size_t index = 0; index < c.stored.size(); ++index) {
                const Date then = ground.clock().now();
                stored.push_back(WritingApplication{.id = ids[index],
                                                    .bundleIdentifier = c.stored[index],
                                                    .displayName = "gedit",
                                                    .adapterType = AdapterType::generic,
                                                    .enabled = true,
                                                    .automaticTrackingEnabled = true,
                                                    .createdAt = then,
                                                    .updatedAt = then});
                repository.insert(stored.back());
            }
            // Refresh never selects: with nothing selected every recorded editor is tracked.
            const std::vector<std::string> selectedBefore =
                by == EditorAddedBy::refresh ? std::vector<std::string>{}
                                             : std::vector<std::string>{word->id};
            ground.state().changeSettings([&selectedBefore](UserSettings& settings) {
                settings.trackingMode = TrackingMode::automaticFiltered;
                settings.selectedApplicationIDs = selectedBefore;
            });
            ground.advance(60);

            if (by == EditorAddedBy::refresh) {
                app::settings::seedApplications(ground.state());
                nextTurns();
            } else {
                SettingsPage page(ground.state());
                showScreen(page.view);
                page.child<QAbstractButton>(QStringLiteral("addApplication")).click();
                nextTurns();
                app::settings::ApplicationPicker* picker = openPicker(page.view);
                ASSERT_NE(picker, nullptr);
                page.choose(
                    *picker, QStringLiteral("gedit"),
                    by == EditorAddedBy::pickerFile ? std::optional(gedit.file) : std::nullopt);
                nextTurns();
                ASSERT_EQ(openPicker(page.view), nullptr);
            }
            ground.settle();

            // The row gedit's windows meet: the stored one, else the one just recorded.
            const std::string meets =
                c.met
                    ? ids[*c.met]
                    : repository.findByBundleIdentifier(kEntryID).value_or(WritingApplication{}).id;
            ASSERT_FALSE(meets.empty()) << "no row recorded for gedit";
            EXPECT_EQ(rowsFor(ground, {kEntryID, "gedit", "Gedit", "gedit-gtk"}),
                      c.stored.size() + (c.met ? 0 : 1));
            const std::vector<std::string> selected =
                ground.state().settings().selectedApplicationIDs;
            std::vector<std::string> expectedSelection = selectedBefore;
            if (by != EditorAddedBy::refresh) {
                expectedSelection.push_back(meets);
            }
            EXPECT_EQ(selected, expectedSelection);
            // The rows no window of gedit meets are as stored.
            for (const WritingApplication& row : stored) {
                if (row.id != meets) {
                    EXPECT_EQ(repository.find(row.id), row) << row.bundleIdentifier;
                }
            }

            ground.bringToFront(FrontmostApplicationInfo{.bundleIdentifier = "com.example.Other"});
            ground.bringToFront(window);
            EXPECT_EQ(ground.container().trackingEngine()->snapshot().currentApplicationID, meets);
        }
    }
}

}  // namespace
}  // namespace lexmoor::testing
