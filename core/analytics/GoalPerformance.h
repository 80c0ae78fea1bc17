#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "analytics/GoalPerformanceHistory.h"
#include "model/CalendarContext.h"
#include "model/Date.h"
#include "model/Goal.h"
#include "statistics/DailyStatistics.h"

// The goal-performance history as pure functions of the goals, the days and the calendar the
// analytics service reads.
namespace lexmoor::GoalPerformance {

// The most results one history holds.
inline constexpr std::size_t kMaximumResults = 3'000;

// The most recently created of the goals with the period (a stable sort by creation, so goals
// created together keep their order and the last of them wins); absent when there is none.
std::optional<Goal> currentGoal(const std::vector<Goal>& enabledGoals, GoalPeriod period);

// Where the walk begins: the period holding the later of the first tracked day (the goal's
// start when nothing was tracked) and the goal's start, but never more than kMaximumResults
// periods before the current one, so that a long history keeps its newest periods.
Date walkStart(const CalendarContext& calendar, const Goal& goal,
               std::optional<Date> firstTrackedDay, Date currentPeriodStart);

// One result per whole period from `start` that ends by `currentPeriodStart` and begins
// before the goal's end date, oldest first, at most kMaximumResults. `days` holds the daily
// statistics by day key; days it lacks add nothing. Daily, weekly and monthly goals only.
std::vector<GoalPeriodResult> periodResults(
    const CalendarContext& calendar, const Goal& goal, Date start, Date currentPeriodStart,
    const std::unordered_map<std::string, DailyStatistics>& days);

// The counts, rate, attainments and longest run of met results.
GoalPerformanceHistory summarize(GoalPeriod period, GoalMetric metric,
                                 std::vector<GoalPeriodResult> results);

}  // namespace lexmoor::GoalPerformance
