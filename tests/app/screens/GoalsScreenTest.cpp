#include <gtest/gtest.h>
#include <QAccessible>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <limits>

#include "app/QtTestApplication.h"
#include "app/screens/ScreenTestSupport.h"
#include "app/support/Grab.h"
#include "app/support/ScreenFixture.h"
#include "design/BrandButton.h"
#include "design/BrandedSheet.h"
#include "design/Format.h"
#include "design/WordCountField.h"
#include "fakes/RecordingDatabase.h"
#include "screens/ScreenPieces.h"
#include "screens/daily/DashboardView.h"
#include "screens/work/GoalEditorModel.h"
#include "screens/work/GoalEditorView.h"
#include "screens/work/GoalsModel.h"
#include "screens/work/GoalsView.h"
#include "services/GoalService.h"
#include "services/ProjectService.h"
#include "services/SessionService.h"
#include "shell/AppState.h"
#include "statistics/StatisticsService.h"

namespace lexmoor::testing {
namespace {

using app::screens::GoalEditorView;
using app::screens::GoalsView;

QWidget* cardFor(const GoalsView& view, const std::string& goalID) {
    for (QWidget* card : visibleNamed(view, QStringLiteral("goalCard"))) {
        if (card->property("goalID").toString().toStdString() == goalID) {
            return card;
        }
    }
    return nullptr;
}

QString cardText(const QWidget& card, const char* name) {
    const QStringList texts = visibleTexts(card, QString::fromLatin1(name));
    return texts.isEmpty() ? QString() : texts.front();
}

TEST(GoalsScreen, AmountsAreTruncatedAndShowADashWithoutAWholeValue) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double current;
        double target;
        GoalMetric metric;
        const char* amounts;
    };
    for (const Case& row : {
             Case{12.7, 500, GoalMetric::words, "12 of 500 words"},
             Case{-20.9, 500, GoalMetric::words, "-20 of 500 words"},
             Case{1'234'567.9, 2e6, GoalMetric::words, "1,234,567 of 2,000,000 words"},
             Case{12.7, 30, GoalMetric::activeMinutes, "12 of 30 min"},
             // A minutes target keeps its fraction, to two places.
             Case{0, 1.5, GoalMetric::activeMinutes, "0 of 1.5 min"},
             Case{47, 12'000.25, GoalMetric::activeMinutes, "47 of 12,000.25 min"},
             Case{47, 1.999, GoalMetric::activeMinutes, "47 of 2 min"},
             Case{3, inf, GoalMetric::sessions, "3 of — sessions"},
             Case{3, std::nan(""), GoalMetric::sessions, "3 of — sessions"},
             Case{1e19, 1e300, GoalMetric::words, "— of — words"},
             Case{-1e19, 500, GoalMetric::words, "— of 500 words"},
         }) {
        SCOPED_TRACE(row.amounts);
        GoalProgress progress;
        progress.goal.metric = row.metric;
        progress.goal.target = row.target;
        progress.currentValue = row.current;
        EXPECT_EQ(app::screens::goalAmounts(progress), QString::fromUtf8(row.amounts));
    }
    EXPECT_EQ(app::design::Format::percent(12.7 / 500), QStringLiteral("3%"));
}

TEST(GoalsScreen, ACardPerEnabledGoalWithItsServiceFigures) {
    qtTestApplication();
    ScreenFixture ground;
    GoalsView view(ground.state());
    showScreen(view);
    EXPECT_EQ(view.windowTitle(), QStringLiteral("Goals"));

    const std::vector<GoalProgress> progress = ground.container().statistics()->goalProgress();
    const QList<QWidget*> cards = visibleNamed(view, QStringLiteral("goalCard"));
    ASSERT_EQ(cards.size(), static_cast<qsizetype>(progress.size()));
    ASSERT_EQ(progress.size(), ground.ground().goalsByPeriod.size());
    const QString alpha = QString::fromStdString(
        ground.container().projects()->project(ground.ground().alpha)->title);
    const char* titles[] = {"Daily words goal", "Weekly words goal", "Monthly active minutes goal",
                            "Project words goal", "Deadline words goal"};
    for (std::size_t index = 0; index < progress.size(); ++index) {
        SCOPED_TRACE(titles[index]);
        const QWidget& card = *cards[static_cast<qsizetype>(index)];
        EXPECT_EQ(card.property("goalID").toString().toStdString(), progress[index].goal.id);
        EXPECT_EQ(cardText(card, "goalTitle"), QString::fromLatin1(titles[index]));
        EXPECT_EQ(cardText(card, "goalProject"),
                  progress[index].goal.projectID ? alpha : QString());
        EXPECT_EQ(cardText(card, "goalAmounts"), app::screens::goalAmounts(progress[index]));
        if (!progress[index].isComplete) {
            EXPECT_EQ(cardText(card, "goalPercent"),
                      app::design::Format::percent(progress[index].fraction));
        }
    }
    EXPECT_EQ(cardFor(view, ground.ground().orphanedGoal), nullptr);
    EXPECT_EQ(cardFor(view, ground.ground().disabledGoal), nullptr);
}

TEST(GoalsScreen, NegativeProgressCompleteAndDeleteWithoutAsking) {
    qtTestApplication();
    ScreenFixture ground;
    AppContainer& container = ground.container();
    // More taken out today than written: the daily words goal goes below zero.
    container.sessions()->addManualSession(std::nullopt, ground.local(2025, 3, 12, 7, 0), -50'000,
                                           600, SessionType::editing, std::nullopt);
    const Goal reached =
        container.goals()->createGoal(GoalPeriod::project, GoalMetric::words, 1,
                                      ground.ground().alpha, ground.clock().now(), std::nullopt);
    ground.state().refresh();

    GoalsView view(ground.state());
    showScreen(view);
    const QWidget* daily = cardFor(view, ground.ground().goalsByPeriod.front());
    ASSERT_NE(daily, nullptr);
    EXPECT_EQ(daily->findChild<app::screens::ProgressLine*>()->drawnFraction(), 0.0);
    EXPECT_TRUE(cardText(*daily, "goalPercent").startsWith(QLatin1Char('-')))
        << cardText(*daily, "goalPercent").toStdString();

    QWidget* done = cardFor(view, reached.id);
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(cardText(*done, "goalCompleteText"), QStringLiteral("Complete"));
    EXPECT_EQ(cardText(*done, "goalPercent"), QString());
    EXPECT_EQ(done->findChild<app::screens::ProgressLine*>()->drawnFraction(), 1.0);

    const qsizetype before = visibleNamed(view, QStringLiteral("goalCard")).size();
    QTest::mouseClick(done->findChild<QToolButton*>(QStringLiteral("deleteGoal")), Qt::LeftButton);
    nextTurns();
    EXPECT_EQ(cardFor(view, reached.id), nullptr);
    EXPECT_EQ(visibleNamed(view, QStringLiteral("goalCard")).size(), before - 1);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    const std::vector<Goal> left = container.goals()->allGoals();
    EXPECT_TRUE(std::none_of(left.begin(), left.end(),
                             [&](const Goal& goal) { return goal.id == reached.id; }));
}

// Every card has a Delete: to a screen reader each names the goal it deletes, as its card
// shows it, so that no two of them sound alike; its tooltip says the same, not heard twice.
TEST(GoalsScreen, EachDeleteNamesItsGoal) {
    qtTestApplication();
    ScreenFixture ground;
    GoalsView view(ground.state());
    showScreen(view);
    const char* deletes[] = {
        "Delete Daily words goal of 500 words",
        "Delete Weekly words goal of 3,000 words",
        "Delete Monthly active minutes goal of 900 minutes",
        "Delete Project words goal of 80,000 words for Alpha",
        "Delete Deadline words goal of 80,000 words for Alpha",
    };
    const QList<QWidget*> cards = visibleNamed(view, QStringLiteral("goalCard"));
    ASSERT_EQ(cards.size(), static_cast<qsizetype>(std::size(deletes)));
    for (qsizetype index = 0; index < cards.size(); ++index) {
        SCOPED_TRACE(deletes[index]);
        auto* remove = cards[index]->findChild<QToolButton*>(QStringLiteral("deleteGoal"));
        ASSERT_NE(remove, nullptr);
        QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(remove);
        EXPECT_EQ(spoken->text(QAccessible::Name), QString::fromUtf8(deletes[index]));
        EXPECT_EQ(spoken->role(), QAccessible::Button);
        // The tooltip shows a project's title as typed, markup and all.
        QTextDocument tip;
        tip.setHtml(remove->toolTip());
        EXPECT_EQ(tip.toPlainText(), QString::fromUtf8(deletes[index]));
    }

    // A minutes target keeps its fraction; a project is named even when the title repeats.
    struct Case {
        GoalPeriod period;
        GoalMetric metric;
        double target;
        std::optional<std::string> project;
        const char* spoken;
    };
    for (const Case& row : {
             Case{GoalPeriod::daily,
                  GoalMetric::activeMinutes,
                  1.5,
                  {},
                  "Daily active minutes goal of 1.5 minutes"},
             Case{GoalPeriod::weekly, GoalMetric::sessions, 12, "Beta",
                  "Weekly sessions goal of 12 sessions for Beta"},
         }) {
        SCOPED_TRACE(row.spoken);
        app::screens::GoalCardData card;
        card.progress.goal.period = row.period;
        card.progress.goal.metric = row.metric;
        card.progress.goal.target = row.target;
        card.projectTitle = row.project;
        EXPECT_EQ(app::screens::spokenGoal(card), QString::fromUtf8(row.spoken));
    }
}

TEST(GoalsScreen, OnlyDisabledOrOrphanedGoalsShowTheEmptyState) {
    qtTestApplication();
    ScreenFixture ground;
    for (const std::string& id : ground.ground().goalsByPeriod) {
        ground.container().goals()->delete_(id);
    }
    GoalsView view(ground.state());
    showScreen(view);
    EXPECT_TRUE(visibleNamed(view, QStringLiteral("goalCard")).isEmpty());
    ASSERT_EQ(visibleNamed(view, QStringLiteral("goalsEmpty")).size(), 1);
    const QWidget& empty = *visibleNamed(view, QStringLiteral("goalsEmpty")).front();
    QStringList texts;
    for (const QLabel* label : empty.findChildren<QLabel*>()) {
        texts.append(label->text());
    }
    EXPECT_TRUE(texts.contains(QStringLiteral("No goals yet")));
    EXPECT_TRUE(texts.contains(
        QStringLiteral("Set daily, weekly, monthly, or project goals to track your progress.")));
}

// The C grammar a goal's target is read by, and the target each metric takes from a typed text:
// above 0; whole words and sessions, grouped as a word count, with no decimal point; minutes
// with fractions. The sheet's Create follows, and the field's word names the metric.
TEST(GoalEditorKept, ATargetReadsAsItsMetricTakesIt) {
    qtTestApplication();
    ScreenFixture ground;
    GoalEditorView editor(ground.state());
    struct Case {
        const char* text;
        // The grammar's reading; a words or sessions goal's; an active minutes goal's.
        std::optional<double> value;
        std::optional<double> whole;
        std::optional<double> minutes;
    };
    for (const Case& row : {
             Case{"500", 500, 500, 500},
             Case{"12.5", 12.5, {}, 12.5},
             Case{"1.5", 1.5, {}, 1.5},
             Case{"1e3", 1000, 1000, 1000},
             Case{"+500", 500, 500, 500},
             Case{"0x1p3", 8, 8, 8},
             Case{"-0x1p3", -8, {}, {}},
             Case{"-2.5", -2.5, {}, {}},
             Case{"-50", -50, {}, {}},
             Case{"-0", -0.0, {}, {}},
             Case{"-", {}, {}, {}},
             Case{"0", 0, {}, {}},
             Case{"0.0", 0, {}, {}},
             Case{"0.5", 0.5, {}, 0.5},
             Case{"12.0", 12, {}, 12},
             Case{" 500", {}, 500, 500},
             Case{"500 ", {}, 500, 500},
             Case{"1,000", {}, 1000, 1000},
             Case{"12,000", {}, 12000, 12000},
             Case{"12,000.5", {}, {}, 12000.5},
             Case{"1e19", 1e19, {}, 1e19},
             Case{"abc", {}, {}, {}},
             Case{"", {}, {}, {}},
             Case{"inf", {}, {}, {}},
             Case{"nan", {}, {}, {}},
             Case{"1e400", {}, {}, {}},
             Case{"+-5", {}, {}, {}},
             Case{"0x", {}, {}, {}},
             Case{"0x-1", {}, {}, {}},
             Case{"12.5.1", {}, {}, {}},
             Case{"7x50", {}, {}, {}},
         }) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(app::screens::parseGoalTarget(row.text), row.value);
        for (const GoalMetric metric :
             {GoalMetric::words, GoalMetric::sessions, GoalMetric::activeMinutes}) {
            SCOPED_TRACE(std::string(EnumTable<GoalMetric>::entries[static_cast<int>(metric)].raw));
            const std::optional<double> taken =
                metric == GoalMetric::activeMinutes ? row.minutes : row.whole;
            editor.metricPicker().setCurrentIndex(static_cast<int>(metric));
            editor.targetField().setText(QString::fromLatin1(row.text));
            EXPECT_EQ(app::screens::readGoalTarget(row.text, metric), taken);
            EXPECT_EQ(editor.createButton().isEnabled(), taken.has_value());
            const auto* count = app::design::WordCountField::of(editor.targetField());
            ASSERT_NE(count, nullptr);
            EXPECT_EQ(count->isRefusing(), !taken.has_value());
            EXPECT_EQ(count->refusal(), app::screens::goalTargetRefusal(metric));
        }
    }
    EXPECT_EQ(app::screens::goalTargetRefusal(GoalMetric::words),
              QStringLiteral("Enter a whole number of words, 1 or more"));
    EXPECT_EQ(app::screens::goalTargetRefusal(GoalMetric::sessions),
              QStringLiteral("Enter a whole number of sessions, 1 or more"));
    EXPECT_EQ(app::screens::goalTargetRefusal(GoalMetric::activeMinutes),
              QStringLiteral("Enter a number of minutes above 0"));
}

