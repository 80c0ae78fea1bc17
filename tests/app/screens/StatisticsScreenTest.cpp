#include <gtest/gtest.h>
#include <QComboBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <numeric>

#include "analytics/AnalyticsService.h"
#include "app/AppStateHarness.h"
#include "app/QtTestApplication.h"
#include "app/screens/ScreenTestSupport.h"
#include "app/support/ApplicationScheme.h"
#include "app/support/Grab.h"
#include "app/support/ScreenFixture.h"
#include "app/support/ZoneAndLocale.h"
#include "charts/AnalyticsCard.h"
#include "charts/DailyTrendCharts.h"
#include "charts/DistributionHistograms.h"
#include "charts/HeatmapAndClock.h"
#include "charts/PaceAndEditCharts.h"
#include "charts/ProductivityByLengthChart.h"
#include "charts/ProjectComparisonCharts.h"
#include "charts/RecordsAndStreakCharts.h"
#include "charts/WorkBreakdownCharts.h"
#include "design/DateRangeMenu.h"
#include "design/FormControls.h"
#include "design/Format.h"
#include "fakes/ForwardingDatabase.h"
#include "fakes/ManualScheduler.h"
#include "fakes/RecordingDatabase.h"
#include "model/CalendarContext.h"
#include "screens/statistics/StatisticsModel.h"
#include "screens/statistics/StatisticsView.h"
#include "services/DataManagementService.h"
#include "services/ProjectService.h"
#include "services/SessionService.h"
#include "shell/AppState.h"
#include "statistics/StatisticsService.h"
#include "store/DailyAggregateRepository.h"

