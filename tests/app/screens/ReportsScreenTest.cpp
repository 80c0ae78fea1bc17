#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <algorithm>
#include <functional>
#include <set>
#include <string>

#include "app/QtTestApplication.h"
#include "app/screens/ScreenTestSupport.h"
#include "app/support/ApplicationScheme.h"
#include "app/support/Grab.h"
#include "app/support/SchemeGrab.h"
#include "app/support/ScreenFixture.h"
#include "app/support/ZoneAndLocale.h"
#include "design/FocusRing.h"
#include "design/Format.h"
#include "design/SmallViews.h"
#include "design/Stepper.h"
#include "design/TextPieces.h"
#include "design/WordCountField.h"
#include "fakes/RecordingDatabase.h"
#include "model/DurationFormatter.h"
#include "screens/review/MonthlyYearGrid.h"
#include "screens/review/ReportsModel.h"
#include "screens/review/ReportsView.h"
#include "services/DataManagementService.h"
#include "services/ProjectService.h"
#include "shell/AppState.h"
#include "statistics/StatisticsService.h"

namespace lexmoor::testing {
namespace {

using app::screens::ReportKind;
using app::screens::ReportsView;

void chooseKind(ReportsView& view, ReportKind kind) {
    QComboBox& picker = view.kindPicker();
    picker.setCurrentIndex(picker.findData(static_cast<int>(kind)));
    nextTurns();
}

void chooseProject(QComboBox& picker, const std::string& id) {
    picker.setCurrentIndex(picker.findData(QString::fromStdString(id)));
    nextTurns();
}

QStringList tileValues(const ReportsView& view) {
    QStringList values;
    for (app::design::MetricTile* tile :
         visibleNamed<app::design::MetricTile>(view, QStringLiteral("reportTile"))) {
        values.append(tile->property("tileTitle").toString() + QStringLiteral("=") +
                      tile->value().text());
    }
    return values;
}

bool shows(const ReportsView& view, const char* name) {
    return !visibleNamed(view, QString::fromLatin1(name)).isEmpty();
}

// The statements the two whole-history reads run, learnt by running them.
std::set<std::string> historyStatements(ScreenFixture& ground) {
    ground.database().mark();
    ground.container().statistics()->monthlyYearMatrix();
    ground.container().statistics()->careerOutputByYearType();
    std::set<std::string> result;
    for (const auto& statement : ground.database().statementsAfterMark()) {
        result.insert(statement.sql);
    }
    return result;
}

std::size_t countAfterMark(const ScreenFixture& ground, const std::set<std::string>& sql) {
    const auto statements = ground.database().statementsAfterMark();
    return static_cast<std::size_t>(
        std::count_if(statements.begin(), statements.end(),
                      [&sql](const auto& statement) { return sql.count(statement.sql) > 0; }));
}

TEST(ReportsScreen, ReportTiles) {
    ZoneAndLocale guard("America/New_York", QStringLiteral("en_US"));
    struct Case {
        const char* name;
        PeriodStatistics period;
        QStringList values;  // in tile order
    };
    PeriodStatistics busy;
    busy.netWords = 12'345;
    busy.activeSeconds = 3'900;
    busy.sessions = 1'234;
    busy.writingDays = 5;
    busy.averageWordsPerDay = 2.5;
    busy.bestDay = BestDay{Date(0), 4'000};
    PeriodStatistics losing;
    losing.netWords = -700;
    losing.averageWordsPerDay = -2.5;
    losing.bestDay = BestDay{Date(0), -5};
    const Case cases[] = {
        {"halves round away from zero, up", busy, {"12,345", "1h 5m", "1234", "5", "3", "4,000"}},
        {"halves round away from zero, down", losing, {"-700", "0s", "0", "0", "-3", "-5"}},
        {"no best day", PeriodStatistics{}, {"0", "0s", "0", "0", "0", "—"}},
    };
    const QStringList titles = {"Net words",    "Active time", "Sessions",
                                "Writing days", "Average/day", "Best day"};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const auto tiles = app::screens::reportTiles(row.period);
        for (std::size_t index = 0; index < tiles.size(); ++index) {
            EXPECT_EQ(tiles[index].title, titles[static_cast<int>(index)]);
            EXPECT_EQ(tiles[index].value, row.values[static_cast<int>(index)]);
        }
    }
}

TEST(ReportsScreen, ComparisonFigures) {
    ZoneAndLocale guard("America/New_York", QStringLiteral("en_US"));
    struct Case {
        const char* label;
        double value;
        const char* text;
    };
    const Case cases[] = {
        {"Avg words/day", 12.5, "13"},
        {"Avg words/session", -12.5, "-13"},
        {"Net words", 1'234'567, "1,234,567"},
        {"Active time", 3'900, "1h 5m"},
        // The test is case-sensitive: only a lower-case "time" reads seconds.
        {"Time spent", 3'900, "3,900"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(app::screens::comparisonFigure(row.label, row.value), QString(row.text));
    }
}

TEST(ReportsScreen, EveryKindDrawn) {
    qtTestApplication();
    ScreenFixture ground;
    ReportsView view(ground.state());
    showScreen(view);
    EXPECT_EQ(view.windowTitle(), QStringLiteral("Reports"));
    QStringList kinds;
    for (int index = 0; index < view.kindPicker().count(); ++index) {
        kinds.append(view.kindPicker().itemText(index));
    }
    EXPECT_EQ(kinds, (QStringList{"Weekly", "Monthly", "Yearly", "Year in Review", "Compare"}));
    EXPECT_EQ(view.yearStepper().value(), 2025);
    EXPECT_EQ(view.yearStepper().text(), QStringLiteral("2025"));
    EXPECT_EQ(static_cast<app::design::Stepper&>(view.yearStepper()).label(),
              QStringLiteral("Year:"));
    EXPECT_EQ(view.referenceDatePicker().date(), QDate(2025, 3, 12));

    struct Step {
        ReportKind kind;
        const char* artifact;
        const char* card;
        const char* control;
    };
    const Step steps[] = {
        {ReportKind::weekly, "screens-reports-weekly", "reportCard", "referenceDateRow"},
        {ReportKind::monthly, "screens-reports-monthly", "reportCard", "referenceDateRow"},
        {ReportKind::yearly, "screens-reports-yearly", "reportCard", "reportYearRow"},
        {ReportKind::yearInReview, "screens-reports-year-in-review", "yearInReviewCard",
         "reportYearRow"},
        {ReportKind::comparison, "screens-reports-compare-prompt", "comparisonPromptCard",
         "projectRow"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.artifact);
        chooseKind(view, step.kind);
        EXPECT_TRUE(shows(view, step.card));
        for (const char* control : {"referenceDateRow", "reportYearRow", "projectRow"}) {
            EXPECT_EQ(shows(view, control), std::string(control) == step.control) << control;
        }
        EXPECT_TRUE(shows(view, "outputByMonthCard"));
        EXPECT_TRUE(shows(view, "careerOutputChart"));
        ASSERT_NE(view.grid(), nullptr);
        EXPECT_FALSE(view.grid()->years().empty());
        saveArtifact(grab(view), QString::fromLatin1(step.artifact));
        if (std::string(step.control) == "referenceDateRow") {
            // The whole date shows beside the field's button.
            const auto* date = view.referenceDatePicker().findChild<QLineEdit*>();
            ASSERT_NE(date, nullptr);
            EXPECT_GE(date->width() - 5, date->fontMetrics().horizontalAdvance(date->text()))
                << date->text().toStdString();
        }
    }

    const ScreenGround& rows = ground.ground();
    chooseProject(view.firstProjectPicker(), rows.alpha);
    chooseProject(view.secondProjectPicker(), rows.gamma);
    ASSERT_TRUE(shows(view, "comparisonCard"));
    EXPECT_FALSE(shows(view, "comparisonPromptCard"));
    EXPECT_EQ(visibleTexts(view, QStringLiteral("comparisonLabel")),
              (QStringList{"Net words", "Active time", "Sessions", "Avg words/day",
                           "Avg words/session"}));
    const auto& comparison = view.model().data().comparison;
    ASSERT_TRUE(comparison);
    EXPECT_EQ(visibleTexts(view, QStringLiteral("comparisonCurrent"))[1],
              QString::fromStdString(DurationFormatter::short_(comparison->rows[1].current)));
    EXPECT_EQ(visibleTexts(view, QStringLiteral("comparisonPrevious"))[1],
              QString::fromStdString(DurationFormatter::short_(comparison->rows[1].previous)));
    EXPECT_EQ(visibleNamed(view, QStringLiteral("comparisonDivider")).size(), 5);
    saveArtifact(grab(view), QStringLiteral("screens-reports-compare"));
}

// The reports group their figures as the interface's locale does, as every other figure on
// screen, whatever locale the process environment started with.
TEST(ReportsScreen, ReportFiguresTakeTheInterfacesGrouping) {
    qtTestApplication();
    ScreenFixture ground({.timeZone = "America/New_York", .locale = QStringLiteral("de_DE")});
    ReportsView view(ground.state());
    showScreen(view);
    for (const ReportKind kind : {ReportKind::yearInReview, ReportKind::yearly}) {
        SCOPED_TRACE(static_cast<int>(kind));
        chooseKind(view, kind);
        const auto& report = view.model().data().report;
        ASSERT_TRUE(report);
        ASSERT_GE(report->period.netWords, 1'000) << "the ground writes enough to group";
        const QString words = app::design::Format::int_(report->period.netWords);
        ASSERT_TRUE(words.contains(QLatin1Char('.'))) << words.toStdString();
        const QString first = QString::fromStdString(report->highlights.front());
        EXPECT_TRUE(first.contains(words)) << first.toStdString();
    }
}

// Every kind once more after the desktop switched to dark with the screen open, to be looked
// at; the pickers follow the switch.
TEST(ReportsScreen, EveryKindDrawnInDark) {
    qtTestApplication();
    ScreenFixture ground;
    ReportsView view(ground.state());
    showScreen(view);
    ScopedApplicationScheme dark(app::design::ColorScheme::dark);
    nextTurns();
    const QColor darkText = app::design::darkPalette().color(QPalette::Text);
    for (const QWidget* part : {static_cast<QWidget*>(&view.kindPicker()),
                                static_cast<QWidget*>(view.kindPicker().view())}) {
        EXPECT_EQ(part->palette().color(QPalette::Text).name().toStdString(),
                  darkText.name().toStdString());
    }
    const std::pair<ReportKind, const char*> kinds[] = {
        {ReportKind::weekly, "weekly"},
        {ReportKind::monthly, "monthly"},
        {ReportKind::yearly, "yearly"},
        {ReportKind::yearInReview, "year-in-review"},
    };
    for (const auto& [kind, name] : kinds) {
        chooseKind(view, kind);
        saveArtifact(grab(view), QStringLiteral("screens-reports-%1-dark").arg(name));
    }
    chooseKind(view, ReportKind::comparison);
    chooseProject(view.firstProjectPicker(), ground.ground().alpha);
    chooseProject(view.secondProjectPicker(), ground.ground().gamma);
    ASSERT_TRUE(shows(view, "comparisonCard"));
    saveArtifact(grab(view), QStringLiteral("screens-reports-compare-dark"));
}

TEST(ReportsScreen, AFutureWeekHasNoBestDay) {
    qtTestApplication();
    ScreenFixture ground;
    ReportsView view(ground.state());
    showScreen(view);
    view.referenceDatePicker().setDate(QDate(2030, 6, 5));
    nextTurns();
    EXPECT_EQ(tileValues(view), (QStringList{"Net words=0", "Active time=0s", "Sessions=0",
                                             "Writing days=0", "Average/day=0", "Best day=—"}));
}

TEST(ReportsScreen, ComparisonNeedsTwoDifferentProjects) {
    qtTestApplication();
    ScreenFixture ground;
    const ScreenGround& rows = ground.ground();
    ReportsView view(ground.state());
    showScreen(view);
    chooseKind(view, ReportKind::comparison);
    // Archived projects are offered too, after "Select…".
    EXPECT_EQ(view.firstProjectPicker().itemText(0), QStringLiteral("Select…"));
    EXPECT_GE(view.firstProjectPicker().findData(QString::fromStdString(rows.beta)), 1);
    EXPECT_EQ(view.secondProjectPicker().count(), view.firstProjectPicker().count());

    struct Case {
        const char* name;
        std::string first;
        std::string second;
    };
    for (const Case& row :
         {Case{"neither", "", ""}, Case{"only the first", rows.alpha, ""},
          Case{"only the second", "", rows.beta}, Case{"the same twice", rows.alpha, rows.alpha}}) {
        SCOPED_TRACE(row.name);
        chooseProject(view.firstProjectPicker(), row.first);
        chooseProject(view.secondProjectPicker(), row.second);
        EXPECT_EQ(visibleTexts(view, QStringLiteral("comparisonPrompt")),
                  QStringList{"Choose two different projects to compare."});
        EXPECT_FALSE(shows(view, "comparisonCard"));
    }

    chooseProject(view.secondProjectPicker(), rows.beta);
    EXPECT_TRUE(shows(view, "comparisonCard"));
    // Another kind and back: both projects are still chosen.
    chooseKind(view, ReportKind::weekly);
    EXPECT_FALSE(shows(view, "comparisonCard"));
    EXPECT_FALSE(shows(view, "projectRow"));
    chooseKind(view, ReportKind::comparison);
    EXPECT_TRUE(shows(view, "comparisonCard"));
    EXPECT_EQ(view.firstProjectPicker().currentData().toString().toStdString(), rows.alpha);
    EXPECT_EQ(view.secondProjectPicker().currentData().toString().toStdString(), rows.beta);

    // The second project deleted: no card and no prompt, the choice kept.
    ground.container().dataManagement()->deleteProject(rows.beta);
    ground.settle();
    ground.state().refresh();
    nextTurns();
    EXPECT_FALSE(shows(view, "comparisonCard"));
    EXPECT_FALSE(shows(view, "comparisonPromptCard"));
    EXPECT_EQ(view.model().secondProject(), rows.beta);
    EXPECT_EQ(view.secondProjectPicker().currentIndex(), -1);
    EXPECT_EQ(view.firstProjectPicker().currentData().toString().toStdString(), rows.alpha);
}

TEST(ReportsScreen, TheYearStepperStopsAtItsEnds) {
    qtTestApplication();
    ScreenFixture ground;
    ReportsView view(ground.state());
    showScreen(view);
    chooseKind(view, ReportKind::yearly);
    QSpinBox& year = view.yearStepper();
    for (const auto& [asked, kept] : {std::pair{1999, 2000}, {2101, 2100}}) {
        year.setValue(asked);
        nextTurns();
        EXPECT_EQ(year.value(), kept);
        EXPECT_EQ(view.model().year(), kept);
        year.stepBy(asked < 2000 ? -1 : 1);
        nextTurns();
        EXPECT_EQ(year.value(), kept);
        EXPECT_EQ(year.text(), QString::number(kept));
    }
    view.model().setYear(1'000'000);
    EXPECT_EQ(view.model().year(), 2100);
}

// A typed year is taken when it reads as one within the range, on Return or on leaving;
// anything else stays as typed with the range under the field, and the report keeps its year.
TEST(ReportsScreen, TypedYearsAreKeptOrRefused) {
    qtTestApplication();
    ScreenFixture ground;
    ReportsView view(ground.state());
    showScreen(view);
    chooseKind(view, ReportKind::yearly);
    auto& year = static_cast<app::design::Stepper&>(view.yearStepper());
    app::design::WordCountField& count = *app::design::WordCountField::of(*year.editor());
    struct Case {
        const char* text;
        // Taken: the report's year; else refused.
        std::optional<int> taken;
    };
    for (const Case& row :
         {Case{"2024", 2024}, Case{"2,024", 2024}, Case{"1.5", {}}, Case{"12,000", {}},
          Case{"-50", {}}, Case{"abc", {}}, Case{"20255", {}}, Case{"20", {}}, Case{"", {}}}) {
        SCOPED_TRACE(row.text);
        year.setValue(2030);
        nextTurns();
        year.selectAll();
        if (std::string_view(row.text).empty()) {
            year.editor()->del();
        } else {
            QTest::keyClicks(&year, QString::fromUtf8(row.text));
        }
        QTest::keyClick(&year, Qt::Key_Return);
        nextTurns();
        if (row.taken) {
            EXPECT_FALSE(count.isRefusing());
            EXPECT_EQ(view.model().year(), *row.taken);
            continue;
        }
        EXPECT_EQ(year.spokenText(), QString::fromUtf8(row.text)) << "kept as typed";
        EXPECT_TRUE(count.isRefusing());
        EXPECT_EQ(count.refusal(), QStringLiteral("Enter a year, 2000 to 2100"));
        EXPECT_EQ(QAccessible::queryAccessibleInterface(&year)->text(QAccessible::Description),
                  count.refusal());
        EXPECT_EQ(view.model().year(), 2030);
        // Leaving keeps it too.
        QFocusEvent leaving(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(&year, &leaving);
        EXPECT_EQ(year.spokenText(), QString::fromUtf8(row.text));
        EXPECT_EQ(view.model().year(), 2030);
    }
}

// "1999" refused on Return: the year's word stands whole under its field, clear of the focus
// ring around it and within the window, and the field keeps its place, at 1280 × 800 and
// 1366 × 768, light and dark.
TEST(ReportsScreen, ARefusedYearShowsItsWordWholeBesideTheRing) {
    qtTestApplication();
    ScreenFixture ground;
    for (const QSize size : {QSize(1280, 800), QSize(1366, 768)}) {
        SCOPED_TRACE(size.width());
        ReportsView view(ground.state());
        view.resize(size);
        view.show();
        QApplication::setActiveWindow(&view);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
        chooseKind(view, ReportKind::yearly);
        auto& year = static_cast<app::design::Stepper&>(view.yearStepper());
        const app::design::WordCountField& count = *app::design::WordCountField::of(*year.editor());
        QWidget& glass = *year.parentWidget();
        const QPoint glassAt = glass.mapTo(&view, QPoint());
        year.setFocus(Qt::TabFocusReason);
        year.selectAll();
        QTest::keyClicks(&year, QStringLiteral("1999"));
        QTest::keyClick(&year, Qt::Key_Return);
        nextTurns();
        ASSERT_TRUE(count.isRefusing());
        EXPECT_TRUE(app::design::showsFocusRing(year));
        const QLabel& word = count.message();
        ASSERT_TRUE(word.isVisible());
        EXPECT_EQ(glass.mapTo(&view, QPoint()), glassAt);
        const QRect wordAt(word.mapTo(&view, QPoint()), word.size());
        EXPECT_GT(wordAt.top(), glassAt.y() + glass.height() + app::design::FocusRing::kReach)
            << "below the ring's band";
        EXPECT_TRUE(view.rect().contains(wordAt));
        EXPECT_GE(word.height(), word.heightForWidth(word.width()));
        saveLightAndDark(view,
                         QStringLiteral("screens-reports-year-refused-%1x%2")
                             .arg(size.width())
                             .arg(size.height()),
                         size);
    }
}

TEST(ReportsScreen, ControlsNeverReadTheWholeHistory) {
    qtTestApplication();
    ScreenFixture ground;
    const ScreenGround& rows = ground.ground();
    const std::set<std::string> history = historyStatements(ground);
    ASSERT_EQ(history.size(), 2u);
    ReportsView view(ground.state());
    showScreen(view);

    struct Step {
        const char* name;
        std::function<void()> change;
    };
    const Step steps[] = {
        {"kind", [&] { chooseKind(view, ReportKind::monthly); }},
        {"date", [&] { view.referenceDatePicker().setDate(QDate(2024, 11, 3)); }},
        {"kind again", [&] { chooseKind(view, ReportKind::yearInReview); }},
        {"year", [&] { view.yearStepper().setValue(2024); }},
        {"comparison", [&] { chooseKind(view, ReportKind::comparison); }},
        {"first project", [&] { chooseProject(view.firstProjectPicker(), rows.alpha); }},
        {"second project", [&] { chooseProject(view.secondProjectPicker(), rows.gamma); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const std::uint64_t loads = view.model().loadCount();
        ground.database().mark();
        step.change();
        nextTurns();
        EXPECT_EQ(view.model().loadCount(), loads + 1);
        EXPECT_GT(ground.database().statementsSinceMark(), 0u);
        EXPECT_EQ(countAfterMark(ground, history), 0u);
    }
    EXPECT_TRUE(shows(view, "comparisonCard"));
    EXPECT_TRUE(shows(view, "careerOutputChart"));

    // A comparison load reads the projects once, for both pickers and both lookups.
    ground.database().mark();
    ground.container().projects()->allProjects(true);
    std::set<std::string> projectsRead;
    for (const auto& statement : ground.database().statementsAfterMark()) {
        projectsRead.insert(statement.sql);
    }
    ground.database().mark();
    view.model().requestLoad();
    nextTurns();
    EXPECT_EQ(countAfterMark(ground, projectsRead), projectsRead.size());

    // Three refreshes in one turn: one load, and the history read once.
    const std::uint64_t loads = view.model().loadCount();
    ground.database().mark();
    ground.state().refresh();
    ground.state().refresh();
    ground.state().refresh();
    nextTurns();
    EXPECT_EQ(view.model().loadCount(), loads + 1);
    EXPECT_EQ(countAfterMark(ground, history), 2u);

    // A redraw with nothing asked reads nothing.
    ground.database().mark();
    nextTurns();
    EXPECT_EQ(ground.database().statementsSinceMark(), 0u);
}

TEST(ReportsScreen, NoHistoryYet) {
    qtTestApplication();
    ScreenFixture ground;
    ground.container().dataManagement()->deleteSessionHistory();
    ground.settle();
    ground.state().refresh();
    ReportsView view(ground.state());
    showScreen(view);
    EXPECT_EQ(visibleTexts(view, QStringLiteral("noHistory")),
              (QStringList{"No history yet.", "No history yet."}));
    EXPECT_EQ(view.grid(), nullptr);
    EXPECT_FALSE(shows(view, "careerOutputChart"));
    saveArtifact(grab(view), QStringLiteral("screens-reports-no-history"));
}

}  // namespace
}  // namespace lexmoor::testing
