#include "screens/settings/ApplicationsCard.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/AppStateHarness.h"
#include "app/design/DesignTestSupport.h"
#include "app/screens/ScreenTestSupport.h"
#include "app/settings/KeyboardTestSupport.h"
#include "app/settings/SettingsTestSupport.h"
#include "app/support/Grab.h"
#include "app/support/SchemeGrab.h"
#include "app/support/ScreenFixture.h"
#include "design/FocusRing.h"
#include "design/GlassSwitch.h"
#include "design/SmallViews.h"
#include "fakes/RecordingDatabase.h"
#include "model/Uuid.h"
#include "screens/settings/DataManagementCard.h"
#include "screens/settings/SettingsStepper.h"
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
            page.choose(*picker, QStringLiteral("gedit"),
                        throughFile ? std::optional(entry) : std::nullopt);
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

// --- The keyboard ---

// The settings page in a shown and active window, as the keyboard meets it, with only the given
// applications recorded.
struct KeyboardPage {
    static constexpr QSize kSize{1060, 800};

    explicit KeyboardPage(const std::vector<std::pair<std::string, AdapterType>>& recorded) {
        // The pictures' fonts from the start, so a grab moves nothing.
        pinFonts();
        recordOnly(ground, recorded);
        page.view.resize(kSize);
        page.view.show();
        page.view.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&page.view));
        nextTurns();
    }

    ApplicationsCard& card() { return page.view.applications(); }

    // The shown control of this name in the row of `application`; the Google Docs row has no
    // name of its own.
    template <class Widget = QAbstractButton>
    Widget* inRow(const QString& application, const char* control) {
        for (QWidget* row : visibleNamed(card(), QStringLiteral("application"))) {
            if (row->findChild<QLabel*>(QStringLiteral("applicationName"))->text() == application) {
                return visibleNamed<Widget>(*row, QString::fromLatin1(control)).value(0);
            }
        }
        return visibleNamed<Widget>(card(), QString::fromLatin1(control)).value(0);
    }

    // After a change of the list: the engine's reload and the card's.
    void settle() {
        ground.settle();
        nextTurns();
    }

    // The last control before the card: the session recording's tolerance stepper, whose "−"
    // is disabled at 0.
    QWidget& beforeCard() {
        auto& stepper = page.child<app::settings::SettingsStepper>(
            QStringLiteral("automaticSessionNetToleranceWords"));
        QWidget* last = nullptr;
        for (auto* button : stepper.findChildren<QToolButton*>()) {
            if (button->isEnabled()) {
                last = button;
            }
        }
        return *last;
    }

    // The first control after the card: the first day of the writing schedule.
    std::string afterCard() {
        const int day =
            app::settings::SettingsView::weekdayOrder(ground.state().settings().weekStart).front();
        return QStringLiteral("schedule-%1").arg(day).toStdString();
    }

    ScreenFixture ground;
    SettingsPage page{ground.state()};
};