// Where thousands are grouped with a "." and the decimal point is a ",", every metric reads the
// text so: "12.000" is twelve thousand for a minutes goal as for a words goal, "2,5" two and a
// half minutes and no whole number.
TEST(GoalEditorKept, AGermanGroupingReadsAsAWordCount) {
    qtTestApplication();
    ScreenFixture berlin({.timeZone = "Europe/Berlin", .locale = "de_DE"});
    struct Case {
        const char* text;
        std::optional<double> whole;
        std::optional<double> minutes;
    };
    for (const Case& row : {
             Case{"12.000", 12000, 12000},
             Case{"1.234.567", 1234567, 1234567},
             Case{"12,000", {}, 12},
             Case{"2,5", {}, 2.5},
             Case{"1.000,5", {}, 1000.5},
             Case{"2.5", {}, {}},
             Case{"12.00", {}, {}},
             Case{"0,0", {}, {}},
             Case{"-1.000", {}, {}},
         }) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(app::screens::readGoalTarget(row.text, GoalMetric::words), row.whole);
        EXPECT_EQ(app::screens::readGoalTarget(row.text, GoalMetric::sessions), row.whole);
        EXPECT_EQ(app::screens::readGoalTarget(row.text, GoalMetric::activeMinutes), row.minutes);
    }
}

