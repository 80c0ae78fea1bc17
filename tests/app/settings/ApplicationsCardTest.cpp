#include "screens/settings/ApplicationsCard.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <fstream>
#include <string>
#include <vector>

#include "app/AppStateHarness.h"
#include "app/design/DesignTestSupport.h"
#include "app/screens/ScreenTestSupport.h"
#include "app/settings/SettingsTestSupport.h"
#include "app/support/Grab.h"
#include "app/support/SchemeGrab.h"
#include "app/support/ScreenFixture.h"
#include "design/GlassSwitch.h"
#include "design/SmallViews.h"
#include "fakes/RecordingDatabase.h"
#include "model/Uuid.h"
#include "screens/settings/DataManagementCard.h"
#include "support/TemporaryFolder.h"
#include "tracking/OwnApplication.h"

namespace lexmoor::testing {
namespace {

namespace fs = std::filesystem;
using app::settings::ApplicationsCard;

// Only the given applications are recorded.
void recordOnly(ScreenFixture& ground,
                const std::vector<std::pair<std::string, AdapterType>>& list) {
    const auto& repository = ground.container().applicationRepository();
    for (const WritingApplication& stored : repository.all()) {
        repository.delete_(stored.id);
    }
    const Date now = ground.clock().now();
    for (const auto& [name, type] : list) {
        repository.insert(WritingApplication{
            .id = makeUUIDString(),
            .bundleIdentifier = "org.example." + name,
            .displayName = name,
            .adapterType = type,
            .enabled = true,
            .automaticTrackingEnabled = true,
            .createdAt = now,
            .updatedAt = now,
        });
    }
    ground.state().refresh();
    nextTurns();
}

// The shown rows, top to bottom: name and whether a permission badge stands beside it.
std::vector<std::pair<QString, bool>> rows(const ApplicationsCard& card) {
    std::vector<std::pair<QString, bool>> shown;
    for (QWidget* row : visibleNamed(card, QStringLiteral("application"))) {
        const auto* name = row->findChild<QLabel*>(QStringLiteral("applicationName"));
        shown.emplace_back(name->text(),
                           !visibleNamed(*row, QStringLiteral("automationBadge")).isEmpty());
    }
    return shown;
}

TEST(ApplicationsCard, ExactCountApplicationsLeadAndAloneCarryTheBadge) {
    ScreenFixture ground;
    SettingsPage page(ground.state());
    recordOnly(ground, {{"Microsoft Word", AdapterType::word},
                        {"Obsidian", AdapterType::obsidian},
                        {"Pages", AdapterType::pages},
                        {"alpha", AdapterType::generic}});
    showScreen(page.view);
    const ApplicationsCard& card = page.view.applications();
    EXPECT_EQ(
        rows(card),
        (std::vector<std::pair<QString, bool>>{
            {"Microsoft Word", true}, {"Pages", true}, {"alpha", false}, {"Obsidian", false}}));
    EXPECT_EQ(visibleTexts(card, QStringLiteral("applicationCapabilities")),
              (QStringList{"Document detection · Word count · (paths)",
                           "Document detection · Word count · (paths)",
                           "Activity tracking · Word count unavailable",
                           "Activity tracking · Word count unavailable"}));
    // No Google Docs row: the connect row leads the card.
    EXPECT_EQ(visibleNamed(card, QStringLiteral("googleDocsConnect")).size(), 1);
    saveLightAndDark(*card.parentWidget(), QStringLiteral("settings-applications"), QSize());

    recordOnly(ground, {});
    EXPECT_EQ(visibleTexts(card, QStringLiteral("noApplications")),
              QStringList{"No applications added yet."});
}

TEST(ApplicationsCard, AddApplicationReadsAPickedDesktopEntry) {
    ScreenFixture ground;
    SettingsPage page(ground.state());
    showScreen(page.view);
    TemporaryFolder xdg;
    const auto write = [&xdg](const std::string& name, const std::string& text) {
        const fs::path file = xdg / "applications" / name;
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
        return file;
    };
    const fs::path writer = write("libreoffice-writer.desktop",
                                  "[Desktop Entry]\nType=Application\nName=LibreOffice Writer\n"
                                  "Exec=libreoffice --writer %U\n");
    const auto& repository = ground.container().applicationRepository();
    if (const auto stored = repository.findByBundleIdentifier("org.libreoffice.script")) {
        repository.delete_(stored->id);
    }
    auto& addButton = page.child<QAbstractButton>(QStringLiteral("addApplication"));
    // "Other…" in the picker of installed applications opens the file dialog.
    struct {
        QAbstractButton& button;
        SettingsPage& page;
        void click() {
            button.click();
            nextTurns();
            app::settings::ApplicationPicker* picker = openPicker(page.view);
            ASSERT_NE(picker, nullptr);
            picker->findChild<QAbstractButton*>(QStringLiteral("otherApplication"))->click();
            nextTurns();
            EXPECT_EQ(openPicker(page.view), nullptr);
        }
    } add{addButton, page};

    page.picker->fileAnswers = {writer};
    add.click();
    EXPECT_EQ(page.picker->lastMessage, "Choose a writing application to track");
    EXPECT_EQ(page.picker->lastPrompt, "Add");
    EXPECT_EQ(page.picker->lastFolder, fs::path("/usr/share/applications"));
    const auto stored = repository.findByBundleIdentifier("org.libreoffice.script");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->adapterType, AdapterType::libreOffice);
    EXPECT_EQ(stored->displayName, "LibreOffice Writer");
    const auto selectedTimes = [&] {
        const auto& selected = ground.state().settings().selectedApplicationIDs;
        return std::count(selected.begin(), selected.end(), stored->id);
    };
    EXPECT_EQ(selectedTimes(), 1);

