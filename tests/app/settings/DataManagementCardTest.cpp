#include "screens/settings/DataManagementCard.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <fstream>
#include <iterator>

#include "app/AppStateHarness.h"
#include "app/screens/ScreenTestSupport.h"
#include "app/settings/SettingsTestSupport.h"
#include "app/support/Grab.h"
#include "app/support/SchemeGrab.h"
#include "app/support/ScreenFixture.h"
#include "services/BackupService.h"
#include "services/DataManagementService.h"
#include "services/ExportService.h"
#include "services/SprintService.h"
#include "support/TemporaryFolder.h"

namespace lexmoor::testing {
namespace {

namespace fs = std::filesystem;
using app::settings::DataManagementCard;
using app::settings::DataManagementModel;

std::string contents(const fs::path& file) {
    std::ifstream stream(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

std::int64_t count(ScreenFixture& ground, const std::string& sql) {
    return ground.container().database()->scalar(sql)->int64Value().value_or(-1);
}

TEST(DataManagementCard, ExportsWriteTheServicesBytesWhereTheWriterChose) {
    ScreenFixture ground;
    SettingsPage page(ground.state());
    showScreen(page.view);
    TemporaryFolder folder;
    const struct {
        const char* button;
        ExportFormat format;
        const char* proposed;
    } cases[] = {
        {"exportCSV", ExportFormat::csv, "sessions.csv"},
        {"exportJSON", ExportFormat::json, "lexmoor-export.json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        const fs::path target = folder / (std::string("mine-") + c.proposed);
        page.picker->saveAnswers = {target};
        page.child<QAbstractButton>(QString::fromLatin1(c.button)).click();
        EXPECT_EQ(page.picker->lastSuggestedName, c.proposed);
        EXPECT_EQ(contents(target),
                  ground.container().export_()->export_(ExportScope::all, c.format).data);
        EXPECT_EQ(ground.state().alertMessage(), "Exported to " + target.filename().string() + ".");
    }

    // Cancelled: nothing written, nothing said.
    ground.state().setAlertMessage(std::nullopt);
    page.child<QAbstractButton>(QStringLiteral("exportCSV")).click();
    EXPECT_FALSE(ground.state().alertMessage());
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 2);

    // A folder that cannot take the file: the failure is reported.
    page.picker->saveAnswers = {folder / "missing" / "mine.csv"};
    page.child<QAbstractButton>(QStringLiteral("exportCSV")).click();
    ASSERT_TRUE(ground.state().alertMessage());
    EXPECT_TRUE(ground.state().alertMessage()->starts_with("The export could not be written"));
}

TEST(DataManagementCard, ButtonsShareTheLeadingEdge) {
    ScreenFixture ground;
    SettingsPage page(ground.state());
    showScreen(page.view);
    const auto left = [&](const char* name) {
        auto& button = page.child<QAbstractButton>(QString::fromLatin1(name));
        return button.mapTo(page.view.window(), QPoint(0, 0)).x();
    };
    EXPECT_EQ(left("exportCSV"), left("rebuildAggregates"));
    EXPECT_LT(left("exportJSON"), left("createBackup"));
}

TEST(DataManagementCard, BackupsListTheTenNewestAndTheManualBackupHeadsThem) {
    ScreenFixture ground;
    SettingsPage page(ground.state());
    showScreen(page.view);
    DataManagementCard& card = page.view.dataCard();
    EXPECT_TRUE(visibleNamed(card, QStringLiteral("backups")).isEmpty());

    page.child<QAbstractButton>(QStringLiteral("createBackup")).click();
    nextTurns();
    ASSERT_TRUE(ground.state().alertMessage());
    EXPECT_TRUE(ground.state().alertMessage()->starts_with("Backup created: "));
    EXPECT_TRUE(ground.state().alertMessage()->ends_with("-manual.sqlite"));
    auto& title = page.child<QAbstractButton>(QStringLiteral("backupsTitle"));
    EXPECT_EQ(title.text(), "Backups (1)");

    for (int more = 0; more < 11; ++more) {
        ground.container().backup()->createBackup("extra");
    }
    ground.state().refresh();
    nextTurns();
    EXPECT_EQ(title.text(), "Backups (12)");
    // Closed at first; opened, the ten newest in the listing's order.
    EXPECT_TRUE(visibleNamed(card, QStringLiteral("backup")).isEmpty());
    title.click();
    nextTurns();
    QStringList newest;
    const auto listed = ground.container().backup()->listBackups();
    for (std::size_t index = 0; index < 10; ++index) {
        newest.append(QString::fromStdString(listed[index].url.filename().string()));
    }
    EXPECT_EQ(visibleTexts(card, QStringLiteral("backupName")), newest);
    EXPECT_EQ(visibleTexts(card, QStringLiteral("backupSize")).front(),
              QLocale().formattedDataSize(listed.front().byteSize, 1, QLocale::DataSizeSIFormat));
    saveLightAndDark(*card.parentWidget(), QStringLiteral("settings-data"), QSize());

    visibleNamed<QAbstractButton>(card, QStringLiteral("revealBackup")).front()->click();
    EXPECT_EQ(page.revealer->revealed, std::vector<fs::path>{listed.front().url});
}

// Runs a destructive action through its confirmation.
void confirm(SettingsPage& page, const char* button, bool perform) {
    page.child<QAbstractButton>(QString::fromLatin1(button)).click();
    auto* box = page.view.dataCard().findChild<QMessageBox*>(QStringLiteral("dataConfirmation"));
    ASSERT_NE(box, nullptr);
    if (perform) {
        box->findChild<QPushButton*>(QStringLiteral("confirmDestructive"))->click();
    } else {
        box->button(QMessageBox::Cancel)->click();
    }
    nextTurns();
}

TEST(DataManagementCard, DeletingHistoryBesideAnOpenSessionAndASprintBringsNothingBack) {
    ScreenFixture ground;
    SettingsPage page(ground.state());
    showScreen(page.view);
    ASSERT_TRUE(
        ground.container().sprints()->start(15 * 60, 500, std::nullopt, SessionType::drafting));
    ground.advance(30);
    const bool onboarding = ground.state().isOnboardingPresented();
    const std::int64_t projects = count(ground, "SELECT COUNT(*) FROM projects");

    confirm(page, "deleteHistory", false);
    EXPECT_GT(count(ground, "SELECT COUNT(*) FROM sessions"), 0);

    confirm(page, "deleteHistory", true);
    ASSERT_TRUE(ground.state().alertMessage());
    EXPECT_TRUE(ground.state().alertMessage()->starts_with("Session history deleted. Backup: "));
    EXPECT_TRUE(ground.state().alertMessage()->ends_with("-before-session-delete.sqlite"));
    ground.advance(60);
    EXPECT_EQ(count(ground, "SELECT COUNT(*) FROM sessions"), 0);
    EXPECT_EQ(count(ground, "SELECT COUNT(*) FROM sprints"), 0);
    EXPECT_EQ(count(ground, "SELECT COUNT(*) FROM projects"), projects);
    EXPECT_EQ(ground.state().isOnboardingPresented(), onboarding);
}

TEST(DataManagementCard, FactoryResetStoresTheDefaultsAndShowsTheOnboarding) {
    ScreenFixture ground;
    SettingsPage page(ground.state());
    showScreen(page.view);
    ground.state().completeOnboarding();
    ground.settle();
    ASSERT_TRUE(ground.state().settings().onboardingCompleted);

    confirm(page, "factoryReset", false);
    EXPECT_FALSE(ground.state().isOnboardingPresented());

    confirm(page, "factoryReset", true);
    ASSERT_TRUE(ground.state().alertMessage());
    EXPECT_TRUE(ground.state().alertMessage()->starts_with("Factory reset complete. Backup: "));
    ground.advance(60);
    EXPECT_EQ(count(ground, "SELECT COUNT(*) FROM sessions"), 0);
    EXPECT_EQ(count(ground, "SELECT COUNT(*) FROM projects"), 0);
    UserSettings expected = UserSettings::defaultSettings();
    expected.onboardingCompleted = false;
    UserSettings stored = ground.container().settings();
    stored.schemaVersion = expected.schemaVersion;
    EXPECT_EQ(stored, expected);
    EXPECT_TRUE(ground.state().isOnboardingPresented());
}

TEST(DataManagementCard, InMemoryStorageFailsAtTheBackupAndDeletesNothing) {
    // A state that was never started runs on its in-memory start-up database.
    AppStateHarness harness;
    harness.state = std::make_unique<app::AppState>(harness.makeEnvironment());
    DataManagementModel model(*harness.state);
    std::string expected;
    try {
        harness.state->container().backup()->createBackup("manual");
    } catch (const LexmoorError& error) {
        expected = error.errorDescription();
    }
    ASSERT_FALSE(expected.empty());
    const struct {
        const char* name;
        std::function<void()> action;
    } cases[] = {
        {"backup", [&] { model.createBackup(); }},
        {"delete history",
         [&] { model.perform(DataManagementModel::Confirmation::deleteHistory); }},
        {"factory reset", [&] { model.perform(DataManagementModel::Confirmation::factoryReset); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        harness.state->setAlertMessage(std::nullopt);
        c.action();
        EXPECT_EQ(harness.state->alertMessage(), expected);
        EXPECT_FALSE(harness.state->isOnboardingPresented());
    }
}

}  // namespace
}  // namespace lexmoor::testing