// The metric changed with a target in place reads the text anew: what the new metric cannot
// take is refused with its word, never taken as another value.
TEST(GoalEditorKept, AMetricChangeReadsTheTargetAgain) {
    qtTestApplication();
    ScreenFixture ground;
    GoalEditorView editor(ground.state());
    const auto& count = *app::design::WordCountField::of(editor.targetField());
    editor.metricPicker().setCurrentIndex(static_cast<int>(GoalMetric::activeMinutes));
    editor.targetField().setText(QStringLiteral("1.5"));
    EXPECT_FALSE(count.isRefusing());
    EXPECT_TRUE(editor.createButton().isEnabled());
    const auto lastNotice = [&editor] {
        const QList<QWidget*> notices =
            editor.findChildren<QWidget*>(QStringLiteral("spokenNotice"));
        return notices.isEmpty()
                   ? QString()
                   : QAccessible::queryAccessibleInterface(notices.back())->text(QAccessible::Name);
    };
    for (const GoalMetric metric : {GoalMetric::words, GoalMetric::sessions}) {
        editor.metricPicker().setCurrentIndex(static_cast<int>(metric));
        EXPECT_TRUE(count.isRefusing());
        EXPECT_EQ(count.refusal(), app::screens::goalTargetRefusal(metric));
        EXPECT_FALSE(editor.createButton().isEnabled());
        // Said where the writer is, on the metric.
        EXPECT_EQ(lastNotice(), app::screens::goalTargetRefusal(metric));
    }
    editor.metricPicker().setCurrentIndex(static_cast<int>(GoalMetric::activeMinutes));
    EXPECT_FALSE(count.isRefusing());
    EXPECT_TRUE(editor.createButton().isEnabled());
}

