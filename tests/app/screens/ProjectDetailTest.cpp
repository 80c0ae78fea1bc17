#include <gtest/gtest.h>
#include <QAccessible>
#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <filesystem>
#include <fstream>

#include "app/AppStateHarness.h"
#include "app/QtTestApplication.h"
#include "app/design/DesignTestSupport.h"
#include "app/screens/ScreenTestSupport.h"
#include "app/support/Grab.h"
#include "app/support/SchemeGrab.h"
#include "app/support/ScreenFixture.h"
#include "app/support/ZoneAndLocale.h"
#include "design/FocusRing.h"
#include "design/FormControls.h"
#include "fakes/FakeFilePicker.h"
#include "fakes/RecordingDatabase.h"
#include "fakes/RecordingNotificationSender.h"
#include "model/CalendarContext.h"
#include "screens/work/ProjectDetailModel.h"
#include "screens/work/ProjectDetailView.h"
#include "screens/work/ProjectsView.h"
#include "services/BackupService.h"
#include "services/ProjectAssociationService.h"
#include "services/ProjectService.h"
#include "services/SessionService.h"
#include "shell/AppState.h"
#include "statistics/StatisticsService.h"
#include "store/FileAccessBookmarkStore.h"
#include "store/PreferencesStore.h"
#include "store/SQLiteDatabase.h"