namespace lexmoor::testing {
namespace {

using app::design::DateRangeOption;
using app::screens::StatisticsModel;
using app::screens::StatisticsTab;
using app::screens::StatisticsView;

QStringList texts(const QWidget& root, const char* name) {
    return visibleTexts(root, QString::fromLatin1(name));
}

// The label and value of each visible MetricRow of that name, in order.
QList<std::pair<QString, QString>> rows(const QWidget& root, const char* name) {
    QList<std::pair<QString, QString>> result;
    for (const QWidget* row : visibleNamed(root, QString::fromLatin1(name))) {
        const QList<QLabel*> labels = row->findChildren<QLabel*>();
        if (labels.size() == 2) {
            result.append({labels[0]->text(), labels[1]->text()});
        }
    }
    return result;
}

QString rowValue(const QWidget& root, const char* name, const QString& label) {
    for (const auto& [key, value] : rows(root, name)) {
        if (key == label) {
            return value;
        }
    }
    return QStringLiteral("<absent>");
}

void chooseRange(StatisticsView& view, DateRangeOption range) {
    Q_EMIT view.rangeMenu().rangeChosen(range);
    nextTurns();
}

void chooseTab(StatisticsView& view, StatisticsTab tab) {
    Q_EMIT view.tabPicker().valueClicked(QVariant(static_cast<int>(tab)));
    nextTurns();
}

app::screens::StatisticsServices servicesOf(ScreenFixture& ground) {
    AppContainer& container = ground.container();
    return {*container.statistics(), *container.analytics(), *container.projects(),
            &app::design::interval};
}

// A stored change that moves no figure: the service's kept streak and lifetime figures cannot
// serve the next read, as after any real change.
void moveChangeStamp(ScreenFixture& ground) {
    ground.database().execute("UPDATE user_settings SET json = json WHERE id = 1;");
}

// No session, no project, no aggregate left.
void emptyScope(ScreenFixture& ground) {
    ground.container().dataManagement()->deleteSessionHistory();
    for (const std::string& id :
         {ground.ground().alpha, ground.ground().beta, ground.ground().gamma}) {
        ground.container().dataManagement()->deleteProject(id);
    }
    ground.state().refresh();
    ground.settle();
}

TEST(StatisticsScreen, ANewPageShowsTheOverviewOfThisMonth) {
    qtTestApplication();
    ScreenFixture ground;
    emptyScope(ground);
    StatisticsView view(ground.state());
    showScreen(view);
    EXPECT_EQ(view.windowTitle(), QStringLiteral("Statistics"));
    EXPECT_EQ(view.model().viewState().tab, StatisticsTab::overview);
    EXPECT_EQ(view.model().viewState().range, DateRangeOption::thisMonth);
    QStringList titles;
    for (const auto& option : view.tabPicker().options()) {
        titles.append(option.title);
    }
    EXPECT_EQ(titles,
              (QStringList{"Overview", "Time", "Pace", "Breakdown", "Progress", "All-time"}));
    EXPECT_EQ(view.tabPicker().selectedIndex(), 0);
    QStringList hero;
    for (const QLabel* label :
         visibleNamed(view, QStringLiteral("summaryHero")).front()->findChildren<QLabel*>()) {
        hero.append(label->text());
    }
    saveArtifact(grab(view, QSize(1280, 1400)),
                 QStringLiteral("screens-statistics-empty-overview"));
    EXPECT_TRUE(hero.contains(QStringLiteral("This month · 0 sessions")))
        << hero.join('|').toStdString();
    const PeriodStatistics& period =
        std::get<app::screens::OverviewTabData>(view.model().data().content).period;
    EXPECT_EQ(rows(view, "summaryRow"),
              (QList<std::pair<QString, QString>>{
                  {"Active time", "0s"},
                  {"Average / day", "0"},
                  {"Writing days",
                   QStringLiteral("0 of %1").arg(std::max<std::int64_t>(period.scheduledDays, 1))},
                  {"Current streak", "0 days"}}));
}

// Short tabs and long ones, in windows of several heights: the tab bar keeps its width.
TEST(StatisticsScreen, TheTabBarKeepsItsWidthWhateverTheTabsLength) {
    qtTestApplication();
    ScreenFixture ground;
    StatisticsView view(ground.state());
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.resize(1280, 900);
    view.show();
    nextTurns();
    const int width = view.tabPicker().width();
    for (const int height : {700, 1200, 1800, 2600}) {
        view.resize(1280, height);
        for (const StatisticsTab tab : allCases<StatisticsTab>()) {
            chooseTab(view, tab);
            EXPECT_EQ(view.tabPicker().width(), width) << height << " " << static_cast<int>(tab);
        }
    }
}

TEST(StatisticsScreen, SummaryTexts) {
    qtTestApplication();
    ZoneAndLocale guard("America/New_York", QStringLiteral("en_US"));
    using namespace app::screens;
    EXPECT_EQ(summaryDetail(DateRangeOption::thisMonth, 0),
              QStringLiteral("This month · 0 sessions"));
    EXPECT_EQ(summaryDetail(DateRangeOption::allTime, 1), QStringLiteral("All time · 1 session"));
    EXPECT_EQ(summaryDetail(DateRangeOption::lastWeek, 12),
              QStringLiteral("Last week · 12 sessions"));
    EXPECT_EQ(writingDaysText(3, 5), QStringLiteral("3 of 5"));
    EXPECT_EQ(writingDaysText(2, 0), QStringLiteral("2 of 1"));
    EXPECT_EQ(writingDaysText(0, -3), QStringLiteral("0 of 1"));
    EXPECT_EQ(streakText(0), QStringLiteral("0 days"));
    EXPECT_EQ(streakText(1), QStringLiteral("1 day"));
    EXPECT_EQ(streakText(2), QStringLiteral("2 days"));
    struct Case {
        double value;
        const char* shown;
    };
    for (const Case& row :
         {Case{2.5, "3"}, Case{-2.5, "-3"}, Case{2.49, "2"}, Case{1234.5, "1,235"}}) {
        SCOPED_TRACE(row.value);
        EXPECT_EQ(roundedWordsText(row.value), QString::fromUtf8(row.shown));
    }
    for (const Case& row : {Case{0, "0.0"}, Case{5'400, "1.5"}, Case{3'599, "1.0"}}) {
        SCOPED_TRACE(row.value);
        EXPECT_EQ(activeHoursText(row.value), QString::fromUtf8(row.shown));
    }
    EXPECT_EQ(firstTrackedText(std::nullopt), QStringLiteral("—"));
    EXPECT_EQ(writingClockSubtitle(DateRangeOption::allTime),
              QStringLiteral("Words by hour, all time"));
    EXPECT_EQ(writingClockSubtitle(DateRangeOption::thisYear),
              QStringLiteral("Words by hour, this year"));
}

TEST(StatisticsScreen, ScheduledAndWritingDaysOnThePage) {
    qtTestApplication();
    ScreenFixture ground;
    ground.container().dataManagement()->deleteSessionHistory();
    // Monday to Friday scheduled: the week of 9 March has five of them.
    UserSettings settings = ground.container().settings();
    for (WritingSchedule& day : settings.writingSchedule) {
        day.enabled = day.weekday >= 2 && day.weekday <= 6;
    }
    ASSERT_FALSE(ground.container().saveSettings(settings).has_value());
    for (int day : {9, 10, 11}) {
        ground.container().sessions()->addManualSession(ground.ground().alpha,
                                                        ground.local(2025, 3, day, 8, 0), 300,
                                                        1'200, SessionType::drafting, std::nullopt);
    }
    ground.state().refresh();
    ground.settle();
    StatisticsView view(ground.state());
    showScreen(view);
    chooseRange(view, DateRangeOption::thisWeek);
    EXPECT_EQ(rowValue(view, "summaryRow", QStringLiteral("Writing days")),
              QStringLiteral("3 of 5"));
    EXPECT_EQ(rowValue(view, "summaryRow", QStringLiteral("Current streak")),
              app::screens::streakText(
                  ground.container().statistics()->streakStatistics().currentStreak));
}

TEST(StatisticsScreen, BestWeekWords) {
    ZoneAndLocale guard("America/New_York", QStringLiteral("en_US"));
    struct Day {
        int month;
        int day;
        std::int64_t words;
    };
    struct Case {
        const char* name;
        std::vector<Day> days;
        std::int64_t sundayWeeks;
        std::int64_t mondayWeeks;
    };
    // 2025: 8 March is a Saturday, 9 a Sunday, 10 a Monday.
    const Case cases[] = {
        {"no day", {}, 0, 0},
        {"two days of one week add up", {{3, 10, 100}, {3, 11, 50}}, 150, 150},
        {"a weekend: one week or two", {{3, 8, 100}, {3, 9, 80}}, 100, 180},
        {"every week lost words", {{3, 3, -40}, {3, 11, -30}, {3, 12, -5}}, -35, -35},
        {"a loss and a gain in one week", {{3, 4, -400}, {3, 5, 100}, {2, 20, 90}}, 90, 90},
    };
    for (const int firstWeekday : {1, 2}) {
        const CalendarContext calendar = CalendarContext::current(firstWeekday);
        for (const Case& row : cases) {
            SCOPED_TRACE(std::string(row.name) + (firstWeekday == 1 ? ", Sunday" : ", Monday"));
            std::vector<DailyStatistics> days;
            for (const Day& day : row.days) {
                const Date date = *calendar.dateFromComponents(2025, day.month, day.day);
                DailyStatistics statistics = DailyStatistics::zeroDay(date, calendar.dayKey(date));
                statistics.netWords = day.words;
                days.push_back(statistics);
            }
            EXPECT_EQ(app::screens::bestWeekWords(days, calendar),
                      firstWeekday == 1 ? row.sundayWeeks : row.mondayWeeks);
        }
    }
}

TEST(StatisticsScreen, BestWeekReadsTheLast730Days) {
    qtTestApplication();
    ScreenFixture ground;
    ground.database().execute("DELETE FROM daily_aggregates;");
    StatisticsService& statistics = *ground.container().statistics();
    const CalendarContext calendar = statistics.calendar();
    ASSERT_EQ(calendar.firstWeekday(), 1);
    const Date now = ground.clock().now();
    const DailyAggregateRepository aggregates(ground.container().database());
    const auto store = [&](std::int64_t daysBack, std::int64_t words) {
        const Date day = calendar.startOfDay(calendar.addingDays(-daysBack, now));
        DailyAggregate aggregate;
        aggregate.dayKey = calendar.dayKey(day);
        aggregate.date = day;
        aggregate.netWords = words;
        aggregate.wordsAdded = std::max<std::int64_t>(words, 0);
        aggregate.sessionCount = 1;
        aggregates.upsert(aggregate);
        return day;
    };
    // 731 days back is a Sunday, 730 the Monday after: one week, whose second day alone counts.
    const Date outside = store(731, 5'000);
    const Date inside = store(730, 10);
    ASSERT_EQ(calendar.weekKey(outside), calendar.weekKey(inside));
    EXPECT_EQ(app::screens::bestWeekWords(statistics, now), 10);
    store(2, 400);
    store(1, 300);
    EXPECT_EQ(app::screens::bestWeekWords(statistics, now), 700);
}

TEST(StatisticsScreen, HourlyValuesSumEveryWeekdayOfAnHour) {
    const std::vector<HourWeekdayCell> cells{
        {.weekday = 1, .hour = 9, .words = 100, .activeSeconds = 60},
        {.weekday = 7, .hour = 9, .words = 50, .activeSeconds = 0},
        {.weekday = 4, .hour = 23, .words = -7, .activeSeconds = 0},
        {.weekday = 2, .hour = 0, .words = 3, .activeSeconds = 0},
    };
    const std::vector<double> values = app::screens::hourlyValues(cells);
    ASSERT_EQ(values.size(), 24u);
    EXPECT_EQ(values[9], 150);
    EXPECT_EQ(values[23], -7);
    EXPECT_EQ(values[0], 3);
    EXPECT_EQ(std::accumulate(values.begin(), values.end(), 0.0), 146);

    qtTestApplication();
    ScreenFixture ground;
    app::screens::StatisticsViewState state;
    state.tab = StatisticsTab::time;
    state.range = DateRangeOption::thisYear;
    const auto data =
        app::screens::loadStatisticsTab(servicesOf(ground), state, ground.clock().now());
    const auto& time = std::get<app::screens::TimeTabData>(data.content);
    ASSERT_EQ(time.hourlyValues.size(), 24u);
    std::int64_t total = 0;
    for (const HourWeekdayCell& cell : time.cells) {
        total += cell.words;
    }
    ASSERT_GT(total, 0);
    EXPECT_EQ(std::accumulate(time.hourlyValues.begin(), time.hourlyValues.end(), 0.0),
              static_cast<double>(total));
}

TEST(StatisticsScreen, TodayIsOneDayAndAllTimeWidensOnceTheFirstDayIsKnown) {
    qtTestApplication();
    ScreenFixture ground;
    {
        app::screens::StatisticsViewState state;
        state.tab = StatisticsTab::time;
        state.range = DateRangeOption::today;
        const auto data =
            app::screens::loadStatisticsTab(servicesOf(ground), state, ground.clock().now());
        EXPECT_EQ(std::get<app::screens::TimeTabData>(data.content).days.size(), 1u);
    }
    StatisticsView view(ground.state());
    view.model().setRange(DateRangeOption::allTime);
    QSignalSpy loads(&view.model(), &app::screens::ScreenModel::loaded);
    QSignalSpy earliest(&view.model(), &StatisticsModel::earliestDataDateLoaded);
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.resize(1280, 900);
    view.show();
    ASSERT_EQ(loads.count(), 1);
    const CalendarContext calendar = ground.container().statistics()->calendar();
    const Date today = calendar.startOfDay(ground.clock().now());
    EXPECT_EQ(view.model().data().interval.start, today);
    EXPECT_EQ(std::get<app::screens::OverviewTabData>(view.model().data().content).days.size(), 1u);
    nextTurns();
    EXPECT_EQ(earliest.count(), 1);
    EXPECT_EQ(loads.count(), 2);
    const Date first = calendar.startOfDay(*ground.container().statistics()->firstDataDate());
    EXPECT_EQ(view.model().data().interval.start, first);
    EXPECT_LT(first, today);
    EXPECT_EQ(
        std::get<app::screens::OverviewTabData>(view.model().data().content).days.front().date,
        first);
}

// This month runs on past today: its days to come have no writing yet, so the daily lines end
// at today while the axis still spans the whole month.
TEST(StatisticsScreen, DailyLinesEndAtTodayOnAMonthStillRunning) {
    qtTestApplication();
    ScreenFixture ground;
    StatisticsView view(ground.state());
    showScreen(view);
    const Date first = ground.local(2025, 3, 1);
    const Date today = ground.local(2025, 3, ScreenFixture::kDay);
    const Date last = ground.local(2025, 3, 31);
    const auto timesOf = [](const std::vector<app::charts::SeriesPoint>& points) {
        std::vector<double> times;
        for (const app::charts::SeriesPoint& point : points) {
            times.push_back(point.x.value);
        }
        return times;
    };

    const auto* trend = view.findChild<app::charts::RollingAverageChart*>();
    ASSERT_NE(trend, nullptr);
    std::vector<const app::charts::LineMark*> lines;
    std::size_t bars = 0;
    for (const app::charts::Mark& mark : trend->data().marks) {
        if (const auto* line = std::get_if<app::charts::LineMark>(&mark)) {
            lines.push_back(line);
        }
        bars += std::holds_alternative<app::charts::BarMark>(mark) ? 1 : 0;
    }
    EXPECT_EQ(bars, 31u) << "every day of the month keeps its place";
    ASSERT_EQ(lines.size(), 2u);
    // The 7-day line from the 7th to today; the 30-day window never fills by the 12th.
    const std::vector<double> week = timesOf(lines[0]->points);
    ASSERT_EQ(week.size(), 6u);
    EXPECT_EQ(week.front(), ground.local(2025, 3, 7).secondsSince1970());
    EXPECT_EQ(week.back(), today.secondsSince1970());
    EXPECT_TRUE(lines[1]->points.empty());

    chooseTab(view, StatisticsTab::time);
    const auto* active = view.findChild<app::screens::DailyActiveTimeChart*>();
    ASSERT_NE(active, nullptr);
    for (const app::charts::Mark& mark : active->data().marks) {
        const auto* area = std::get_if<app::charts::AreaMark>(&mark);
        const auto* line = std::get_if<app::charts::LineMark>(&mark);
        ASSERT_TRUE(area != nullptr || line != nullptr);
        const std::vector<double> times = timesOf(area ? area->points : line->points);
        ASSERT_EQ(times.size(), static_cast<std::size_t>(ScreenFixture::kDay));
        EXPECT_EQ(times.front(), first.secondsSince1970());
        EXPECT_EQ(times.back(), today.secondsSince1970());
    }
    // The axis still reaches the 31st, right of today.
    const auto lastDay = active->xPosition(app::charts::PlotValue::time(last), CalendarUnit::day);
    const auto todayAt = active->xPosition(app::charts::PlotValue::time(today), CalendarUnit::day);
    ASSERT_TRUE(lastDay && todayAt);
    EXPECT_GT(*lastDay, *todayAt + active->plotRect().width() / 2);
    EXPECT_LE(*lastDay, active->plotRect().right());

    // The trend and the hour-by-weekday cards on the page at both laptops' sizes, to be looked
    // at.
    for (const QSize size : {QSize(1280, 800), QSize(1366, 768)})
        for (const app::design::ColorScheme scheme :
             {app::design::ColorScheme::light, app::design::ColorScheme::dark}) {
            const QString suffix = scheme == app::design::ColorScheme::dark
                                       ? QStringLiteral("-dark")
                                       : QStringLiteral("-light");
            ScopedApplicationScheme applied(scheme);
            for (const auto& [tab, card] : {std::pair{StatisticsTab::overview, "dailyTrendPanel"},
                                            std::pair{StatisticsTab::time, "dailyActiveTimePanel"},
                                            std::pair{StatisticsTab::time, "heatmapPanel"}}) {
                chooseTab(view, tab);
                nextTurns();
                const QList<QWidget*> found = visibleNamed(view, QString::fromLatin1(card));
                ASSERT_EQ(found.size(), 1) << card;
                view.resize(size);
                nextTurns();
                view.scrollArea().ensureWidgetVisible(found.front(), 0, 0);
                nextTurns();
                saveArtifact(grab(view, size), QStringLiteral("statistics-card-%1-%2x%3%4")
                                                   .arg(QString::fromLatin1(card))
                                                   .arg(size.width())
                                                   .arg(size.height())
                                                   .arg(suffix));
            }
        }
}

TEST(StatisticsScreen, PaceWithoutCharacterCounts) {
    qtTestApplication();
    ScreenFixture ground;
    StatisticsView view(ground.state());
    showScreen(view);
    chooseTab(view, StatisticsTab::pace);
    // February has sessions, none with character counts.
    chooseRange(view, DateRangeOption::lastMonth);
    EXPECT_EQ(texts(view, "emptyNote"),
              (QStringList{QStringLiteral("No character data yet. Pace needs character counts, "
                                          "which only Word and Pages report; they do not run on "
                                          "Linux."),
                           QStringLiteral("No data yet.")}));
    QWidget* addedRemoved = visibleNamed(view, QStringLiteral("addedRemovedPanel")).front();
    EXPECT_NE(addedRemoved->findChild<app::charts::AddedRemovedChart*>(), nullptr);
    EXPECT_TRUE(visibleNamed(*addedRemoved, QStringLiteral("emptyNote")).isEmpty());

    // This month holds the session Word counted characters in.
    chooseRange(view, DateRangeOption::thisMonth);
    EXPECT_TRUE(texts(view, "emptyNote").isEmpty());
    EXPECT_NE(view.findChild<app::charts::PaceTrendChart*>(), nullptr);
}

TEST(StatisticsScreen, EmptyRangesShowTheirNotes) {
    qtTestApplication();
    ScreenFixture ground;
    ground.container().dataManagement()->deleteSessionHistory();
    ground.state().refresh();
    ground.settle();
    StatisticsView view(ground.state());
    showScreen(view);

    chooseTab(view, StatisticsTab::sessions);
    EXPECT_EQ(texts(view, "emptyNote"),
              (QStringList{QStringLiteral("No sessions in this range."),
                           QStringLiteral("No sessions in this range.")}));
    for (const char* card : {"sessionDurationCard", "productivityByLengthCard", "workTypeCard"}) {
        SCOPED_TRACE(card);
        auto* analytics = qobject_cast<app::charts::AnalyticsCard*>(
            visibleNamed(view, QString::fromLatin1(card)).front());
        ASSERT_NE(analytics, nullptr);
        ASSERT_NE(analytics->emptyLabel(), nullptr);
        EXPECT_EQ(analytics->emptyLabel()->text(), analytics->fields().emptyMessage);
    }

    saveArtifact(grab(view, QSize(1280, 1400)),
                 QStringLiteral("screens-statistics-empty-sessions"));

    chooseTab(view, StatisticsTab::progress);
    saveArtifact(grab(view, QSize(1280, 1400)),
                 QStringLiteral("screens-statistics-empty-progress"));
    EXPECT_EQ(texts(view, "emptyNote"),
              (QStringList{QStringLiteral("No project activity in this range."),
                           QStringLiteral("No streaks yet.")}));
    auto* picker = view.findChild<app::design::GlassSegmented*>(QStringLiteral("goalPeriodPicker"));
    ASSERT_NE(picker, nullptr);
    QStringList periods;
    for (const auto& option : picker->options()) {
        periods.append(option.title);
    }
    EXPECT_EQ(periods, (QStringList{"Daily", "Weekly", "Monthly"}));
    EXPECT_EQ(picker->width(), 260);
    EXPECT_EQ(picker->selectedIndex(), 0);
}

TEST(StatisticsScreen, AllTimeFigures) {
    qtTestApplication();
    ScreenFixture ground;
    {
        StatisticsView view(ground.state());
        showScreen(view);
        chooseTab(view, StatisticsTab::allTime);
        const LifetimeStatistics lifetime = ground.container().statistics()->lifetimeStatistics();
        EXPECT_EQ(rowValue(view, "lifetimeRow", QStringLiteral("First tracked")),
                  app::design::Format::shortDayYear(*lifetime.firstTrackedDay));
        EXPECT_EQ(rowValue(view, "lifetimeRow", QStringLiteral("Active hours")),
                  app::screens::activeHoursText(lifetime.totalActiveSeconds));
    }
    emptyScope(ground);
    StatisticsView view(ground.state());
    showScreen(view);
    chooseTab(view, StatisticsTab::allTime);
    EXPECT_EQ(rows(view, "lifetimeRow"),
              (QList<std::pair<QString, QString>>{{"Net words", "0"},
                                                  {"Writing days", "0"},
                                                  {"Active hours", "0.0"},
                                                  {"Sessions", "0"},
                                                  {"Projects", "0"},
                                                  {"Completed", "0"},
                                                  {"First tracked", "—"},
                                                  {"Avg / session", "0"}}));
}

TEST(StatisticsScreen, ProjectMixNamesArchivedProjects) {
    qtTestApplication();
    ScreenFixture ground;
    const std::optional<Project> beta =
        ground.container().projects()->project(ground.ground().beta);
    ASSERT_TRUE(beta && beta->archivedAt);
    StatisticsView view(ground.state());
    showScreen(view);
    chooseTab(view, StatisticsTab::progress);
    chooseRange(view, DateRangeOption::lastYear);
    auto* mix = view.findChild<app::charts::ProjectMixChart*>();
    ASSERT_NE(mix, nullptr);
    EXPECT_TRUE(std::ranges::count(mix->projectNames(), QString::fromStdString(beta->title)) == 1);
}

// Counts the reads of the projects table and fails them on request.
class ProjectReads final : public fakes::ForwardingDatabase {
  public:
    using ForwardingDatabase::ForwardingDatabase;
    int reads = 0;
    bool fail = false;

  protected:
    std::vector<Row> queryRows(std::string_view sql, const Parameters& parameters) override {
        check(sql);
        return ForwardingDatabase::queryRows(sql, parameters);
    }
    void eachRow(std::string_view sql, const Parameters& parameters,
                 const std::function<void(const RowView&)>& body) override {
        check(sql);
        ForwardingDatabase::eachRow(sql, parameters, body);
    }

  private:
    void check(std::string_view sql) {
        if (sql.find("FROM projects") != std::string_view::npos) {
            ++reads;
            if (fail) {
                throw stepFailure("query");
            }
        }
    }
};

TEST(StatisticsScreen, ProjectNamesAreReadOnlyForAMixAndAFailureLeavesThemOut) {
    qtTestApplication();
    ScreenFixture ground;
    auto database = std::make_shared<ProjectReads>(ground.container().database());
    ProjectService projects(database, ground.container().dateProvider());
    const app::screens::StatisticsServices services{*ground.container().statistics(),
                                                    *ground.container().analytics(), projects,
                                                    &app::design::interval};
    app::screens::StatisticsViewState state;
    state.tab = StatisticsTab::progress;
    const auto mixOf = [&](DateRangeOption range) {
        state.range = range;
        return std::get<app::screens::ProgressTabData>(
            app::screens::loadStatisticsTab(services, state, ground.clock().now()).content);
    };
    const auto lastYear = mixOf(DateRangeOption::lastYear);
    EXPECT_EQ(database->reads, 1);
    EXPECT_EQ(lastYear.projectNames.at(ground.ground().beta), "beta");

    database->fail = true;
    const auto failed = mixOf(DateRangeOption::lastYear);
    EXPECT_FALSE(failed.projectMix.empty());
    EXPECT_TRUE(failed.projectNames.empty());

    // Projects without words in the range: no mix, no names read.
    database->fail = false;
    database->reads = 0;
    ground.container().dataManagement()->deleteSessionHistory();
    const auto empty = mixOf(DateRangeOption::lastYear);
    EXPECT_TRUE(empty.projectMix.empty());
    EXPECT_EQ(database->reads, 0);
    EXPECT_TRUE(empty.projectNames.empty());
}

TEST(StatisticsScreen, GermanFiguresAndDates) {
    qtTestApplication();
    ScreenFixture berlin({.timeZone = "Europe/Berlin", .locale = QStringLiteral("de_DE")});
    StatisticsView view(berlin.state());
    showScreen(view);
    chooseTab(view, StatisticsTab::allTime);
    const LifetimeStatistics lifetime = berlin.container().statistics()->lifetimeStatistics();
    ASSERT_GT(lifetime.lifetimeNetWords, 1'000);
    EXPECT_EQ(rowValue(view, "lifetimeRow", QStringLiteral("Net words")),
              QLocale(QStringLiteral("de_DE")).toString(qlonglong{lifetime.lifetimeNetWords}));
    EXPECT_TRUE(
        rowValue(view, "lifetimeRow", QStringLiteral("Net words")).contains(QLatin1Char('.')));
    // Hours keep their point: a figure, not a grouped count.
    EXPECT_EQ(rowValue(view, "lifetimeRow", QStringLiteral("Active hours")),
              app::screens::activeHoursText(lifetime.totalActiveSeconds));
    EXPECT_TRUE(
        rowValue(view, "lifetimeRow", QStringLiteral("Active hours")).contains(QLatin1Char('.')));
    EXPECT_EQ(rowValue(view, "lifetimeRow", QStringLiteral("First tracked")),
              QStringLiteral("Jan. 1, 2023"));
}

TEST(StatisticsScreen, PickersKeepTheirValuesAcrossTabs) {
    qtTestApplication();
    ScreenFixture ground;
    StatisticsView view(ground.state());
    showScreen(view);
    auto* daily = view.findChild<app::design::GlassSegmented*>(QStringLiteral("dailyMetricPicker"));
    ASSERT_NE(daily, nullptr);
    EXPECT_EQ(daily->width(), 280);
    Q_EMIT daily->valueClicked(QVariant(static_cast<int>(DailyOutputMetric::grossWorked)));
    nextTurns();
    chooseTab(view, StatisticsTab::time);
    chooseTab(view, StatisticsTab::overview);
    daily = visibleNamed<app::design::GlassSegmented>(view, QStringLiteral("dailyMetricPicker"))
                .front();
    EXPECT_EQ(daily->selectedIndex(), 1);
    EXPECT_EQ(view.findChild<app::charts::DailyOutputHistogramChart*>()->distribution().metric,
              DailyOutputMetric::grossWorked);
}

TEST(StatisticsScreen, LoadsRunOnlyWhatTheVisibleTabNeeds) {
    qtTestApplication();
    ScreenFixture ground;
    const auto directCost = [&](StatisticsTab tab) {
        app::screens::StatisticsViewState state;
        state.tab = tab;
        moveChangeStamp(ground);
        ground.database().mark();
        app::screens::loadStatisticsTab(servicesOf(ground), state, ground.clock().now());
        return ground.database().statementsSinceMark();
    };
    const std::size_t overview = directCost(StatisticsTab::overview);
    const std::size_t time = directCost(StatisticsTab::time);
    ground.database().mark();
    ground.container().statistics()->firstDataDate();
    const std::size_t firstData = ground.database().statementsSinceMark();
    ASSERT_GT(overview, 0u);

    // Hidden: nothing read, however the data change.
    moveChangeStamp(ground);
    ground.database().mark();
    StatisticsView view(ground.state());
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.resize(1280, 900);
    nextTurns();
    EXPECT_EQ(ground.database().statementsSinceMark(), 0u);
    ground.state().refresh();
    nextTurns();
    EXPECT_EQ(view.model().loadCount(), 0u);

    moveChangeStamp(ground);
    ground.database().mark();
    view.show();
    nextTurns();
    EXPECT_EQ(ground.database().statementsSinceMark(), overview + firstData);
    EXPECT_EQ(view.model().loadCount(), 1u);

    moveChangeStamp(ground);
    ground.database().mark();
    chooseTab(view, StatisticsTab::time);
    EXPECT_EQ(ground.database().statementsSinceMark(), time);
    EXPECT_EQ(view.model().loadCount(), 2u);

    auto* menu = view.findChild<QComboBox*>(QStringLiteral("matrixMetricMenu"));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->width(), 150);
    ground.database().mark();
    menu->setCurrentIndex(1);
    Q_EMIT menu->activated(1);
    nextTurns();
    EXPECT_EQ(ground.database().statementsSinceMark(), 0u);
    EXPECT_EQ(view.model().loadCount(), 2u);
    auto* heatmap = view.findChild<app::charts::HourWeekdayHeatmap*>();
    ASSERT_NE(heatmap, nullptr);
    EXPECT_EQ(heatmap->metric(), app::charts::MatrixMetric::activeMinutes);

    ground.state().refresh();
    ground.state().refresh();
    ground.state().refresh();
    nextTurns();
    EXPECT_EQ(view.model().loadCount(), 3u);

    ground.state().changeSettings(
        [](UserSettings& settings) { settings.weekStart = WeekStart::monday; });
    nextTurns();
    EXPECT_EQ(view.model().loadCount(), 4u);
    ASSERT_TRUE(view.model().data().calendar);
    EXPECT_EQ(view.model().data().calendar->firstWeekday(), 2);
}

// A writer typing with the page open publishes new data again and again: the first change
// loads at once, the rest within the hold that follows join one load at its end.
TEST(StatisticsScreen, NewDataWhileShownLoadsAtMostOncePerHold) {
    qtTestApplication();
    ScreenFixture ground;
    fakes::ManualScheduler& scheduler = *ground.harness().scheduler;
    StatisticsView view(ground.state());
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.resize(1280, 900);
    view.show();
    nextTurns();
    const std::uint64_t shown = view.model().loadCount();
    ASSERT_GT(shown, 0u);

    ground.state().refresh();
    nextTurns();
    EXPECT_EQ(view.model().loadCount(), shown + 1);
    for (int change = 0; change < 5; ++change) {
        scheduler.advance(StatisticsModel::kDataChangeHold / 10);
        ground.state().refresh();
        nextTurns();
    }
    EXPECT_EQ(view.model().loadCount(), shown + 1);
    scheduler.advance(StatisticsModel::kDataChangeHold);
    nextTurns();
    EXPECT_EQ(view.model().loadCount(), shown + 2);

    // A load for another reason reads the held change too: the hold's end adds none.
    ground.state().refresh();
    chooseTab(view, StatisticsTab::time);
    EXPECT_EQ(view.model().loadCount(), shown + 3);
    scheduler.advance(2 * StatisticsModel::kDataChangeHold);
    nextTurns();
    EXPECT_EQ(view.model().loadCount(), shown + 3);

    // After a quiet hold the next change loads at once again.
    ground.state().refresh();
    nextTurns();
    EXPECT_EQ(view.model().loadCount(), shown + 4);
}

// The content beside the sidebar of a 1280 and a 1366 pixel window holds the six records in
// one row, beside the page's scroll bar; a narrow one wraps them three and three.
TEST(StatisticsScreen, PersonalRecordsShareOneRowOrWrapThreeAndThree) {
    qtTestApplication();
    ScreenFixture ground;
    StatisticsView view(ground.state());
    showScreen(view);
    const auto* strip = view.findChild<app::charts::RecordsStrip*>();
    ASSERT_NE(strip, nullptr);
    const struct {
        QSize content;
        std::vector<int> rows;
    } cases[] = {
        {{1060, 900}, {6}},
        {{1146, 768}, {6}},
        {{700, 768}, {3, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content.width());
        grab(view, c.content);
        std::vector<int> rows;
        int top = -1;
        for (const QRect& frame : strip->tileFrames()) {
            if (frame.top() != top) {
                rows.push_back(0);
                top = frame.top();
            }
            ++rows.back();
        }
        EXPECT_EQ(rows, c.rows);
        EXPECT_TRUE(view.scrollArea().verticalScrollBar()->isVisible());
    }
}

TEST(StatisticsScreen, Pictures) {
    qtTestApplication();
    ScreenFixture ground;
    StatisticsView view(ground.state());
    view.model().setRange(DateRangeOption::thisYear);
    view.rangeMenu().setRange(DateRangeOption::thisYear);
    showScreen(view);
    // Light first, then dark on the open page, as when the desktop switches its scheme.
    for (const app::design::ColorScheme scheme :
         {app::design::ColorScheme::light, app::design::ColorScheme::dark}) {
        const bool dark = scheme == app::design::ColorScheme::dark;
        SCOPED_TRACE(dark ? "dark" : "light");
        ScopedApplicationScheme applied(scheme);
        nextTurns();
        for (const StatisticsTab tab : allCases<StatisticsTab>()) {
            chooseTab(view, tab);
            const QString name = QStringLiteral("screens-statistics-") +
                                 QString::fromUtf8(rawValue(tab).data(),
                                                   static_cast<qsizetype>(rawValue(tab).size())) +
                                 (dark ? QStringLiteral("-dark") : QString());
            if (!dark) {
                saveArtifact(grab(view), name);
            }
            // The whole tab, for the cards below the fold.
            saveArtifact(grab(view, QSize(1280, 2000)), name + QStringLiteral("-page"));
        }
    }
}

}  // namespace
}  // namespace lexmoor::testing
