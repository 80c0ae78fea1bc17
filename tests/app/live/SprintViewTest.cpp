// The sprint page over the screen ground's real engine and sprint service: the word target's
// reading, the setup card's defaults and controls, the live card's texts, the recent sprints
// with their outcome, and the reads it makes (on new data and a sprint's end, never per tick).

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <limits>
#include <set>
#include <string_view>

#include "app/QtTestApplication.h"
#include "app/support/Grab.h"
#include "app/support/NamedLabels.h"
#include "app/support/SchemeGrab.h"
#include "app/support/ScreenFixture.h"
#include "design/BrandButton.h"
#include "design/FocusRing.h"
#include "design/WordCountField.h"
#include "fakes/RecordingDatabase.h"
#include "live/BuddySprintsSection.h"
#include "live/SprintCountdownRing.h"
#include "live/SprintView.h"
#include "services/SprintService.h"
#include "shell/AppState.h"
#include "shell/views/ScreenRegistry.h"
#include "store/SprintRepository.h"

namespace lexmoor::testing {
namespace {

using app::SprintView;

// The page shown off screen over the ground, loaded as a user first sees it.
struct PageRig {
    PageRig() : view(ground.state()) {
        view.setAttribute(Qt::WA_DontShowOnScreen);
        view.resize(1280, 900);
        view.show();
        nextTurn();
    }

    app::AppState& state() const { return ground.state(); }
    // Starts from the setup card as it stands, then lets the service and the page catch up.
    void start() {
        view.start();
        ground.settle();
        nextTurn();
    }
    void tick(double seconds = 1) {
        ground.advance(seconds);
        nextTurn();
    }
    SprintSnapshot snapshot() const { return state().sprint().snapshot(); }
    // Sprints of our own making, stored as the service stores them.
    void store(const std::vector<Sprint>& sprints) {
        const SprintRepository repository(ground.container().database());
        for (const Sprint& sprint : sprints) {
            repository.insert(sprint);
        }
        state().refresh();
        nextTurn();
    }
    // A redrawn list lets go of its old rows at once, so only the current ones are found.
    std::vector<QWidget*> historyRows() {
        const QList<QWidget*> rows = view.findChildren<QWidget*>(QStringLiteral("historyRow"));
        return {rows.begin(), rows.end()};
    }
    qsizetype dividers() {
        return view.findChildren<QFrame*>(QStringLiteral("historyDivider")).size();
    }

