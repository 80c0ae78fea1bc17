#include "analytics/GoalPerformance.h"

#include <gtest/gtest.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "model/CalendarTestSupport.h"

namespace lexmoor {
namespace {

using testing::calendarIn;
using testing::utc;

Goal goal(std::string id, GoalPeriod period, double target, Date created,
          GoalMetric metric = GoalMetric::words) {
    return Goal{.id = std::move(id),
                .period = period,
                .metric = metric,
                .target = target,
                .startDate = created,
                .enabled = true,
                .createdAt = created};
}

std::vector<GoalPeriodResult> withActuals(double target, const std::vector<double>& actuals) {
    std::vector<GoalPeriodResult> results;
    for (const double actual : actuals) {
        results.push_back(GoalPeriodResult{.target = target, .actual = actual});
    }
    return results;
}

TEST(GoalPerformance, TheLastCreatedGoalOfThePeriodWins) {
    const std::vector<Goal> goals{goal("later", GoalPeriod::daily, 500, Date(200)),
                                  goal("weekly", GoalPeriod::weekly, 900, Date(300)),
                                  goal("first", GoalPeriod::daily, 300, Date(100)),
                                  goal("tied", GoalPeriod::daily, 700, Date(200))};
    EXPECT_EQ(GoalPerformance::currentGoal(goals, GoalPeriod::daily)->id, "tied");
    EXPECT_EQ(GoalPerformance::currentGoal(goals, GoalPeriod::weekly)->id, "weekly");
    EXPECT_EQ(GoalPerformance::currentGoal(goals, GoalPeriod::monthly), std::nullopt);
}

TEST(GoalPerformance, SummaryCountsRatesAndRuns) {
    const auto history = GoalPerformance::summarize(GoalPeriod::daily, GoalMetric::words,
                                                    withActuals(500, {600, 250, 0}));
    EXPECT_EQ(history.met, 1);
    EXPECT_EQ(history.missed, 2);
    EXPECT_EQ(history.successRate, 1.0 / 3);
    EXPECT_EQ(history.medianAttainment, 50);
    EXPECT_EQ(history.averageAttainment, 170.0 / 3);
    EXPECT_EQ(history.longestSuccessRun, 1);

    const auto runs = GoalPerformance::summarize(GoalPeriod::weekly, GoalMetric::sessions,
                                                 withActuals(1, {1, 2, 0, 1, 1, 3}));
    EXPECT_EQ(runs.longestSuccessRun, 3);
    EXPECT_EQ(runs.period, GoalPeriod::weekly);
    EXPECT_EQ(runs.metric, GoalMetric::sessions);

    const auto zeroTarget =
        GoalPerformance::summarize(GoalPeriod::daily, GoalMetric::words, withActuals(0, {100, 0}));
    EXPECT_EQ(zeroTarget.met, 0);
    EXPECT_EQ(zeroTarget.missed, 2);
    EXPECT_EQ(zeroTarget.averageAttainment, 0);

    const auto none = GoalPerformance::summarize(GoalPeriod::daily, GoalMetric::words, {});
    EXPECT_TRUE(none.isEmpty());
    EXPECT_EQ(none.successRate, 0);
}

TEST(GoalPerformance, WholePeriodsWithLabelsAndDateIdentifiers) {
    const CalendarContext calendar = calendarIn("America/New_York");
    const Date march1 = utc(2025, 3, 1, 5);
    const Goal daily = goal("G1", GoalPeriod::daily, 500, march1, GoalMetric::activeMinutes);
    std::unordered_map<std::string, DailyStatistics> days;
    days.emplace("2025-03-02", DailyStatistics{.activeSeconds = 5'400, .sessionCount = 2});

    const Date today = utc(2025, 3, 4, 5);
    const auto results = GoalPerformance::periodResults(calendar, daily, march1, today, days);
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[0].id, "G1-1740805200.0");
    EXPECT_EQ(results[0].label, "Mar 1");
    EXPECT_EQ(results[0].end, utc(2025, 3, 2, 5));
    EXPECT_EQ(results[1].actual, 90);
    EXPECT_EQ(results[2].end, today);

    const Goal weekly = goal("W", GoalPeriod::weekly, 1, march1);
    const Date weekStart = calendar.startOfWeek(utc(2025, 3, 12, 16));
    const auto weeks = GoalPerformance::periodResults(
        calendar, weekly, calendar.startOfWeek(march1), weekStart, days);
    ASSERT_EQ(weeks.size(), 2u);
    EXPECT_EQ(weeks[0].label, "Week of Feb 23");
    EXPECT_EQ(weeks[0].actual, 0);
    EXPECT_EQ(weeks[1].actual, 0);
    EXPECT_EQ(weeks.back().end, weekStart);

    const Goal monthly = goal("M", GoalPeriod::monthly, 1, march1);
    const auto months =
        GoalPerformance::periodResults(calendar, monthly, utc(2025, 1, 1, 5), march1, days);
    ASSERT_EQ(months.size(), 2u);
    EXPECT_EQ(months[1].label, "February 2025");
}

TEST(GoalPerformance, TheEndDateStopsBeforeAPeriodStartingAtIt) {
    const CalendarContext calendar = calendarIn("UTC");
    Goal daily = goal("G", GoalPeriod::daily, 1, utc(2025, 1, 1));
    daily.endDate = utc(2025, 1, 3);
    EXPECT_EQ(GoalPerformance::periodResults(calendar, daily, utc(2025, 1, 1), utc(2025, 2, 1), {})
                  .size(),
              2u);
    daily.endDate = utc(2025, 1, 3, 1);
    EXPECT_EQ(GoalPerformance::periodResults(calendar, daily, utc(2025, 1, 1), utc(2025, 2, 1), {})
                  .size(),
              3u);
}

TEST(GoalPerformance, ProjectAndDeadlineGoalsHaveNoPeriods) {
    const CalendarContext calendar = calendarIn("UTC");
    for (const GoalPeriod period : {GoalPeriod::project, GoalPeriod::deadline}) {
        EXPECT_TRUE(GoalPerformance::periodResults(calendar, goal("P", period, 1, utc(2025, 1, 1)),
                                                   utc(2025, 1, 1), utc(2025, 2, 1), {})
                        .empty());
    }
}

TEST(GoalPerformance, TheWalkStartsAtTheLaterOfTheSpanAndTheCap) {
    const CalendarContext calendar = calendarIn("America/New_York");
    const Date today = utc(2025, 3, 12, 4);
    const Goal daily = goal("G", GoalPeriod::daily, 1, utc(2010, 1, 1, 15));
    // Tracking began later than the goal's start: the first tracked day's period.
    EXPECT_EQ(GoalPerformance::walkStart(calendar, daily, utc(2025, 3, 1, 15), today),
              utc(2025, 3, 1, 5));
    // A goal starting after the first tracked day starts at its own start.
    EXPECT_EQ(
        GoalPerformance::walkStart(calendar, goal("G", GoalPeriod::daily, 1, utc(2025, 3, 5, 15)),
                                   utc(2025, 3, 1, 15), today),
        utc(2025, 3, 5, 5));
    // Nothing tracked: the goal's start, then no more than 3,000 days back.
    const Date capped = GoalPerformance::walkStart(calendar, daily, std::nullopt, today);
    EXPECT_EQ(calendar.daysBetween(capped, today), 3'000);
    const auto results = GoalPerformance::periodResults(calendar, daily, capped, today, {});
    ASSERT_EQ(results.size(), 3'000u);
    EXPECT_EQ(results.back().end, today);
}

}  // namespace
}  // namespace lexmoor
