#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "analytics/FlameState.h"
#include "analytics/WriterTitle.h"
#include "design/DateRange.h"
#include "model/Project.h"
#include "model/Session.h"
#include "screens/ScreenModel.h"
#include "statistics/DailyStatistics.h"
#include "statistics/DaySeries.h"
#include "statistics/DeadlinePlan.h"
#include "statistics/GoalProgress.h"
#include "statistics/PeriodStatistics.h"
#include "statistics/ProductivityPatterns.h"
#include "statistics/StreakStatistics.h"

namespace lexmoor::app::screens {

struct RecentSessionRow {
    Session session;
    // The project's title; none reads "Unassigned".
    std::optional<std::string> projectTitle;
};

// Everything the dashboard draws that comes from the store, read in one load.
struct DashboardData {
    design::DateRangeOption range = design::DateRangeOption::today;
    PeriodStatistics rangeStats;
    StreakStatistics streak;
    // Every enabled goal's progress, and the first daily words goal among them.
    std::vector<GoalProgress> goals;
    std::optional<GoalProgress> todayWordGoal;
    // The hours of the timeline day (single-day ranges), else the trend's days.
    std::vector<HourPattern> timeline;
    std::vector<DailyStatistics> trend;
    std::vector<WeekdayMomentum> momentum;
    std::optional<Project> currentProject;
    std::optional<DeadlinePlan> deadlinePlan;
    // At most six, newest start first.
    std::vector<RecentSessionRow> recentSessions;
    // The calendar the figures were binned in (the charts bin with it).
    std::optional<CalendarContext> calendar;
};

// "Good morning" 5-11, "Good afternoon" 12-16, "Good evening" 17-21, else "Late night writing".
std::string greeting(int hour);
// 0 without a target of at least 1; else current over target within 0...1 (not a number: 0).
double currentProjectFraction(const Project& project);

// The vitality card's words for the writer title and the flame, first match winning.
struct VitalityText {
    std::string symbol;
    std::string name;
    std::string line;
    std::string status;
    // "Writing now" in the ember colour; otherwise the status is secondary.
    bool statusIsLive = false;
};
VitalityText vitalityText(const std::optional<WriterTitle>& title, const FlameState& flame);

// The dashboard: the range's figures, streak, goals, timeline or trend, momentum, the current
// project with its deadline plan and the newest sessions, all in one load. The flame, the
// writer title, today's words and the greeting come from the state and the clock as they
// change, without a load.
class DashboardModel final : public ScreenModel {
    Q_OBJECT

  public:
    // A range's interval at a moment (the design system's rule, given by the view).
    using IntervalRule = std::function<DateInterval(design::DateRangeOption, const CalendarContext&,
                                                    std::optional<Date>, Date)>;

    static constexpr std::size_t kRecentSessions = 6;
    static constexpr std::int64_t kTrendDays = 90;

    DashboardModel(AppState& state, IntervalRule interval, QObject* parent = nullptr);

    const DashboardData& data() const { return data_; }

    design::DateRangeOption range() const { return range_; }
    void setRange(design::DateRangeOption range);

    // The first day with data, read once after the first show; none until then.
    const std::optional<Date>& earliestDataDate() const { return earliestDataDate_; }
    bool hasLoadedEarliestDataDate() const { return earliestLoaded_; }

    // The first and last day (both included) the trend covers for `range` at `now`.
    static std::pair<Date, Date> trendDays(design::DateRangeOption range,
                                           const DateInterval& interval,
                                           const CalendarContext& calendar, Date now);

  Q_SIGNALS:
    void earliestDataDateLoaded();

  protected:
    void load() override;
    void firstShown() override;

  private:
    IntervalRule interval_;
    design::DateRangeOption range_ = design::DateRangeOption::today;
    std::optional<Date> earliestDataDate_;
    bool earliestLoaded_ = false;
    DashboardData data_;
};

}  // namespace lexmoor::app::screens
