#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "analytics/CumulativeOutputMetric.h"
#include "analytics/CumulativeOutputPoint.h"
#include "analytics/DailyOutputDistribution.h"
#include "analytics/DailyOutputMetric.h"
#include "analytics/GoalPerformanceHistory.h"
#include "analytics/OutputVariability.h"
#include "analytics/SessionDurationDistribution.h"
#include "analytics/SessionLengthProductivity.h"
#include "analytics/WorkTypeProductivity.h"
#include "analytics/WritingCadence.h"
#include "design/DateRange.h"
#include "model/CalendarContext.h"
#include "model/DateInterval.h"
#include "model/EnumTable.h"
#include "model/Goal.h"
#include "model/UserSettings.h"
#include "screens/ScreenModel.h"
#include "shell/Scheduler.h"
#include "statistics/DailyStatistics.h"
#include "statistics/DaySeries.h"
#include "statistics/LifetimeStatistics.h"
#include "statistics/PeriodStatistics.h"
#include "statistics/SessionSeries.h"
#include "statistics/StreakStatistics.h"
#include "store/SessionFilter.h"

namespace lexmoor {
class AnalyticsService;
class ProjectService;
class StatisticsService;
}  // namespace lexmoor

namespace lexmoor::app::screens {

// The six tabs of the statistics page, in segment order.
enum class StatisticsTab { overview, time, pace, sessions, progress, allTime };

// What colours the hour-by-weekday heatmap; the chart has the same two cases.
enum class MatrixMetric { words, activeMinutes };

// What the page shows: the tab, the range and each tab's own picker. Kept while the page
// exists; a page built anew starts from these defaults.
struct StatisticsViewState {
    StatisticsTab tab = StatisticsTab::overview;
    design::DateRangeOption range = design::DateRangeOption::thisMonth;
    // The first tracked day, the start of `allTime`; none until read (or without data).
    std::optional<Date> earliestDataDate;
    MatrixMetric matrixMetric = MatrixMetric::words;
    DailyOutputMetric dailyMetric = DailyOutputMetric::netWords;
    GoalPeriod goalPeriod = GoalPeriod::daily;
    CumulativeOutputMetric cumulativeMetric = CumulativeOutputMetric::netWords;
};

// A range's interval at a moment (the design system's rule; the view hands it over).
using StatisticsIntervalRule = std::function<DateInterval(
    design::DateRangeOption, const CalendarContext&, std::optional<Date>, Date)>;

// The three services a tab reads, and the range rule, so a tab's load can run (and be timed)
// without the application's state.
struct StatisticsServices {
    StatisticsService& statistics;
    AnalyticsService& analytics;
    ProjectService& projects;
    StatisticsIntervalRule interval;
};

struct OverviewTabData {
    LifetimeStatistics lifetime;
    std::int64_t bestWeekWords = 0;
    PeriodStatistics period;
    std::int64_t currentStreak = 0;
    std::vector<DailyStatistics> days;
    DailyOutputDistribution distribution;
};

struct TimeTabData {
    std::vector<DailyStatistics> days;
    std::vector<HourWeekdayCell> cells;
    // 24 values, index 0 midnight to 1 a.m.
    std::vector<double> hourlyValues;
};

struct PaceTabData {
    std::vector<PacePoint> pace;
    OutputVariability variability;
    std::vector<AddedRemovedPoint> addedRemoved;
    WritingCadence cadence;
};

struct BreakdownTabData {
    std::vector<SessionPoint> points;
    SessionDurationDistribution durations;
    std::vector<SessionTypeDay> types;
    SessionLengthProductivity byLength;
    std::vector<WorkTypeProductivity> byWorkType;
};

struct ProgressTabData {
    std::vector<ProjectDayWords> projectMix;
    // Read only while the mix has points; archived projects included.
    std::map<std::string, std::string> projectNames;
    GoalPerformanceHistory goals;
    std::vector<StreakRun> streaks;
};

struct AllTimeTabData {
    LifetimeStatistics lifetime;
    std::vector<CumulativeOutputPoint> cumulative;
};

// One tab's prepared series: everything its cards draw, read in one load.
struct StatisticsTabData {
    StatisticsTab tab = StatisticsTab::overview;
    design::DateRangeOption range = design::DateRangeOption::thisMonth;
    DateInterval interval{};
    // The calendar the series were binned in (the charts place them with it).
    std::optional<CalendarContext> calendar;
    // The start of the day the series were read on: the range's days after it have not come,
    // and the daily lines end there.
    std::optional<Date> today;
    std::variant<OverviewTabData, TimeTabData, PaceTabData, BreakdownTabData, ProgressTabData,
                 AllTimeTabData>
        content;
};

// The arguments every range-bound call derives from the range interval.
struct StatisticsRange {
    DateInterval interval{};
    // The last day `dailyStatistics` covers: one calendar day before the exclusive end (the
    // end itself when that day cannot be formed).
    Date lastDay{};
    // The interval as session start bounds, nothing else.
    SessionFilter sessionFilter;
};
StatisticsRange statisticsRange(const StatisticsServices& services,
                                const StatisticsViewState& state, Date now);

// The largest net word sum of one calendar week (by week key) over the given days: 0 without
// days, negative when every week lost words.
std::int64_t bestWeekWords(const std::vector<DailyStatistics>& days,
                           const CalendarContext& calendar);
// The same over the days from 730 calendar days before `now` through now.
std::int64_t bestWeekWords(StatisticsService& statistics, Date now);
// The matrix's words added up per hour of the day, whatever the weekday: 24 values.
std::vector<double> hourlyValues(const std::vector<HourWeekdayCell>& cells);

// Reads what the state's tab shows, and nothing for the other tabs. Never throws: a failed
// read shows as the empty result.
StatisticsTabData loadStatisticsTab(const StatisticsServices& services,
                                    const StatisticsViewState& state, Date now);

// The statistics page: the view state, the first data date read once after the first show,
// and the visible tab's series. The range, the tab and the pickers of the loaded tabs ask for
// a load; the heatmap's metric only redraws the loaded cells. New data while the page is shown
// loads at once, and further new data within the hold that follows (as while the writer types)
// joins one load at its end, so a tab over years of history is read at most once per hold.
class StatisticsModel final : public ScreenModel {
    Q_OBJECT

