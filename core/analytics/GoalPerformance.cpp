#include "analytics/GoalPerformance.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "analytics/AnalyticsDateID.h"
#include "analytics/DateLabelFormatter.h"
#include "analytics/GoalPeriodCalendar.h"
#include "model/Numeric.h"
#include "statistics/StatisticsMath.h"

namespace lexmoor::GoalPerformance {
namespace {

std::string_view labelPattern(GoalPeriod period) {
    switch (period) {
        case GoalPeriod::daily:
        case GoalPeriod::weekly:
            return "MMM d";
        case GoalPeriod::monthly:
            return "MMMM yyyy";
        case GoalPeriod::project:
        case GoalPeriod::deadline:
            return "MMM d, yyyy";
    }
    return "MMM d, yyyy";
}

// The start of the period kMaximumResults periods before the current one; absent when the
// calendar cannot go back that far.
std::optional<Date> capStart(const CalendarContext& calendar, GoalPeriod period,
                             Date currentPeriodStart) {
    constexpr auto periods = static_cast<std::int64_t>(kMaximumResults);
    switch (period) {
        case GoalPeriod::daily:
            return calendar.dateByAdding(CalendarUnit::day, -periods, currentPeriodStart);
        case GoalPeriod::weekly:
            return calendar.dateByAdding(CalendarUnit::day, -7 * periods, currentPeriodStart);
        case GoalPeriod::monthly:
            return calendar.dateByAdding(CalendarUnit::month, -periods, currentPeriodStart);
        case GoalPeriod::project:
        case GoalPeriod::deadline:
            return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

std::optional<Goal> currentGoal(const std::vector<Goal>& enabledGoals, GoalPeriod period) {
    std::vector<const Goal*> matching;
    for (const Goal& goal : enabledGoals) {
        if (goal.period == period) {
            matching.push_back(&goal);
        }
    }
    // Stored creation dates are never NaN (SQLite keeps no NaN), so `<` is a strict weak
    // order here.
    std::stable_sort(matching.begin(), matching.end(),
                     [](const Goal* a, const Goal* b) { return a->createdAt < b->createdAt; });
    if (matching.empty()) {
        return std::nullopt;
    }
    return *matching.back();
}

Date walkStart(const CalendarContext& calendar, const Goal& goal,
               std::optional<Date> firstTrackedDay, Date currentPeriodStart) {
    const Date tracked = firstTrackedDay.value_or(goal.startDate);
    const Date spanStart = tracked > goal.startDate ? tracked : goal.startDate;
    const Date start = GoalPeriodCalendar::floorToPeriod(calendar, goal.period, spanStart);
    const auto earliest = capStart(calendar, goal.period, currentPeriodStart);
    return earliest && *earliest > start ? *earliest : start;
}

std::vector<GoalPeriodResult> periodResults(
    const CalendarContext& calendar, const Goal& goal, Date start, Date currentPeriodStart,
    const std::unordered_map<std::string, DailyStatistics>& days) {
    std::vector<GoalPeriodResult> results;
    if (goal.period == GoalPeriod::project || goal.period == GoalPeriod::deadline) {
        return results;
    }
    // One formatter for the whole walk: making one costs more than formatting.
    const DateLabelFormatter formatter(calendar, labelPattern(goal.period));
    Date cursor = start;
    while (cursor < currentPeriodStart && results.size() < kMaximumResults) {
        const Date end = GoalPeriodCalendar::endOfPeriod(calendar, goal.period, cursor);
        if (end > currentPeriodStart) {
            break;
        }
        if (goal.endDate && cursor >= *goal.endDate) {
            break;
        }
        // A period the calendar cannot step past would repeat itself.
        if (!(end > cursor)) {
            break;
        }
        const Date lastDay = calendar.dateByAdding(CalendarUnit::day, -1, end).value_or(end);
        std::int64_t netWords = 0;
        double activeSeconds = 0;
        std::int64_t sessions = 0;
        for (const Date day : calendar.days(cursor, lastDay)) {
            if (const auto found = days.find(calendar.dayKey(day)); found != days.end()) {
                netWords = saturatingAdd(netWords, found->second.netWords);
                activeSeconds += found->second.activeSeconds;
                sessions = saturatingAdd(sessions, found->second.sessionCount);
            }
        }
        double actual = 0;
        switch (goal.metric) {
            case GoalMetric::words:
                actual = static_cast<double>(netWords);
                break;
            case GoalMetric::activeMinutes:
                actual = activeSeconds / 60;
                break;
            case GoalMetric::sessions:
                actual = static_cast<double>(sessions);
                break;
        }
        std::string label = formatter.format(cursor);
        if (goal.period == GoalPeriod::weekly) {
            label = "Week of " + label;
        }
        results.push_back(GoalPeriodResult{.id = goal.id + "-" + analyticsDateID(cursor),
                                           .goalID = goal.id,
                                           .label = std::move(label),
                                           .start = cursor,
                                           .end = end,
                                           .metric = goal.metric,
                                           .target = goal.target,
                                           .actual = actual});
        cursor = end;
    }
    return results;
}

GoalPerformanceHistory summarize(GoalPeriod period, GoalMetric metric,
                                 std::vector<GoalPeriodResult> results) {
    GoalPerformanceHistory history{.period = period, .metric = metric};
    std::vector<double> attainments;
    attainments.reserve(results.size());
    std::int64_t run = 0;
    for (const GoalPeriodResult& result : results) {
        const double attainment = result.attainment();
        attainments.push_back(attainment);
        if (result.target > 0 && attainment >= 100) {
            ++history.met;
            ++run;
            history.longestSuccessRun = std::max(history.longestSuccessRun, run);
        } else {
            ++history.missed;
            run = 0;
        }
    }
    if (!results.empty()) {
        history.successRate =
            static_cast<double>(history.met) / static_cast<double>(results.size());
    }
    history.medianAttainment = StatisticsMath::percentile(attainments, 0.5);
    history.averageAttainment = StatisticsMath::mean(attainments);
    history.results = std::move(results);
    return history;
}

}  // namespace lexmoor::GoalPerformance
