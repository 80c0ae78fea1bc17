#include "screens/settings/ApplicationsModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/AppStateHarness.h"
#include "app/QtTestApplication.h"
#include "app/support/ScreenFixture.h"
#include "model/Uuid.h"
#include "support/TemporaryFolder.h"

namespace lexmoor::testing {
namespace {

namespace fs = std::filesystem;
using app::settings::ApplicationCandidate;
using app::settings::ApplicationsModel;

std::vector<WritingApplication> recorded(ScreenFixture& ground) {
    return ground.container().applicationRepository().all();
}

std::optional<WritingApplication> recordedAs(ScreenFixture& ground, const std::string& identifier) {
    return ground.container().applicationRepository().findByBundleIdentifier(identifier);
}

long selectedCount(ScreenFixture& ground, const std::string& id) {
    const auto& selected = ground.state().settings().selectedApplicationIDs;
    return std::count(selected.begin(), selected.end(), id);
}

WritingApplication application(std::string name, AdapterType type) {
    return WritingApplication{
        .id = makeUUIDString(),
        .bundleIdentifier = "org.example." + name,
        .displayName = std::move(name),
        .adapterType = type,
        .enabled = true,
    };
}

TEST(ApplicationsList, ExactCountFirstThenByNameIgnoringCase) {
    qtTestApplication();
    std::vector<WritingApplication> list{
        application("Microsoft Word", AdapterType::word),
        application("Obsidian", AdapterType::obsidian),
        application("Pages", AdapterType::pages),
        application("alpha", AdapterType::generic),
    };
    ApplicationsModel::sortApplications(list);
    std::vector<std::string> names;
    for (const auto& entry : list) {
        names.push_back(entry.displayName);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Microsoft Word", "Pages", "alpha", "Obsidian"}));
}

TEST(ApplicationsList, CapabilityTextOfEveryAdapterType) {
    const std::string timeOnly = "Activity tracking · Word count unavailable";
    const struct {
        AdapterType type;
        std::string text;
    } cases[] = {
        {AdapterType::word, "Document detection · Word count · (paths)"},
        {AdapterType::pages, "Document detection · Word count · (paths)"},
        {AdapterType::scrivener, timeOnly},
        {AdapterType::ulysses, timeOnly},
        {AdapterType::browser, timeOnly},
        {AdapterType::libreOffice, timeOnly},
        {AdapterType::obsidian, timeOnly},
        {AdapterType::googleDocs, timeOnly},
        {AdapterType::generic, timeOnly},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(EnumTable<AdapterType>::entries[static_cast<int>(c.type)].raw));
        EXPECT_EQ(ApplicationsModel::capabilitiesText(application("x", c.type)), c.text);
    }
}

// The picked desktop entries of an XDG data folder.
class DesktopFiles : public ::testing::Test {
  protected:
    fs::path write(const std::string& relative, const std::string& text) {
        const fs::path file = folder / "applications" / relative;
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }

    TemporaryFolder folder;
};

TEST_F(DesktopFiles, OnlyApplicationsWithANameAreCandidates) {
    const fs::path writer =
        write("libreoffice-writer.desktop",
              "[Desktop Entry]\nType=Application\nName=LibreOffice Writer\nName[de]=Writer DE\n"
              "Exec=libreoffice --writer %U\n");
    EXPECT_EQ(app::settings::applicationFromDesktopFile(writer, "C"),
              (ApplicationCandidate{"org.libreoffice.script", "LibreOffice Writer",
                                    AdapterType::libreOffice}));
    EXPECT_EQ(app::settings::applicationFromDesktopFile(writer, "de_DE.UTF-8")->displayName,
              "Writer DE");
    // A desktop id below applications/ joins its folders with "-".
    EXPECT_EQ(
        app::settings::applicationFromDesktopFile(
            write("kde/okular.desktop", "[Desktop Entry]\nType=Application\nName=Okular\n"), "C"),
        (ApplicationCandidate{"kde-okular", "Okular", AdapterType::generic}));

    const struct {
        const char* name;
        std::string text;
    } refused[] = {
        {"link.desktop", "[Desktop Entry]\nType=Link\nName=Site\nURL=https://example.com\n"},
        {"nameless.desktop", "[Desktop Entry]\nType=Application\nExec=x\n"},
        {"garbage.desktop", "\x01\x02 not an entry \xff"},
        {"other-group.desktop", "[Desktop Action new]\nType=Application\nName=X\n"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(app::settings::applicationFromDesktopFile(write(c.name, c.text), "C"));
    }
    EXPECT_FALSE(app::settings::applicationFromDesktopFile(folder / "missing.desktop", "C"));
    EXPECT_FALSE(app::settings::applicationFromDesktopFile(folder.path(), "C"));
}

TEST(RecordApplication, InsertsSelectsAndReenablesOnce) {
    ScreenFixture ground;
    const ApplicationCandidate writer{"org.libreoffice.script", "LibreOffice Writer",
                                      AdapterType::libreOffice};
    const auto id = app::settings::recordApplication(ground.state(), writer);
    ASSERT_TRUE(id);
    const auto stored = recordedAs(ground, "org.libreoffice.script");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->id, *id);
    EXPECT_EQ(stored->displayName, "LibreOffice Writer");
    EXPECT_EQ(stored->adapterType, AdapterType::libreOffice);
    EXPECT_TRUE(stored->enabled);
    EXPECT_TRUE(stored->automaticTrackingEnabled);
    EXPECT_EQ(stored->category, ApplicationCategory::writing);
    EXPECT_EQ(selectedCount(ground, *id), 1);

    // Switched off, then picked again under another name: on again, its name kept.
    app::settings::setApplicationEnabled(ground.state(), *stored, false);
    EXPECT_FALSE(recordedAs(ground, "org.libreoffice.script")->enabled);
    const std::size_t before = recorded(ground).size();
    EXPECT_EQ(app::settings::recordApplication(
                  ground.state(), {"org.libreoffice.script", "Other", AdapterType::generic}),
              id);
    const auto again = recordedAs(ground, "org.libreoffice.script");
    EXPECT_TRUE(again->enabled);
    EXPECT_EQ(again->displayName, "LibreOffice Writer");
    EXPECT_EQ(again->adapterType, AdapterType::libreOffice);
    EXPECT_EQ(recorded(ground).size(), before);
    EXPECT_EQ(selectedCount(ground, *id), 1);

    app::settings::deselectApplication(ground.state(), *id);
    EXPECT_EQ(selectedCount(ground, *id), 0);
}

TEST(SeedApplications, AddsOnlyUnrecordedWritingApplicationsUnselected) {
    ScreenFixture ground;
    auto& locator = ground.harness().locator.backend();
    ASSERT_TRUE(app::settings::recordApplication(
        ground.state(),
        {"org.libreoffice.script", "LibreOffice Writer", AdapterType::libreOffice}));
    locator.install("org.libreoffice.script", {"/apps/libreoffice-writer.desktop", "Writer"});
    locator.install("md.obsidian", {"/apps/obsidian.desktop", "Obsidian"});
    locator.install("org.mozilla.firefox", {"/apps/firefox.desktop", "Firefox"});
    // Word is installed in the fixture: recorded first so only Obsidian is new.
    ASSERT_TRUE(app::settings::recordApplication(
        ground.state(), {"com.microsoft.Word", "Microsoft Word", AdapterType::word}));
    const UserSettings settings = ground.state().settings();
    const std::size_t before = recorded(ground).size();

    app::settings::seedApplications(ground.state());

    EXPECT_EQ(recorded(ground).size(), before + 1);
    const auto obsidian = recordedAs(ground, "md.obsidian");
    ASSERT_TRUE(obsidian);
    EXPECT_TRUE(obsidian->enabled);
    EXPECT_EQ(obsidian->displayName, "Obsidian");
    EXPECT_EQ(obsidian->adapterType, AdapterType::obsidian);
    EXPECT_FALSE(recordedAs(ground, "org.mozilla.firefox"));
    EXPECT_EQ(recordedAs(ground, "org.libreoffice.script")->displayName, "LibreOffice Writer");
    EXPECT_EQ(ground.state().settings().selectedApplicationIDs, settings.selectedApplicationIDs);
}

TEST(RemoveApplication, EndsTheOpenSessionOfThatApplicationFirst) {
    ScreenFixture ground;
    TrackingEngine& engine = *ground.container().trackingEngine();
    // A manual session in Word: the engine names Word's row in it.
    engine.stopSession();
    const auto word = app::settings::recordApplication(
        ground.state(), {"com.microsoft.Word", "Microsoft Word", AdapterType::word});
    ASSERT_TRUE(word);
    ground.bringToFront("com.microsoft.Word");
    engine.startManualSession(std::nullopt, SessionType::drafting, std::nullopt);
    ground.settle();
    const auto sessionID = engine.snapshot().currentSessionID;
    ASSERT_TRUE(sessionID);
    ground.advance(TrackingEngine::kCheckpointInterval);
    const auto open = ground.container().sessions()->session(*sessionID);
    ASSERT_TRUE(open);
    ASSERT_EQ(open->applicationID, word);

    const auto application = recordedAs(ground, "com.microsoft.Word");
    ASSERT_TRUE(application);
    app::settings::removeApplication(ground.state(), *application);
    ground.settle();

    EXPECT_FALSE(recordedAs(ground, "com.microsoft.Word"));
    EXPECT_FALSE(engine.snapshot().currentSessionID);
    const auto ended = ground.container().sessions()->session(*sessionID);
    ASSERT_TRUE(ended);
    EXPECT_TRUE(ended->endedAt.has_value());
    EXPECT_EQ(selectedCount(ground, *word), 0);
    // Later checkpoints find nothing refused: the ended session stays as stored.
    ground.advance(3 * TrackingEngine::kCheckpointInterval);
    EXPECT_EQ(ground.container().sessions()->session(*sessionID), ended);
}

}  // namespace
}  // namespace lexmoor::testing