    // Switched off in its row, then picked again: on, its name kept, selected once.
    nextTurns();
    for (QWidget* row : visibleNamed(page.view.applications(), QStringLiteral("application"))) {
        if (row->property("applicationID").toString() == QString::fromStdString(stored->id)) {
            row->findChild<QAbstractButton*>(QStringLiteral("applicationEnabled"))->click();
        }
    }
    EXPECT_FALSE(repository.findByBundleIdentifier("org.libreoffice.script")->enabled);
    page.picker->fileAnswers = {writer};
    add.click();
    EXPECT_TRUE(repository.findByBundleIdentifier("org.libreoffice.script")->enabled);
    EXPECT_EQ(selectedTimes(), 1);

    // Anything but an application alerts and stores nothing; a cancelled pick does nothing.
    const std::size_t count = repository.all().size();
    const UserSettings settings = ground.state().settings();
    for (const fs::path& file :
         {write("site.desktop", "[Desktop Entry]\nType=Link\nName=Site\nURL=https://a.example\n"),
          write("garbage.desktop",
                "\x7f"
                "ELF garbage")}) {
        SCOPED_TRACE(file.filename().string());
        ground.state().setAlertMessage(std::nullopt);
        page.picker->fileAnswers = {file};
        add.click();
        EXPECT_EQ(ground.state().alertMessage(), "That item is not a valid application.");
        EXPECT_EQ(repository.all().size(), count);
    }
    ground.state().setAlertMessage(std::nullopt);
    add.click();
    EXPECT_FALSE(ground.state().alertMessage());
    EXPECT_EQ(ground.state().settings(), settings);
}

TEST(ApplicationsCard, AddApplicationOffersTheInstalledApplicationsAndMarksTheAddedOnes) {
    ScreenFixture ground;
    TemporaryFolder folder;
    const fs::path icon = folder / "mousepad.png";
    QImage image(48, 48, QImage::Format_ARGB32);
    image.fill(QColor(0x3d, 0x8b, 0xd9));
    ASSERT_TRUE(image.save(QString::fromStdString(icon.string())));
    auto& locator = ground.harness().locator.backend();
    locator.install("org.xfce.mousepad", {"/usr/share/applications/org.xfce.mousepad.desktop",
                                          "Mousepad", icon.string()});
    locator.install("org.kde.kate", {"/usr/share/applications/org.kde.kate.desktop", "Kate"});
    locator.install("org.gnome.TextEditor", {"/usr/share/applications/org.gnome.TextEditor.desktop",
                                             "Text Editor", "accessories-text-editor"});
    locator.install("org.xfce.mousepad-settings",
                    {"/usr/share/applications/org.xfce.mousepad-settings.desktop",
                     "Mousepad Settings", std::nullopt, true});
    // Our own entry: Quorvane is never one to track.
    locator.install(std::string(kOwnBundleIdentifier),
                    {"/usr/share/applications/quorvane.desktop", "Quorvane", "quorvane"});
    // Added by an earlier version under its window's class, which its program names.
    locator.install("org.gnome.gedit",
                    {.location = "/usr/share/applications/org.gnome.gedit.desktop",
                     .displayName = "gedit",
                     .formerBundleIdentifiers = {"gedit"}});
    const Date now = ground.clock().now();
    ground.container().applicationRepository().insert(WritingApplication{
        .id = makeUUIDString(),
        .bundleIdentifier = "Gedit",
        .displayName = "Gedit",
        .adapterType = AdapterType::generic,
        .enabled = true,
        .automaticTrackingEnabled = true,
        .createdAt = now,
        .updatedAt = now,
    });
    SettingsPage page(ground.state());
    showScreen(page.view);
    auto& add = page.child<QAbstractButton>(QStringLiteral("addApplication"));
    const auto& repository = ground.container().applicationRepository();
    const auto rowsBefore = repository.all().size();
    const std::vector<std::string> selectedBefore =
        ground.state().settings().selectedApplicationIDs;

    add.click();
    nextTurns();
    app::settings::ApplicationPicker* picker = openPicker(page.view);
    ASSERT_NE(picker, nullptr);
    QWidget* sheet = picker->window();
    EXPECT_EQ(sheet->windowTitle(), "Add Application");
    // By name; gedit (recorded under its window's class) and Microsoft Word are offered as
    // added, the settings entry is kept out of menus, and Quorvane is not offered. An added one
    // is the first row, so the picture shows its mark on the selection.
    EXPECT_EQ(picker->shownNames(),
              (QStringList{"gedit", "Kate", "Microsoft Word", "Mousepad", "Text Editor"}));
    EXPECT_EQ(picker->shownAddedNames(), (QStringList{"gedit", "Microsoft Word"}));
    saveLightAndDark(*sheet, QStringLiteral("settings-add-application"), sheet->size());

    auto* search = picker->findChild<QLineEdit*>(QStringLiteral("applicationSearch"));
    QTest::keyClicks(search, QStringLiteral("PAD"));
    EXPECT_EQ(picker->shownNames(), QStringList{"Mousepad"});
    EXPECT_TRUE(picker->shownAddedNames().isEmpty());
    saveLightAndDark(*sheet, QStringLiteral("settings-add-application-search"), sheet->size());
    QTest::keyClicks(search, QStringLiteral("x"));
    EXPECT_TRUE(picker->shownNames().isEmpty());
    EXPECT_FALSE(
        picker->findChild<QAbstractButton*>(QStringLiteral("addPickedApplication"))->isEnabled());
    QTest::keyClick(search, Qt::Key_Backspace);
    // Return adds the one the search leaves.
    QTest::keyClick(search, Qt::Key_Return);
    nextTurns();
    EXPECT_EQ(openPicker(page.view), nullptr);
    const auto stored = repository.findByBundleIdentifier("org.xfce.mousepad");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->displayName, "Mousepad");
    EXPECT_EQ(stored->adapterType, AdapterType::generic);
    EXPECT_TRUE(stored->enabled);
    // Added to what was selected, which stays.
    std::vector<std::string> selected = selectedBefore;
    selected.push_back(stored->id);
    EXPECT_EQ(ground.state().settings().selectedApplicationIDs, selected);
    EXPECT_EQ(repository.all().size(), rowsBefore + 1);