namespace lexmoor::testing {
namespace {

namespace fs = std::filesystem;
using app::screens::DayTotal;
using app::screens::ProjectDetailView;

QString firstText(const QWidget& root, const char* name) {
    const QStringList texts = visibleTexts(root, QString::fromLatin1(name));
    return texts.isEmpty() ? QString() : texts.front();
}

// The page of `projectID`, shown through the projects screen as the window would.
struct OpenPage {
    explicit OpenPage(ScreenFixture& ground, const std::string& projectID) : view(ground.state()) {
        ground.state().setSelectedProjectID(projectID);
        showScreen(view);
    }
    ProjectDetailView& page() const { return *view.page(); }
    app::screens::ProjectsView view;
};

Project projectWith(ScreenFixture& ground, const std::string& title,
                    std::optional<std::int64_t> target, std::int64_t words) {
    return ground.container().projects()->createProject(title, ProjectType::article, std::nullopt,
                                                        target, words, std::nullopt, false);
}

TEST(ProjectDetail, AheadOrBehindSentences) {
    struct Case {
        std::int64_t days;
        const char* text;
    };
    for (const Case& row :
         {Case{0, "Right on schedule."}, Case{1, "About 1 day ahead of schedule."},
          Case{-3, "About 3 days behind schedule."}, Case{-1, "About 1 day behind schedule."},
          Case{INT64_MIN, "About 9223372036854775808 days behind schedule."}}) {
        DeadlinePlan plan;
        plan.daysAheadOrBehind = row.days;
        EXPECT_EQ(app::screens::aheadBehindText(plan), QString::fromLatin1(row.text));
    }
}

TEST(ProjectDetail, DayTotalsSumNetWordsByCalendarDayTheOpenSessionIncluded) {
    ZoneAndLocale guard("America/New_York", "en_US");
    const CalendarContext calendar = CalendarContext::current(1);
    const auto at = [&](int day, int hour) {
        return calendar.addingDays(day, calendar.startOfDay(Date(1'741'780'800))) + hour * 3600.0;
    };
    const auto session = [](Date start, std::optional<std::int64_t> net, bool open = false) {
        Session s;
        s.startedAt = start;
        s.netWordChange = net;
        if (!open) {
            s.endedAt = start + 600;
        }
        return s;
    };
    const std::vector<Session> sessions{
        session(at(2, 9), 40, true),       // today, still open
        session(at(0, 23), -100),          // late on day 0
        session(at(0, 8), 300),            // early on day 0
        session(at(0, 12), std::nullopt),  // adds nothing
        session(at(1, 10), -50),           // a day that lost words
    };
    const std::vector<DayTotal> totals = app::screens::dayTotals(sessions, calendar);
    EXPECT_EQ(totals, (std::vector<DayTotal>{{at(0, 0), 200}, {at(1, 0), -50}, {at(2, 0), 40}}));
}

TEST(ProjectDetail, RingTextsAndBadges) {
    qtTestApplication();
    ScreenFixture ground;
    struct Case {
        const char* title;
        std::optional<std::int64_t> target;
        std::int64_t words;
        const char* ring;
        const char* remaining;  // null: no line
        const char* percent;
    };
    for (const Case& row :
         {Case{"No target", std::nullopt, 1200, "1,200 / —", nullptr, "0%"},
          Case{"Zero target", 0, 1200, "1,200 / 0", "0 remaining", "0%"},
          Case{"Past target", 1000, 1500, "1,500 / 1,000", "0 remaining", "100%"}}) {
        SCOPED_TRACE(row.title);
        const Project project = projectWith(ground, row.title, row.target, row.words);
        OpenPage open(ground, project.id);
        const ProjectDetailView& page = open.page();
        EXPECT_EQ(firstText(page, "ringText"), QString::fromUtf8(row.ring));
        EXPECT_EQ(firstText(page, "ringRemaining"),
                  row.remaining ? QString::fromLatin1(row.remaining) : QString());
        EXPECT_EQ(visibleNamed(page, QStringLiteral("currentBadge")).size(), 0);
        EXPECT_EQ(visibleNamed(page, QStringLiteral("setAsCurrent")).size(), 1);
        if (!row.target) {
            EXPECT_EQ(firstText(page, "planText"),
                      QStringLiteral("Set a target word count and a deadline to get a plan."));
            EXPECT_EQ(firstText(page, "projectionsText"),
                      QStringLiteral("Set a target word count to see projections."));
            EXPECT_EQ(firstText(page, "burnDownPlaceholder"),
                      QStringLiteral("Set a target and deadline to see this chart."));
        }
    }
    // Alpha is current: the badge and no button; its plan carries a status badge.
    OpenPage alpha(ground, ground.ground().alpha);
    EXPECT_EQ(visibleNamed(alpha.page(), QStringLiteral("currentBadge")).size(), 1);
    EXPECT_EQ(visibleNamed(alpha.page(), QStringLiteral("setAsCurrent")).size(), 0);
    EXPECT_EQ(visibleNamed(alpha.page(), QStringLiteral("planBadge")).size(), 1);
    EXPECT_EQ(alpha.page().velocityPicker().selection().toInt(),
              static_cast<int>(VelocityGranularity::weekly));
    EXPECT_EQ(alpha.page().model().data().velocity.granularity, VelocityGranularity::weekly);
    // Milestone targets: cut and grouped.
    const QStringList targets = visibleTexts(alpha.page(), QStringLiteral("milestoneTarget"));
    EXPECT_TRUE(targets.contains(QStringLiteral("25,000"))) << targets.join(u'|').toStdString();
    EXPECT_TRUE(targets.contains(QStringLiteral("2,500"))) << targets.join(u'|').toStdString();
    saveArtifact(grab(alpha.view, QSize(1280, 900)), "screens-project-page");
    QImage full = grab(alpha.page(), QSize(1280, alpha.page().column().sizeHint().height() + 120));
    saveArtifact(full, "screens-project-page-full");
    saveLightAndDark(alpha.view, QStringLiteral("project-page-1366x768"), QSize(1366, 768));

    // The velocity picker reloads the velocity only.
    ground.database().mark();
    alpha.page().velocityPicker().valueClicked(static_cast<int>(VelocityGranularity::daily));
    EXPECT_EQ(alpha.page().model().data().velocity.granularity, VelocityGranularity::daily);
    EXPECT_EQ(ground.database().statementsSinceMark(), 1u);
}

TEST(ProjectDetail, AProjectDeletedElsewhereIsNotFound) {
    qtTestApplication();
    ScreenFixture ground;
    const Project project = projectWith(ground, "Short-lived", 500, 0);
    OpenPage open(ground, project.id);
    ASSERT_TRUE(open.page().model().data().found());
    ground.container().projects()->delete_(project.id);
    ground.state().refresh();
    nextTurns();
    EXPECT_EQ(visibleNamed(open.page(), QStringLiteral("projectNotFound")).size(), 1);
    EXPECT_EQ(open.page().windowTitle(), QStringLiteral("Project"));
}

TEST(ProjectDetail, CompletingAMilestoneNotifiesOnlyWhenStored) {
    qtTestApplication();
    ScreenFixture ground;
    const Project project = projectWith(ground, "Milestones", std::nullopt, 0);
    const Milestone milestone = ground.container().projects()->addMilestone(
        project.id, "Act one", std::nullopt, std::nullopt);
    ground.state().changeSettings([](UserSettings& settings) {
        settings.notificationsEnabled = true;
        settings.notifyOnMilestones = true;
    });
    auto& sent = ground.harness().notifications->sent;
    OpenPage open(ground, project.id);
    auto& model = open.page().model();

    ground.database().execute(
        "CREATE TRIGGER refuse_milestones BEFORE UPDATE ON milestones BEGIN SELECT RAISE(ABORT, "
        "'no'); END;");
    const std::size_t before = sent.size();
    model.toggleMilestone(milestone);
    EXPECT_EQ(sent.size(), before);
    ground.database().execute("DROP TRIGGER refuse_milestones;");

    model.toggleMilestone(model.data().milestones.front());
    ASSERT_EQ(sent.size(), before + 1);
    ASSERT_TRUE(model.data().milestones.front().completedAt.has_value());
    model.toggleMilestone(model.data().milestones.front());
    EXPECT_EQ(sent.size(), before + 1);
    EXPECT_FALSE(model.data().milestones.front().completedAt.has_value());

    // Spaces and tabs alone keep "Add" disabled; a title is stored trimmed.
    nextTurns();
    QLineEdit* field = open.page().milestoneField();
    ASSERT_NE(field, nullptr);
    field->setText(QStringLiteral(" \t  "));
    EXPECT_FALSE(open.page().addMilestoneButton()->isEnabled());
    field->setText(QStringLiteral("  Act two "));
    ASSERT_TRUE(open.page().addMilestoneButton()->isEnabled());
    QTest::mouseClick(open.page().addMilestoneButton(), Qt::LeftButton);
    nextTurns();
    bool stored = false;
    for (const Milestone& m : ground.container().projects()->milestonesForProject(project.id)) {
        stored = stored || m.title == "Act two";
    }
    EXPECT_TRUE(stored);
    EXPECT_EQ(open.page().milestoneField()->text(), QString());
}

// The control named `name` in the row of `key` (a milestone's or a rule's identifier).
QWidget* inRow(const QWidget& page, const char* property, const std::string& key,
               const char* name) {
    for (QWidget* control : visibleNamed(page, QString::fromLatin1(name))) {
        if (control->parentWidget()->property(property).toString().toStdString() == key) {
            return control;
        }
    }
    return nullptr;
}

std::string focusName() {
    QWidget* focused = QApplication::focusWidget();
    return focused != nullptr ? describeControl(*focused) : std::string("no focus");
}

// A milestone's mark is a check box named by the milestone and checked when it is done, its
// bin says which it deletes; the keys that toggle, delete or add stay on the page through the
// rebuild each change brings, where a screen reader hears what changed.
TEST(ProjectDetail, MilestonesAreHeardAndTheKeysStayThroughTheirChanges) {
    qtTestApplication();
    ScreenFixture ground;
    const std::string words = ground.ground().milestoneWords;
    const std::string stretch = ground.ground().milestoneFraction;
    ground.state().setSelectedProjectID(ground.ground().alpha);
    app::screens::ProjectsView view(ground.state());
    view.resize(1280, 900);
    view.show();
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    nextTurns();
    ProjectDetailView& page = *view.page();
    const auto said = [](QWidget* control) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(control);
        return iface != nullptr ? iface->text(QAccessible::Name) : QString();
    };
    const auto done = [&page](const std::string& id) {
        for (const Milestone& milestone : page.model().data().milestones) {
            if (milestone.id == id) {
                return milestone.completedAt.has_value();
            }
        }
        return false;
    };
    // The generated history has passed both.
    ASSERT_TRUE(done(words));
    ASSERT_TRUE(done(stretch));
    QWidget* toggle = inRow(page, "milestoneID", stretch, "toggleMilestone");
    ASSERT_NE(toggle, nullptr);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(toggle);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::CheckBox);
    EXPECT_EQ(said(toggle), QStringLiteral("A first stretch"));
    EXPECT_TRUE(iface->state().checked);
    EXPECT_EQ(said(inRow(page, "milestoneID", words, "deleteMilestone")),
              QStringLiteral("Delete milestone 25,000 words"));
    EXPECT_EQ(said(inRow(page, "ruleID", ground.ground().rules.front(), "deleteRule")),
              QStringLiteral("Delete Folder rule /home/writer/Alpha"));

    // Space reopens it, and again marks it done: each time the rebuilt mark has the focus and
    // says what the model kept.
    tabTo(*toggle);
    // The mark as the keys leave it, on the shown page at a laptop's sizes, to be looked at.
    for (const QSize size : {QSize(1280, 800), QSize(1366, 768)}) {
        view.resize(size);
        nextTurns();
        EXPECT_TRUE(toggle->hasFocus()) << focusName();
        EXPECT_TRUE(app::design::showsFocusRing(*toggle));
        // The window brings the focus into sight; this page stands alone here.
        for (QWidget* up = toggle->parentWidget(); up != nullptr; up = up->parentWidget()) {
            if (auto* area = qobject_cast<QScrollArea*>(up)) {
                area->ensureWidgetVisible(toggle, 40, 120);
                break;
            }
        }
        nextTurns();
        saveLightAndDark(view,
                         QStringLiteral("project-page-milestone-keys-%1x%2")
                             .arg(size.width())
                             .arg(size.height()),
                         size);
    }
    for (const bool now : {false, true}) {
        SCOPED_TRACE(now ? "done again" : "reopened");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        nextTurns();
        toggle = inRow(page, "milestoneID", stretch, "toggleMilestone");
        ASSERT_NE(toggle, nullptr);
        EXPECT_TRUE(toggle->hasFocus()) << focusName();
        EXPECT_TRUE(app::design::showsFocusRing(*toggle));
        EXPECT_EQ(done(stretch), now);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(toggle)->state().checked, now);
    }

    // A bin deletes its milestone: the focus goes to the next milestone's mark.
    QWidget* bin = inRow(page, "milestoneID", words, "deleteMilestone");
    ASSERT_NE(bin, nullptr);
    tabTo(*bin);
    QTest::keyClick(bin, Qt::Key_Space);
    nextTurns();
    ASSERT_EQ(inRow(page, "milestoneID", words, "toggleMilestone"), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), inRow(page, "milestoneID", stretch, "toggleMilestone"))
        << focusName();