    ScreenFixture ground;
    SprintView view;
};

Sprint storedSprint(const std::string& id, Date startedAt, Sprint::Status status) {
    Sprint sprint;
    sprint.id = id;
    sprint.sessionType = SessionType::drafting;
    sprint.plannedSeconds = 1500;
    sprint.startedAt = startedAt;
    sprint.createdAt = startedAt;
    sprint.status = status;
    if (status != Sprint::Status::running) {
        sprint.endedAt = startedAt + 1500;
        sprint.netWords = 500;
        sprint.activeSeconds = 1200;
    }
    return sprint;
}

TEST(SprintViewText, TheWordTargetIsAnOptionalSignAndDigitsThatFit) {
    struct Case {
        const char* typed;
        std::optional<std::int64_t> target;
    };
    const Case cases[] = {
        {"  750 ", 750},
        {"\t+300\t", 300},
        {"0", 0},
        {"-20", std::nullopt},
        {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
        {"-9223372036854775808", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"500 words", std::nullopt},
        {"5e2", std::nullopt},
        {"12.5", std::nullopt},
        {"750\n", std::nullopt},
        {"9223372036854775808", std::nullopt},
        {"+", std::nullopt},
        {"+-5", std::nullopt},
        {"--5", std::nullopt},
        // Pasted with its thousands separator, as the field takes it.
        {"1,000", 1000},
        {"\xd9\xa3", std::nullopt},  // an Arabic-Indic three
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(SprintView::parseWordTarget(QString::fromUtf8(c.typed)), c.target);
    }
}

TEST(SprintView, ANewPageStartsAtItsOwnDefaultsAndAOneMinuteSprintAsksForSixtySeconds) {
    qtTestApplication();
    ScreenFixture ground;
    app::AppState& state = ground.state();
    // The popover's choices are the settings'; the page keeps its own.
    state.changeSettings([&](UserSettings& settings) {
        settings.defaultSessionType = SessionType::revising;
        settings.currentProjectID = ground.ground().alpha;
    });
    app::views::Screen screen =
        app::views::ScreenRegistry::standard().make(app::SidebarSection::sprints, state);
    std::unique_ptr<QWidget> owner(screen.widget);
    auto* view = qobject_cast<SprintView*>(screen.widget);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->windowTitle(), "Sprints");
    grab(*view);
    EXPECT_EQ(view->lengthStepper().text(), "Length: 25 min");
    EXPECT_EQ(view->targetField().text(), "");
    EXPECT_EQ(view->projectPicker().currentText(), "Unassigned");
    EXPECT_EQ(view->typePicker().currentText(), "Drafting");
    ASSERT_EQ(view->typePicker().count(), 7);
    EXPECT_EQ(view->typePicker().findText("Unknown"), -1);
    EXPECT_GT(view->projectPicker().findData(QString::fromStdString(ground.ground().beta)), 0)
        << "archived projects are offered too";

    // The stepper holds between 1 and 180 and takes no typing.
    QSpinBox& stepper = view->lengthStepper();
    stepper.setValue(180);
    stepper.stepBy(1);
    EXPECT_EQ(stepper.value(), 180);
    stepper.setValue(1);
    stepper.stepBy(-1);
    EXPECT_EQ(stepper.value(), 1);
    EXPECT_TRUE(stepper.findChild<QLineEdit*>()->isReadOnly());

    view->start();
    ground.settle();
    const SprintSnapshot snapshot = state.sprint().snapshot();
    ASSERT_TRUE(snapshot.isActive);
    ASSERT_TRUE(snapshot.sprint);
    EXPECT_EQ(snapshot.sprint->plannedSeconds, 60);
    EXPECT_EQ(snapshot.sprint->targetWords, std::nullopt);
    EXPECT_EQ(snapshot.sprint->projectID, std::nullopt);
    EXPECT_EQ(snapshot.sprint->sessionType, SessionType::drafting);
}

TEST(SprintView, OnlyThePresetEqualToTheLengthIsProminent) {
    PageRig rig;
    const auto prominent = [&] {
        std::vector<QString> names;
        for (app::design::BrandButton* button : rig.view.presetButtons()) {
            if (button->isProminent()) {
                names.push_back(button->text());
            }
        }
        return names;
    };
    ASSERT_EQ(rig.view.presetButtons().size(), 3u);
    EXPECT_EQ(prominent(), std::vector<QString>{"25 min"});
    // The three share their row equally.
    const int width = rig.view.presetButtons()[0]->width();
    for (app::design::BrandButton* button : rig.view.presetButtons()) {
        EXPECT_NEAR(button->width(), width, 1);
    }

    rig.view.presetButtons()[2]->click();
    EXPECT_EQ(rig.view.lengthStepper().text(), "Length: 45 min");
    EXPECT_EQ(prominent(), std::vector<QString>{"45 min"});
    rig.view.lengthStepper().stepBy(-1);
    EXPECT_EQ(rig.view.lengthStepper().text(), "Length: 44 min");
    EXPECT_TRUE(prominent().empty());
}

TEST(SprintView, TheLiveCardShowsTheTargetTheProjectAndTheSignedWords) {
    struct Case {
        const char* name;
        const char* typed;
        bool archivedProject;
        const char* title;
        std::optional<const char*> target;
    };
    const Case cases[] = {
        {"focus, no project", "", false, "Focus sprint", std::nullopt},
        {"zero target, archived project", "0", true, "Target sprint", "0"},
        // Refused by the field; the engine takes it, and the card shows it as stored.
        {"negative target, started by the engine", " -20", false, "Target sprint", "-20"},
        {"target", "+750", false, "Target sprint", "750"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PageRig rig;
        rig.view.targetField().setText(QString::fromUtf8(c.typed));
        if (c.archivedProject) {
            QComboBox& picker = rig.view.projectPicker();
            picker.setCurrentIndex(
                picker.findData(QString::fromStdString(rig.ground.ground().beta)));
        }
        rig.start();
        if (!rig.snapshot().isActive) {
            EXPECT_TRUE(app::design::WordCountField::of(rig.view.targetField())->isRefusing());
            rig.ground.container().sprints()->start(25 * 60, std::int64_t{-20}, std::nullopt,
                                                    SessionType::drafting);
            rig.state().refresh();
            rig.ground.settle();
            nextTurn();
        }
        ASSERT_TRUE(rig.snapshot().isActive);
        EXPECT_FALSE(rig.view.setupCard().isVisibleTo(&rig.view));
        ASSERT_TRUE(rig.view.activeCard().isVisibleTo(&rig.view));
        QWidget& card = rig.view.activeCard();
        EXPECT_EQ(labelText(card, "activeTitle"), c.title);
        QLabel* project = labelIn(card, "activeProject");
        EXPECT_EQ(project->isVisibleTo(&card), c.archivedProject);
        if (c.archivedProject) {
            const auto beta = rig.ground.container().projects()->project(rig.ground.ground().beta);
            ASSERT_TRUE(beta && beta->archivedAt.has_value());
            EXPECT_EQ(project->text(), QString::fromStdString(beta->title));
        }
        QLabel* target = labelIn(card, "targetValue");
        EXPECT_EQ(target->isVisibleTo(&card), c.target.has_value());
        QLabel* line = labelIn(card, "targetLine");
        EXPECT_EQ(line->isVisibleTo(&card), c.target.has_value());
        if (c.target) {
            EXPECT_EQ(target->text(), *c.target);
            // Nothing written yet: an empty bar, 0 %.
            EXPECT_EQ(line->text(), "0% of target");
        }
        EXPECT_EQ(labelText(card, "writtenValue"), "+0");
        EXPECT_EQ(rig.view.ring().shownProgress(), 0);
    }

    // Written carries its sign, grouped in the locale.
    PageRig rig;
    rig.start();
    const std::pair<std::int64_t, const char*> written[] = {
        {0, "+0"}, {-12, "-12"}, {1234, "+1,234"}};
    for (const auto& [words, text] : written) {
        SprintSnapshot snapshot = rig.snapshot();
        snapshot.netWords = words;
        rig.state().sprint().setSnapshot(snapshot);
        EXPECT_EQ(labelText(rig.view.activeCard(), "writtenValue"), text);
    }
}

// Return in the word target acts as Start Sprint, as every form's field acts on Return: a target
// that reads starts the sprint, one that does not starts nothing and keeps its word under the
// field. The word never moves the field, its text or the pickers beside it.
TEST(SprintView, ReturnInTheTargetStartsTheSprint) {
    const struct {
        const char* typed;
        bool starts;
    } cases[] = {{"750", true}, {"", true}, {"abc", false}, {"12,0", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        PageRig rig;
        QLineEdit& target = rig.view.targetField();
        const QPoint fieldAt = target.mapTo(&rig.view, QPoint());
        const QPoint projectAt = rig.view.projectPicker().mapTo(&rig.view, QPoint());
        target.setFocus();
        QTest::keyClicks(&target, QString::fromUtf8(c.typed));
        QTest::keyClick(&target, Qt::Key_Return);
        rig.ground.settle();
        nextTurn();
        EXPECT_EQ(rig.snapshot().isActive, c.starts);
        if (c.starts) {
            continue;
        }
        const auto& count = *app::design::WordCountField::of(target);
        EXPECT_TRUE(count.isRefusing());
        EXPECT_TRUE(count.message().isVisible());
        EXPECT_EQ(target.mapTo(&rig.view, QPoint()), fieldAt);
        EXPECT_EQ(rig.view.projectPicker().mapTo(&rig.view, QPoint()), projectAt);
        EXPECT_LE(count.message().width(), target.parentWidget()->width());
        if (std::string_view(c.typed) != "abc") {
            continue;
        }
        for (const QSize size : {QSize(1280, 800), QSize(1366, 768)}) {
            saveLightAndDark(rig.view,
                             QStringLiteral("live-sprint-target-refused-%1x%2")
                                 .arg(size.width())
                                 .arg(size.height()),
                             size);
        }
    }
}

TEST(SprintView, TheSetupCaptionsShareOneLine) {
    PageRig rig;
    const QList<QLabel*> captions =
        rig.view.setupCard().findChildren<QLabel*>(QStringLiteral("fieldCaption"));
    ASSERT_EQ(captions.size(), 3);
    for (QLabel* caption : captions) {
        EXPECT_EQ(caption->mapTo(&rig.view, QPoint()).y(),
                  captions.front()->mapTo(&rig.view, QPoint()).y())
            << caption->text().toStdString();
    }
}

TEST(SprintView, TheSetupControlsShareOneHeight) {
    PageRig rig;
    // Each in its glass: the wrapper is what the eye sees as the control.
    const int height = rig.view.targetField().parentWidget()->height();
    for (QWidget* control : std::initializer_list<QWidget*>{
             &rig.view.projectPicker(), &rig.view.typePicker(), &rig.view.lengthStepper()}) {
        EXPECT_EQ(control->parentWidget()->height(), height) << control->objectName().toStdString();
    }
}

TEST(SprintView, HistoryRowsReadTheirOutcome) {
    PageRig rig;
    EXPECT_EQ(labelText(rig.view, "historyEmpty"), "No sprints yet. Start one above.");
    EXPECT_TRUE(rig.historyRows().empty());

    const Date day = rig.ground.local(2025, 3, 10, 8, 0);
    Sprint typeless = storedSprint("b-unknown", day - 3600, Sprint::Status::cancelled);
    typeless.sessionType = SessionType::unknown;
    Sprint idle = storedSprint("c-idle", day - 7200, Sprint::Status::completed);
    idle.activeSeconds = 0;
    rig.store({storedSprint("a-written", day, Sprint::Status::completed), typeless, idle});

    struct Row {
        const char* type;
        const char* words;
        std::optional<const char*> pace;
        const char* badge;
    };
    const Row expected[] = {
        {"Drafting · planned 25 min", "+500", "25.0 wpm", "Completed"},
        {"Unknown · planned 25 min", "+500", "25.0 wpm", "Cancelled"},
        {"Drafting · planned 25 min", "+500", std::nullopt, "Completed"},
    };
    const std::vector<QWidget*> rows = rig.historyRows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rig.dividers(), 2) << "dividers only between rows";
    EXPECT_EQ(rig.view.findChild<QLabel*>(QStringLiteral("historyEmpty")), nullptr);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(labelText(*rows[i], "historyDate"), "Mar 10, 2025");
        EXPECT_EQ(labelText(*rows[i], "historyType"), QString::fromUtf8(expected[i].type));
        EXPECT_EQ(labelText(*rows[i], "historyWords"), expected[i].words);
        auto* pace = rows[i]->findChild<QLabel*>(QStringLiteral("historyPace"));
        EXPECT_EQ(pace != nullptr, expected[i].pace.has_value());
        if (pace != nullptr && expected[i].pace) {
            EXPECT_EQ(pace->text(), *expected[i].pace);
        }
        EXPECT_EQ(labelText(*rows[i], "statusBadge"), expected[i].badge);
    }
    saveArtifact(grab(rig.view), QStringLiteral("live-sprint-page-history"));

    // One row alone has no divider.
    PageRig single;
    single.store({storedSprint("only", day, Sprint::Status::completed)});
    EXPECT_EQ(single.historyRows().size(), 1u);
    EXPECT_EQ(single.dividers(), 0);
}

TEST(SprintView, ARunningSprintShowsInTheHistoryAtOnceAndItsOutcomeWhenItEnds) {
    PageRig rig;
    saveArtifact(grab(rig.view), QStringLiteral("live-sprint-page-ready"));
    rig.view.targetField().setText(QStringLiteral("300"));
    rig.start();
    std::vector<QWidget*> rows = rig.historyRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(labelText(*rows[0], "historyWords"), QString::fromUtf8("—"));
    EXPECT_EQ(labelText(*rows[0], "statusBadge"), "Running");
    rig.tick(95);
    saveArtifact(grab(rig.view), QStringLiteral("live-sprint-page-running"));

    rig.view.findChild<QAbstractButton*>(QStringLiteral("cancelSprint"))->click();
    rig.ground.settle();
    nextTurn();
    EXPECT_TRUE(rig.view.setupCard().isVisibleTo(&rig.view));
    rows = rig.historyRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(labelText(*rows[0], "statusBadge"), "Cancelled");
    EXPECT_EQ(rig.view.targetField().text(), "300") << "the setup card keeps its values";
}

TEST(SprintView, ASprintEndedWithItsSessionShowsCompletedWithoutNewData) {
    PageRig rig;
    rig.start();
    rig.tick(5);
    rig.ground.container().trackingEngine()->stopSession();
    rig.ground.settle();
    nextTurn();
    ASSERT_EQ(labelText(*rig.historyRows().at(0), "statusBadge"), "Running");
    const std::int64_t version = rig.state().dataVersion();

    // The next tick finds the session gone and completes the sprint, with no data change.
    rig.tick(1);
    ASSERT_FALSE(rig.snapshot().isActive);
    EXPECT_EQ(rig.state().dataVersion(), version);
    EXPECT_TRUE(rig.view.setupCard().isVisibleTo(&rig.view));
    EXPECT_EQ(labelText(*rig.historyRows().at(0), "statusBadge"), "Completed");
}

TEST(SprintView, TicksReadNothingAndNewDataReadsTheListAndTheProjectsOnce) {
    PageRig rig;
    rig.start();
    // The page's own statements, as one load runs them.
    rig.ground.database().mark();
    rig.view.model().requestLoad();
    nextTurn();
    std::set<std::string> pageStatements;
    for (const auto& statement : rig.ground.database().statementsAfterMark()) {
        pageStatements.insert(statement.sql);
    }
    ASSERT_EQ(pageStatements.size(), 2u);
    const auto pageReads = [&] {
        std::map<std::string, int> reads;
        for (const auto& statement : rig.ground.database().statementsAfterMark()) {
            if (pageStatements.contains(statement.sql)) {
                ++reads[statement.sql];
            }
        }
        return reads;
    };

    const std::uint64_t loads = rig.view.model().loadCount();
    rig.ground.database().mark();
    for (int second = 0; second < 60; ++second) {
        rig.tick(1);
    }
    ASSERT_TRUE(rig.snapshot().isActive);
    EXPECT_TRUE(pageReads().empty());
    EXPECT_EQ(rig.view.model().loadCount(), loads);
    EXPECT_EQ(labelText(rig.view.activeCard(), "elapsedValue"), "1m");

    rig.ground.database().mark();
    rig.state().refresh();
    nextTurn();
    const std::map<std::string, int> reads = pageReads();
    ASSERT_EQ(reads.size(), 2u);
    for (const auto& [sql, count] : reads) {
        EXPECT_EQ(count, 1) << sql;
    }
}

// Counts the focus a widget takes, however briefly.
class FocusCount final : public QObject {
  public:
    explicit FocusCount(QWidget& widget) { widget.installEventFilter(this); }
    int count = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        count += event->type() == QEvent::FocusIn ? 1 : 0;
        return false;
    }
};

// Start Sprint hides the setup card: the focus goes to the running sprint's Finish, never on
// down the page to the friend's username, which a screen reader would say and the keys would
// type into. The ring shows there when the keys started it, not after a click. Ending the
// sprint from its card brings the focus back to Start Sprint.
TEST(SprintFocusKept, StartSprintTakesTheFocusToTheRunningSprint) {
    qtTestApplication();
    ScreenFixture ground;
    SprintView view(ground.state());
    view.resize(1366, 768);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    nextTurn();
    QLineEdit& username = view.buddySection().usernameField();
    ASSERT_TRUE(username.isVisible());
    const FocusCount usernameFocus(username);
    app::design::BrandButton& start = view.startButton();
    app::design::BrandButton& finish = view.finishButton();
    const auto startBy = [&](bool keys) {
        if (keys) {
            // Back to the type picker and on again: Tab from Start would reach the friend's
            // username, the field the focus must never pass through here.
            start.setFocus(Qt::TabFocusReason);
            QTest::keyClick(&start, Qt::Key_Backtab);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            ASSERT_EQ(QApplication::focusWidget(), &start);
            QTest::keyClick(&start, Qt::Key_Space);
        } else {
            QTest::mouseClick(&start, Qt::LeftButton);
        }
        ground.settle();
        nextTurn();
        ASSERT_TRUE(ground.state().sprint().snapshot().isActive);
        ASSERT_TRUE(finish.isVisible());
        EXPECT_EQ(QApplication::focusWidget(), &finish);
    };

    startBy(false);
    EXPECT_FALSE(app::design::showsFocusRing(finish));
    for (const QSize size : {QSize(1280, 800), QSize(1366, 768)}) {
        view.resize(size);
        nextTurn();
        saveLightAndDark(view,
                         QStringLiteral("live-sprint-started-by-click-%1x%2")
                             .arg(size.width())
                             .arg(size.height()),
                         size);
    }
    ground.container().sprints()->cancel();
    ground.settle();
    nextTurn();
    // Ended elsewhere (the tray, the session's end), the focus on Finish comes back to Start.
    EXPECT_EQ(QApplication::focusWidget(), &start);

    startBy(true);
    EXPECT_TRUE(app::design::showsFocusRing(finish));
    saveLightAndDark(view, QStringLiteral("live-sprint-started-by-keys-1366x768"),
                     QSize(1366, 768));
    QTest::keyClick(&finish, Qt::Key_Space);
    ground.settle();
    nextTurn();
    EXPECT_FALSE(ground.state().sprint().snapshot().isActive);
    EXPECT_EQ(QApplication::focusWidget(), &start);
    EXPECT_TRUE(app::design::showsFocusRing(start));
    EXPECT_EQ(usernameFocus.count, 0);
}

}  // namespace
}  // namespace lexmoor::testing