    // Added now, so marked too; the picture shows the marks on rows that are not selected.
    // Cancel leaves everything as it was.
    add.click();
    nextTurns();
    picker = openPicker(page.view);
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->shownNames(),
              (QStringList{"gedit", "Kate", "Microsoft Word", "Mousepad", "Text Editor"}));
    EXPECT_EQ(picker->shownAddedNames(), (QStringList{"gedit", "Microsoft Word", "Mousepad"}));
    picker->findChild<QListWidget*>(QStringLiteral("installedApplications"))->setCurrentRow(1);
    saveLightAndDark(*picker->window(), QStringLiteral("settings-add-application-added"),
                     picker->window()->size());
    picker->findChild<QAbstractButton*>(QStringLiteral("cancelApplicationPicker"))->click();
    nextTurns();
    EXPECT_EQ(openPicker(page.view), nullptr);
    EXPECT_EQ(repository.all().size(), rowsBefore + 1);
}

// How gedit stands in the store when the writer picks it in "Add Application".
struct PickedCase {
    const char* name;
    // The id its row is stored under; none: no row.
    const char* storedID;
    bool enabled;
};

const PickedCase kPickedCases[] = {
    {"not added", nullptr, false},
    // Switched on and off again in the onboarding, or put back by a refresh: on, not selected.
    {"added, not selected", "org.gnome.gedit", true},
    {"added, switched off", "org.gnome.gedit", false},
    {"added under its window's class", "Gedit", true},
};