    // Add, pressed by the keys, empties the field and gives it the focus for the next one.
    page.milestoneField()->setText(QStringLiteral("Act two"));
    tabTo(*page.addMilestoneButton());
    QTest::keyClick(page.addMilestoneButton(), Qt::Key_Space);
    nextTurns();
    ASSERT_NE(page.milestoneField(), nullptr);
    EXPECT_TRUE(page.milestoneField()->hasFocus()) << focusName();
    EXPECT_EQ(page.milestoneField()->text(), QString());
}

TEST(ProjectDetail, RulesReachTheAssociationServiceAtOnceAndFoldersKeepOneBookmark) {
    qtTestApplication();
    ScreenFixture ground;
    const Project project = projectWith(ground, "Ruled", std::nullopt, 0);
    OpenPage open(ground, project.id);
    auto& model = open.page().model();
    ProjectAssociationService& association = *ground.container().association();
    ASSERT_TRUE(
        model.addRule(AssociationRule::RuleType::folderPath, QStringLiteral(" /srv/ruled ")));
    ASSERT_EQ(model.data().rules.size(), 1u);
    EXPECT_EQ(model.data().rules.front().value, "/srv/ruled");
    EXPECT_EQ(association.resolveProjectID("/srv/ruled/one.md", "one.md", std::nullopt),
              project.id);
    model.deleteRule(model.data().rules.front().id);
    EXPECT_TRUE(model.data().rules.empty());
    EXPECT_EQ(association.resolveProjectID("/srv/ruled/one.md", "one.md", std::nullopt),
              std::nullopt);

    const fs::path prefs = ground.home() / "project-page-prefs.json";
    FileAccessBookmarkStore bookmarks(PreferencesStore::shared(prefs));
    model.setBookmarkStore(&bookmarks);
    auto picker = std::make_shared<fakes::FakeFilePicker>();
    open.page().setFilePicker(picker);
    const fs::path folder = ground.home() / "Manuscripts";
    fs::create_directories(folder);

    picker->answers = {std::nullopt};
    ground.database().mark();
    open.page().chooseFolder();
    EXPECT_EQ(ground.database().statementsSinceMark(), 0u);
    EXPECT_TRUE(bookmarks.all().empty());
    EXPECT_EQ(picker->lastPrompt, QStringLiteral("Choose"));
    EXPECT_EQ(picker->lastMessage,
              QStringLiteral("Select a folder whose documents should belong to this project."));

    picker->answers = {folder, folder};
    open.page().chooseFolder();
    open.page().chooseFolder();
    EXPECT_EQ(bookmarks.all().size(), 1u);
    ASSERT_EQ(model.data().rules.size(), 2u);
    EXPECT_EQ(model.data().rules.front().value, folder.string());
    EXPECT_EQ(association.resolveProjectID((folder / "a.md").string(), "a.md", std::nullopt),
              project.id);
}

// The account's database folder (where "Backups" goes).
fs::path backupsOf(ScreenFixture& ground) {
    return ground.container().backup()->backupsDirectory();
}

TEST(ProjectDetail, DeletingTakesABackupFirstAndEndsTheOpenSession) {
    qtTestApplication();
    ScreenFixture ground;
    const std::string alpha = ground.ground().alpha;
    ASSERT_EQ(ground.state().settings().currentProjectID, alpha);
    OpenPage open(ground, alpha);
    open.page().confirmDelete();
    QMessageBox* box = open.page().deleteConfirmation();
    ASSERT_NE(box, nullptr);
    QTest::mouseClick(box->findChild<QPushButton*>(QStringLiteral("confirmDelete")),
                      Qt::LeftButton);
    nextTurns();
    ground.settle();

    EXPECT_FALSE(ground.state().alertMessage().has_value())
        << ground.state().alertMessage().value_or("");
    EXPECT_FALSE(ground.container().projects()->project(alpha).has_value());
    EXPECT_TRUE(ground.container().sessions()->sessionsForProject(alpha).empty());
    EXPECT_TRUE(ground.container().projects()->rulesForProject(alpha).empty());
    EXPECT_FALSE(ground.state().settings().currentProjectID.has_value());
    EXPECT_FALSE(ground.state().selectedProjectID().has_value());
    EXPECT_EQ(open.view.page(), nullptr);
    EXPECT_TRUE(open.view.grid().isVisible());
    ground.advance(30);
    ground.settle();
    EXPECT_TRUE(ground.container().sessions()->sessionsForProject(alpha).empty());

    std::optional<fs::path> backup;
    for (const fs::directory_entry& entry : fs::directory_iterator(backupsOf(ground))) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("Lexmoor-") && name.ends_with("-before-project-delete.sqlite")) {
            backup = entry.path();
        }
    }
    ASSERT_TRUE(backup.has_value());
    SQLiteDatabase copy(*backup);
    EXPECT_EQ(copy.scalar("SELECT COUNT(*) FROM projects WHERE id = ?;", {SQLValue::text(alpha)})
                  ->intValue(),
              1);
}

TEST(ProjectDetail, AFailedBackupDeletesNothingAndShowsTheAlert) {
    qtTestApplication();
    ScreenFixture ground;
    const std::string alpha = ground.ground().alpha;
    const fs::path backups = backupsOf(ground);
    fs::remove_all(backups);
    std::ofstream(backups) << "not a folder";
    OpenPage open(ground, alpha);
    open.page().model().deleteProject();
    nextTurns();
    EXPECT_TRUE(ground.state().alertMessage().has_value());
    EXPECT_TRUE(ground.container().projects()->project(alpha).has_value());
    EXPECT_FALSE(ground.container().sessions()->sessionsForProject(alpha).empty());
    EXPECT_EQ(ground.state().selectedProjectID(), alpha);
    EXPECT_NE(open.view.page(), nullptr);
}

}  // namespace
}  // namespace lexmoor::testing