// A minutes goal of a minute and a half reads so on its card and on the dashboard's tile.
TEST(GoalsScreen, AFractionOfAMinuteShowsAsTyped) {
    qtTestApplication();
    ScreenFixture ground;
    const Goal made =
        ground.container().goals()->createGoal(GoalPeriod::daily, GoalMetric::activeMinutes, 1.5,
                                               std::nullopt, ground.clock().now(), std::nullopt);
    ground.state().refresh();
    GoalsView view(ground.state());
    showScreen(view);
    const QWidget* card = cardFor(view, made.id);
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(cardText(*card, "goalAmounts").endsWith(QStringLiteral(" of 1.5 min")))
        << cardText(*card, "goalAmounts").toStdString();

    app::screens::DashboardView dashboard(ground.state());
    showScreen(dashboard);
    QString tile;
    for (QWidget* shown : visibleNamed(dashboard, QStringLiteral("goalTile"))) {
        if (shown->property("goalID").toString().toStdString() == made.id) {
            tile = cardText(*shown, "goalTileFigures");
        }
    }
    EXPECT_TRUE(tile.endsWith(QStringLiteral(" / 1.5"))) << tile.toStdString();
}

TEST(GoalEditor, AHiddenProjectChoiceGoesWithADailyGoal) {
    qtTestApplication();
    ScreenFixture ground;
    GoalsView view(ground.state());
    showScreen(view);
    QTest::mouseClick(view.findChild<QWidget*>(QStringLiteral("newGoal")), Qt::LeftButton);
    app::design::BrandedSheet* sheet = view.editorSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    EXPECT_EQ(sheet->size(), QSize(520, 470));
    auto* editor = sheet->findChild<GoalEditorView*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->targetField().text(), QStringLiteral("500"));
    EXPECT_FALSE(editor->isProjectPickerShown());

    editor->periodPicker().setCurrentIndex(static_cast<int>(GoalPeriod::project));
    EXPECT_TRUE(editor->isProjectPickerShown());
    QComboBox& projects = editor->projectPicker();
    EXPECT_EQ(projects.itemText(0), QStringLiteral("Select…"));
    const int alpha = projects.findData(QString::fromStdString(ground.ground().alpha));
    ASSERT_GT(alpha, 0);
    projects.setCurrentIndex(alpha);
    editor->periodPicker().setCurrentIndex(static_cast<int>(GoalPeriod::daily));
    EXPECT_FALSE(editor->isProjectPickerShown());
    editor->targetField().setText(QStringLiteral("1e3"));

    const std::size_t before = ground.container().goals()->allGoals().size();
    QTest::mouseClick(&editor->createButton(), Qt::LeftButton);
    nextTurns();
    EXPECT_TRUE(view.editorSheet() == nullptr || !view.editorSheet()->isVisible());
    const std::vector<Goal> goals = ground.container().goals()->allGoals();
    ASSERT_EQ(goals.size(), before + 1);
    const Goal& made = goals.back();
    EXPECT_EQ(made.period, GoalPeriod::daily);
    EXPECT_EQ(made.metric, GoalMetric::words);
    EXPECT_EQ(made.target, 1000.0);
    EXPECT_EQ(made.projectID, std::optional<std::string>(ground.ground().alpha));
    const QWidget* card = cardFor(view, made.id);
    ASSERT_NE(card, nullptr);
    EXPECT_FALSE(cardText(*card, "goalProject").isEmpty());
}