// Choosing an application tracks it in one row: a new one when none stands for it, else that
// row switched on, its name and type kept; either way selected once, beside what was selected.
// Chosen in the list, or through "Other…" with its desktop entry.
TEST(ApplicationsCard, ChoosingAnApplicationSwitchesOnAndSelectsItsOneRow) {
    TemporaryFolder xdg;
    const fs::path entry = xdg / "applications/org.gnome.gedit.desktop";
    fs::create_directories(entry.parent_path());
    std::ofstream(entry, std::ios::binary)
        << "[Desktop Entry]\nType=Application\nName=gedit\nExec=gedit %U\n";
    for (const bool throughFile : {false, true}) {
        for (const PickedCase& picked : kPickedCases) {
            SCOPED_TRACE(std::string(picked.name) +
                         (throughFile ? ", its file through Other…" : ""));
            ScreenFixture ground;
            auto& locator = ground.harness().locator.backend();
            locator.install("org.gnome.gedit",
                            {.location = "/usr/share/applications/org.gnome.gedit.desktop",
                             .displayName = "gedit",
                             .formerBundleIdentifiers = {"gedit"}});
            locator.install("org.kde.kate",
                            {"/usr/share/applications/org.kde.kate.desktop", "Kate"});
            const auto& repository = ground.container().applicationRepository();
            // What the writer had selected before: the fixture's first recorded application.
            ASSERT_FALSE(repository.all().empty());
            const std::string otherID = repository.all().front().id;
            std::optional<WritingApplication> stored;
            if (picked.storedID != nullptr) {
                const Date then = ground.clock().now();
                // A name and type of its own, which taking the row up again must keep.
                stored = WritingApplication{
                    .id = makeUUIDString(),
                    .bundleIdentifier = picked.storedID,
                    .displayName = "Gedit",
                    .adapterType = AdapterType::obsidian,
                    .enabled = picked.enabled,
                    .automaticTrackingEnabled = picked.enabled,
                    .createdAt = then,
                    .updatedAt = then,
                };
                repository.insert(*stored);
            }
            ground.state().changeSettings([&otherID](UserSettings& settings) {
                settings.selectedApplicationIDs = {otherID};
            });
            ground.advance(60);
            SettingsPage page(ground.state());
            showScreen(page.view);

            page.child<QAbstractButton>(QStringLiteral("addApplication")).click();
            nextTurns();
            app::settings::ApplicationPicker* picker = openPicker(page.view);
            ASSERT_NE(picker, nullptr);
            // Beside the fixture's Microsoft Word, which is added.
            EXPECT_EQ(picker->shownNames(), (QStringList{"gedit", "Kate", "Microsoft Word"}));
            EXPECT_EQ(picker->shownAddedNames(), stored ? (QStringList{"gedit", "Microsoft Word"})
                                                        : QStringList{"Microsoft Word"});
            if (throughFile) {
                page.picker->fileAnswers = {entry};
                picker->findChild<QAbstractButton*>(QStringLiteral("otherApplication"))->click();
            } else {
                QTest::keyClicks(picker->findChild<QLineEdit*>(QStringLiteral("applicationSearch")),
                                 QStringLiteral("gedit"));
                picker->findChild<QAbstractButton*>(QStringLiteral("addPickedApplication"))
                    ->click();
            }
            nextTurns();
            EXPECT_EQ(openPicker(page.view), nullptr);

            std::vector<WritingApplication> rows;
            for (WritingApplication& row : repository.all()) {
                if (row.bundleIdentifier == "org.gnome.gedit" || row.bundleIdentifier == "Gedit") {
                    rows.push_back(std::move(row));
                }
            }
            ASSERT_EQ(rows.size(), 1u);
            const WritingApplication& row = rows.front();
            EXPECT_TRUE(row.enabled);
            EXPECT_TRUE(row.automaticTrackingEnabled);
            EXPECT_EQ(row.updatedAt, ground.clock().now());
            if (stored) {
                EXPECT_EQ(row.id, stored->id);
                EXPECT_EQ(row.bundleIdentifier, stored->bundleIdentifier);
                EXPECT_EQ(row.displayName, stored->displayName);
                EXPECT_EQ(row.adapterType, stored->adapterType);
            } else {
                EXPECT_EQ(row.bundleIdentifier, "org.gnome.gedit");
                EXPECT_EQ(row.displayName, "gedit");
            }
            EXPECT_EQ(ground.state().settings().selectedApplicationIDs,
                      (std::vector<std::string>{otherID, row.id}));
        }
    }
}