// Pressing Tab from the card before it walks the card as it reads: Google Docs at the top,
// then each row's switch and bin, then "Add Application…" and the refresh, then the schedule
// below; Shift+Tab walks back through the same. So after every kind of rebuild of the rows,
// which Qt would otherwise put after the last control of the whole window.
TEST(ApplicationsCardKeyboard, TabMeetsTheRowsWhereTheyStandAfterEveryRebuild) {
    const std::vector<std::pair<std::string, AdapterType>> three{
        {"Abiword", AdapterType::generic},
        {"Kate", AdapterType::generic},
        {"Mousepad", AdapterType::generic}};
    const std::vector<std::string> connect{"googleDocsSetup", "googleDocsConnectButton"};
    const auto rows = [](std::initializer_list<const char*> names) {
        std::vector<std::string> stops;
        for (const char* name : names) {
            stops.push_back(std::string("applicationEnabled ") + name);
            stops.push_back(std::string("removeApplication ") + name);
        }
        return stops;
    };
    const std::vector<std::string> buttons{"addApplication", "refreshApplications"};
    const struct {
        const char* name;
        std::vector<std::pair<std::string, AdapterType>> recorded;
        std::function<void(KeyboardPage&)> change;
        std::vector<std::vector<std::string>> card;
    } cases[] = {
        {"the first load",
         three,
         [](KeyboardPage&) {},
         {connect, rows({"Abiword", "Kate", "Mousepad"}), buttons}},
        {"a switch turned off",
         three,
         [](KeyboardPage& page) {
             page.inRow(QStringLiteral("Kate"), "applicationEnabled")->click();
         },
         {connect, rows({"Abiword", "Kate", "Mousepad"}), buttons}},
        {"the refresh",
         three,
         [](KeyboardPage& page) {
             page.ground.harness().locator.backend().install(
                 "md.obsidian", {"/usr/share/applications/obsidian.desktop", "Obsidian"});
             page.page.child<QAbstractButton>(QStringLiteral("refreshApplications")).click();
         },
         // Microsoft Word is installed beside them; it counts words, so it leads.
         {connect, rows({"Microsoft Word", "Abiword", "Kate", "Mousepad", "Obsidian"}), buttons}},
        {"an application added",
         three,
         [](KeyboardPage& page) {
             ASSERT_TRUE(app::settings::recordApplication(
                 page.ground.state(),
                 {"org.example.Focuswriter", "Focuswriter", AdapterType::generic}));
         },
         {connect, rows({"Abiword", "Focuswriter", "Kate", "Mousepad"}), buttons}},
        {"an application removed",
         three,
         [](KeyboardPage& page) {
             page.inRow(QStringLiteral("Kate"), "removeApplication")->click();
         },
         {connect, rows({"Abiword", "Mousepad"}), buttons}},
        {"a new data version",
         three,
         [](KeyboardPage& page) { page.ground.state().refresh(); },
         {connect, rows({"Abiword", "Kate", "Mousepad"}), buttons}},
        // Connected, Google Docs is a row of the list, the first, in place of the pairing.
        {"Google Docs connected",
         {{"Google Docs", AdapterType::googleDocs}, {"Kate", AdapterType::generic}},
         [](KeyboardPage&) {},
         {{"googleDocsEnabled", "googleDocsSetup", "googleDocsDisconnect"},
          rows({"Kate"}),
          buttons}},
        {"no application", {}, [](KeyboardPage&) {}, {connect, buttons}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        KeyboardPage page(test.recorded);
        test.change(page);
        page.settle();

        std::vector<std::string> card;
        for (const std::vector<std::string>& part : test.card) {
            card.insert(card.end(), part.begin(), part.end());
        }
        std::vector<std::string> forward = card;
        forward.push_back(page.afterCard());
        page.beforeCard().setFocus(Qt::TabFocusReason);
        EXPECT_EQ(walk(static_cast<int>(forward.size())), forward);

        std::vector<std::string> back = reversed(card);
        back.push_back("automaticSessionNetToleranceWords");
        EXPECT_EQ(walk(static_cast<int>(back.size()), false), back);
    }
}

// The ring of a keyboard-focused switch, and the picture around it with the focus differing
// from the one without.
void expectRingOn(KeyboardPage& page, app::design::GlassSwitch& target) {
    QWidget& window = page.page.view;
    const QImage focused = grab(window, window.size());
    EXPECT_TRUE(showsRingAround(focused, window, target));
    target.clearFocus();
    const QImage unfocused = grab(window, window.size());
    const QRect around =
        QRect(target.mapTo(&window, QPoint()), target.size()).adjusted(-4, -4, 4, 4);
    EXPECT_TRUE(focused.copy(around) != unfocused.copy(around));
    target.setFocus(Qt::OtherFocusReason);
}

// A switch pressed by Space (or clicked) rebuilds the rows: the rebuilt row's switch of the
// same application takes the focus back, with its ring when the keyboard brought it there,
// and Tab goes on from it. Google Docs's switch alike.
TEST(ApplicationsCardKeyboard, ASwitchKeepsTheFocusThroughTheRebuildItCauses) {
    const struct {
        const char* name;
        QString application;
        const char* control;
        bool byKeyboard;
        const char* next;
    } cases[] = {
        {"Space on an application's switch", QStringLiteral("Kate"), "applicationEnabled", true,
         "removeApplication Kate"},
        {"a click on an application's switch", QStringLiteral("Kate"), "applicationEnabled", false,
         "removeApplication Kate"},
        {"Space on Google Docs's switch", QString(), "googleDocsEnabled", true, "googleDocsSetup"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        KeyboardPage page({{"Abiword", AdapterType::generic},
                           {"Google Docs", AdapterType::googleDocs},
                           {"Kate", AdapterType::generic},
                           {"Mousepad", AdapterType::generic}});
        QPointer<app::design::GlassSwitch> pressed =
            page.inRow<app::design::GlassSwitch>(test.application, test.control);
        ASSERT_FALSE(pressed.isNull());
        ASSERT_TRUE(pressed->isChecked());
        if (test.byKeyboard) {
            tabTo(*pressed);
            QTest::keyClick(pressed, Qt::Key_Space);
        } else {
            QTest::mouseClick(pressed, Qt::LeftButton);
        }
        page.settle();

        // A new row, its switch off and holding the focus.
        EXPECT_TRUE(pressed.isNull() || !pressed->isVisible());
        auto* now = page.inRow<app::design::GlassSwitch>(test.application, test.control);
        ASSERT_NE(now, nullptr);
        EXPECT_NE(now, pressed.data());
        EXPECT_FALSE(now->isChecked());
        EXPECT_TRUE(now->hasFocus());
        if (test.byKeyboard) {
            EXPECT_TRUE(wholeInSight(*now, app::design::FocusRing::kReach));
            expectRingOn(page, *now);
            if (test.application == QStringLiteral("Kate")) {
                saveLightAndDark(page.page.view,
                                 QStringLiteral("settings-applications-switch-keeps-focus"),
                                 KeyboardPage::kSize);
            }
        }
        EXPECT_EQ(walk(1), std::vector<std::string>{test.next});
    }
}

// A bin used from the keyboard removes its row: the focus goes to the switch of the row that
// took its place, of the row above when it was the last, and to "Add Application…" when no
// row is left; Tab goes on from there.
TEST(ApplicationsCardKeyboard, TheBinPassesTheFocusToTheNextRow) {
    const std::vector<std::pair<std::string, AdapterType>> three{
        {"Abiword", AdapterType::generic},
        {"Kate", AdapterType::generic},
        {"Mousepad", AdapterType::generic}};
    const struct {
        const char* name;
        std::vector<std::pair<std::string, AdapterType>> recorded;
        QString removed;
        std::vector<std::string> thenTab;
    } cases[] = {
        {"the first row",
         three,
         QStringLiteral("Abiword"),
         {"applicationEnabled Kate", "removeApplication Kate"}},
        {"a middle row",
         three,
         QStringLiteral("Kate"),
         {"applicationEnabled Mousepad", "removeApplication Mousepad", "addApplication"}},
        {"the last row",
         three,
         QStringLiteral("Mousepad"),
         {"applicationEnabled Kate", "removeApplication Kate", "addApplication"}},
        {"the only row",
         {{"Kate", AdapterType::generic}},
         QStringLiteral("Kate"),
         {"addApplication", "refreshApplications"}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        KeyboardPage page(test.recorded);
        QToolButton* bin = page.inRow<QToolButton>(test.removed, "removeApplication");
        ASSERT_NE(bin, nullptr);
        tabTo(*bin);
        ASSERT_TRUE(bin->hasFocus());
        QTest::keyClick(bin, Qt::Key_Space);
        page.settle();

        for (const auto& [shown, badge] : rows(page.card())) {
            EXPECT_NE(shown, test.removed);
        }
        EXPECT_EQ(focusName(), test.thenTab.front());
        if (auto* focused = qobject_cast<app::design::GlassSwitch*>(QApplication::focusWidget())) {
            EXPECT_TRUE(wholeInSight(*focused, app::design::FocusRing::kReach));
            expectRingOn(page, *focused);
            if (test.removed == QStringLiteral("Kate")) {
                saveLightAndDark(page.page.view,
                                 QStringLiteral("settings-applications-bin-passes-focus"),
                                 KeyboardPage::kSize);
            }
        }
        const std::vector<std::string> after(test.thenTab.begin() + 1, test.thenTab.end());
        EXPECT_EQ(walk(static_cast<int>(after.size())), after);
    }
}

// The page's scroll area, and a scroll that leaves `control` (with its ring) whole in sight at
// the bottom edge of the page, so that anything added above it moves it out.
QScrollBar& pageScroll(KeyboardPage& page) {
    return *page.page.view.scrollArea().verticalScrollBar();
}

void putAtTheBottomEdge(KeyboardPage& page, QWidget& control) {
    QScrollArea& area = page.page.view.scrollArea();
    const int bottom = control.mapTo(area.widget(), QPoint(0, control.height())).y() +
                       app::design::FocusRing::kReach;
    area.verticalScrollBar()->setValue(bottom - area.viewport()->height());
    ASSERT_TRUE(wholeInSight(control, app::design::FocusRing::kReach));
}

// A rebuild that moves the keyboard's focus keeps it in sight, with its whole ring, once the new
// rows are placed: the refresh adds rows above the button that keeps the focus; the only row's
// bin gives the focus to "Add Application…". The mouse's focus leaves the page where it was.
TEST(ApplicationsCardKeyboard, ARebuildKeepsTheKeyboardsFocusInSight) {
    const struct {
        const char* name;
        const char* pressed;
        bool byKeyboard;
        const char* focused;
    } cases[] = {
        {"the refresh by Space", "refreshApplications", true, "refreshApplications"},
        {"the only row's bin by Space", "removeApplication", true, "addApplication"},
        {"the refresh clicked", "refreshApplications", false, "refreshApplications"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        KeyboardPage page({{"Kate", AdapterType::generic}});
        page.ground.harness().locator.backend().install(
            "md.obsidian", {"/usr/share/applications/obsidian.desktop", "Obsidian"});
        auto* pressed = test.pressed == std::string("removeApplication")
                            ? page.inRow(QStringLiteral("Kate"), test.pressed)
                            : &page.page.child<QAbstractButton>(test.pressed);
        ASSERT_NE(pressed, nullptr);
        if (test.byKeyboard) {
            tabTo(*pressed);
        }
        putAtTheBottomEdge(page, *pressed);
        const int scrolled = pageScroll(page).value();
        if (test.byKeyboard) {
            QTest::keyClick(pressed, Qt::Key_Space);
        } else {
            QTest::mouseClick(pressed, Qt::LeftButton);
        }
        page.settle();

        EXPECT_EQ(focusName(), test.focused);
        auto* focused = qobject_cast<QWidget*>(QApplication::focusWidget());
        ASSERT_NE(focused, nullptr);
        if (test.byKeyboard) {
            EXPECT_TRUE(wholeInSight(*focused, app::design::FocusRing::kReach));
            const QImage picture = grab(page.page.view, KeyboardPage::kSize);
            EXPECT_TRUE(showsRingAround(picture, page.page.view, *focused));
            saveArtifact(picture, QStringLiteral("settings-applications-rebuild-in-sight-%1")
                                      .arg(QString::fromLatin1(test.pressed)));
        } else {
            EXPECT_EQ(pageScroll(page).value(), scrolled);
        }
    }
}

}  // namespace
}  // namespace lexmoor::testing