  public:
    // Seconds after a load for new data during which more new data waits for the hold's end.
    static constexpr double kDataChangeHold = 3.0;

    StatisticsModel(AppState& state, StatisticsIntervalRule interval, QObject* parent = nullptr);
    ~StatisticsModel() override;

    const StatisticsViewState& viewState() const { return view_; }
    const StatisticsTabData& data() const { return data_; }

    void setTab(StatisticsTab tab);
    void setRange(design::DateRangeOption range);
    void setMatrixMetric(MatrixMetric metric);
    void setDailyMetric(DailyOutputMetric metric);
    void setGoalPeriod(GoalPeriod period);
    void setCumulativeMetric(CumulativeOutputMetric metric);

    bool hasLoadedEarliestDataDate() const { return earliestLoaded_; }

  Q_SIGNALS:
    void earliestDataDateLoaded();
    // The heatmap's metric changed: a redraw of the loaded cells, no load.
    void matrixMetricChanged();

  protected:
    void load() override;
    void firstShown() override;
    void dataChanged() override;
    void settingsPublished() override;

  private:
    void holdDataChanges();

    StatisticsIntervalRule interval_;
    // The state's, kept so that a hold still running is cancelled with the page.
    std::shared_ptr<Scheduler> scheduler_;
    Scheduler::Handle dataHold_ = 0;
    bool dataChangedDuringHold_ = false;
    // The settings the shown figures were loaded with: a refresh for new data publishes the
    // settings again unchanged, and that must not reload past the hold.
    std::optional<UserSettings> loadedSettings_;
    StatisticsViewState view_;
    bool earliestLoaded_ = false;
    StatisticsTabData data_;
};

}  // namespace lexmoor::app::screens

namespace lexmoor {

template <>
struct EnumTable<app::screens::StatisticsTab> {
    using T = app::screens::StatisticsTab;
    static constexpr std::array entries{
        EnumEntry<T>{T::overview, "overview", "Overview"},
        EnumEntry<T>{T::time, "time", "Time"},
        EnumEntry<T>{T::pace, "pace", "Pace"},
        EnumEntry<T>{T::sessions, "sessions", "Breakdown"},
        EnumEntry<T>{T::progress, "progress", "Progress"},
        EnumEntry<T>{T::allTime, "allTime", "All-time"},
    };
};

}  // namespace lexmoor