// Every visible text under `root` whole: not cut by what holds it, nor narrower than its line.
void expectWholeTexts(const QWidget& root) {
    for (const QLabel* label : root.findChildren<QLabel*>()) {
        if (!label->isVisible() || label->text().isEmpty()) {
            continue;
        }
        SCOPED_TRACE(label->text().toStdString());
        const QRect inRoot(label->mapTo(&root, QPoint()), label->size());
        EXPECT_TRUE(root.rect().contains(inRoot));
        if (!label->wordWrap()) {
            EXPECT_GE(label->width(), label->minimumSizeHint().width());
        }
    }
}

// The Applications card and the "Add Application" sheet in the page beside the sidebar of a
// 1280 × 800 and a 1366 × 768 window, light and dark, after "How to install" found no browser
// while the page was shown: every text whole, every control Tab reaches showing its focus, and
// pictures with the keyboard's focus on an application's switch and in the sheet's list.
TEST(ApplicationsCard, AtTwoWindowSizesEveryTextIsWholeAndTheFocusShows) {
    for (const QSize size : {QSize(1060, 800), QSize(1146, 768)}) {
        SCOPED_TRACE(size.width());
        ScreenFixture ground;
        auto& locator = ground.harness().locator.backend();
        locator.install("org.gnome.gedit",
                        {"/usr/share/applications/org.gnome.gedit.desktop", "gedit"});
        locator.install("org.kde.kate", {"/usr/share/applications/org.kde.kate.desktop", "Kate"});
        ASSERT_TRUE(app::settings::recordApplication(
            ground.state(), {"org.gnome.gedit", "gedit", AdapterType::generic}));
        ground.harness().urlOpener->starts = false;
        SettingsPage page(ground.state());
        page.view.resize(size);
        page.view.show();
        page.view.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&page.view));
        nextTurns();
        ApplicationsCard& card = page.view.applications();
        auto* scroll = qobject_cast<QScrollArea*>(card.parentWidget());
        for (QWidget* up = card.parentWidget(); scroll == nullptr && up != nullptr;
             up = up->parentWidget()) {
            scroll = qobject_cast<QScrollArea*>(up);
        }
        ASSERT_NE(scroll, nullptr);
        const auto cardInSight = [&] {
            scroll->verticalScrollBar()->setValue(card.mapTo(scroll->widget(), QPoint()).y() - 16);
            nextTurns();
        };
        cardInSight();

        page.child<QAbstractButton>(QStringLiteral("googleDocsSetup")).click();
        nextTurns();
        ASSERT_TRUE(page.child<QWidget>(QStringLiteral("googleDocsSetupNote")).isVisible());
        expectWholeTexts(card);
        cardInSight();
        EXPECT_EQ(tabStopsWithoutVisibleFocus(card), std::vector<std::string>{});
        auto* enabled = visibleNamed<app::design::GlassSwitch>(card, "applicationEnabled").value(0);
        ASSERT_NE(enabled, nullptr);
        tabTo(*enabled);
        ASSERT_TRUE(enabled->hasFocus());
        cardInSight();
        const QString suffix = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        saveLightAndDark(page.view, QStringLiteral("settings-applications-focus-") + suffix, size);

        page.child<QAbstractButton>(QStringLiteral("addApplication")).click();
        nextTurns();
        app::settings::ApplicationPicker* picker = openPicker(page.view);
        ASSERT_NE(picker, nullptr);
        QWidget* sheet = picker->window();
        sheet->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
        EXPECT_EQ(picker->shownAddedNames(), (QStringList{"gedit", "Microsoft Word"}));
        expectWholeTexts(*sheet);
        EXPECT_EQ(tabStopsWithoutVisibleFocus(*sheet), std::vector<std::string>{});
        auto* list = picker->findChild<QListWidget*>(QStringLiteral("installedApplications"));
        tabTo(*list);
        ASSERT_TRUE(list->hasFocus());
        saveLightAndDark(*sheet, QStringLiteral("settings-add-application-focus-") + suffix,
                         sheet->size());
        picker->findChild<QAbstractButton*>(QStringLiteral("cancelApplicationPicker"))->click();
        nextTurns();
    }
}