TEST(GoalEditor, AFailedCreateShowsTheAlertAndKeepsTheSheet) {
    qtTestApplication();
    ScreenFixture ground;
    ground.database().execute(
        "CREATE TRIGGER refuse_goals BEFORE INSERT ON goals BEGIN SELECT RAISE(ABORT, 'no'); "
        "END;");
    GoalsView view(ground.state());
    showScreen(view);
    view.openEditor();
    auto* editor = view.editorSheet()->findChild<GoalEditorView*>();
    editor->metricPicker().setCurrentIndex(static_cast<int>(GoalMetric::sessions));
    editor->targetField().setText(QStringLiteral("750"));
    QTest::mouseClick(&editor->createButton(), Qt::LeftButton);
    nextTurns();
    ASSERT_TRUE(ground.state().alertMessage().has_value());
    EXPECT_FALSE(ground.state().alertMessage()->empty());
    ASSERT_NE(view.editorSheet(), nullptr);
    EXPECT_TRUE(view.editorSheet()->isVisible());
    EXPECT_EQ(editor->targetField().text(), QStringLiteral("750"));
    EXPECT_EQ(editor->metricPicker().currentIndex(), static_cast<int>(GoalMetric::sessions));

    // Cancel closes it; the next one starts from the defaults.
    QTest::mouseClick(&editor->cancelButton(), Qt::LeftButton);
    nextTurns();
    EXPECT_TRUE(view.editorSheet() == nullptr || !view.editorSheet()->isVisible());
}

TEST(GoalsScreen, Picture) {
    qtTestApplication();
    ScreenFixture ground;
    GoalsView view(ground.state());
    showScreen(view);
    view.openEditor();
    QImage picture = grab(view);
    // The sheet is a window of its own: drawn where the window shows it, over the page.
    app::design::BrandedSheet& sheet = *view.editorSheet();
    const QImage sheetPicture = sheet.grab().toImage();
    {
        QPainter painter(&picture);
        painter.fillRect(picture.rect(), QColor(0, 0, 0, 40));
        painter.drawImage(QPoint((picture.width() - sheetPicture.width()) / 2, 40), sheetPicture);
    }
    saveArtifact(picture, QStringLiteral("screens-goals-editor"));
    saveArtifact(grab(view), QStringLiteral("screens-goals"));
}

}  // namespace
}  // namespace lexmoor::testing