TEST(ApplicationsCard, RefreshAddsInstalledWritingApplicationsOnly) {
    ScreenFixture ground;
    SettingsPage page(ground.state());
    recordOnly(ground, {});
    ASSERT_TRUE(app::settings::recordApplication(
        ground.state(),
        {"org.libreoffice.script", "LibreOffice Writer", AdapterType::libreOffice}));
    ASSERT_TRUE(app::settings::recordApplication(
        ground.state(), {"com.microsoft.Word", "Microsoft Word", AdapterType::word}));
    auto& locator = ground.harness().locator.backend();
    locator.install("org.libreoffice.script", {"/apps/libreoffice-writer.desktop", "Writer"});
    locator.install("md.obsidian", {"/apps/obsidian.desktop", "Obsidian"});
    locator.install("org.mozilla.firefox", {"/apps/firefox.desktop", "Firefox"});
    showScreen(page.view);
    const auto selected = ground.state().settings().selectedApplicationIDs;

    page.child<QAbstractButton>(QStringLiteral("refreshApplications")).click();
    nextTurns();

    EXPECT_EQ(rows(page.view.applications()),
              (std::vector<std::pair<QString, bool>>{
                  {"Microsoft Word", true}, {"LibreOffice Writer", false}, {"Obsidian", false}}));
    EXPECT_TRUE(
        ground.container().applicationRepository().findByBundleIdentifier("md.obsidian")->enabled);
    EXPECT_EQ(ground.state().settings().selectedApplicationIDs, selected);
}

TEST(ApplicationsCard, RepaintsReadNothingAndADataChangeReloadsOnce) {
    ScreenFixture ground;
    SettingsPage page(ground.state());
    showScreen(page.view);
    ApplicationsCard& card = page.view.applications();
    const auto loads = card.model().loadCount();
    const auto backupLoads = page.view.dataCard().model().loadCount();

    ground.database().mark();
    page.view.repaint();
    card.repaint();
    EXPECT_EQ(ground.database().statementsSinceMark(), 0u);

    ground.state().refresh();
    nextTurns();
    EXPECT_EQ(card.model().loadCount(), loads + 1);
    EXPECT_EQ(page.view.dataCard().model().loadCount(), backupLoads + 1);
}

}  // namespace
}  // namespace lexmoor::testing
