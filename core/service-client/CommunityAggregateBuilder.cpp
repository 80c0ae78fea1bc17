#include "service-client/CommunityAggregateBuilder.h"

#include <cstdint>
#include <string>

#include "model/CalendarContext.h"
#include "model/Numeric.h"
#include "statistics/StatisticsService.h"

namespace lexmoor {

std::vector<StatisticAggregate> CommunityAggregateBuilder::aggregates(StatisticsService& statistics,
                                                                      Date now) {
    using Metric = StatisticAggregate::Metric;
    using Period = StatisticAggregate::Period;

    const CalendarContext calendar = statistics.calendar();
    const DailyStatistics today = statistics.dailyStatistics(now);
    const PeriodStatistics month = statistics.monthlyStatistics(now);
    const LifetimeStatistics lifetime = statistics.lifetimeStatistics();

    // The shared week runs Monday to Sunday whatever first weekday the writer chose, so that
    // every writer's week on a board is the same week.
    const Date today0 = calendar.startOfDay(now);
    const int weekday = calendar.weekday(now);  // 1 Sunday ... 7 Saturday
    const std::int64_t back = (weekday + 5) % 7;
    const Date weekStart = calendar.dateByAdding(CalendarUnit::day, -back, today0).value_or(today0);
    const Date weekEnd = calendar.dateByAdding(CalendarUnit::day, 7, weekStart).value_or(weekStart);
    const PeriodStatistics week = statistics.periodStatistics(weekStart, weekEnd);

    const std::string dayKey = calendar.dayKey(now);
    const std::string weekKey = calendar.dayKey(weekStart);
    const std::string monthKey = calendar.dayKey(calendar.startOfMonth(now));

    // Seconds are doubles in the statistics; whole seconds toward zero, and a value no store
    // produces (NaN, out of range) saturates rather than being undefined.
    const auto seconds = [](double value) { return clampedInteger<std::int64_t>(value); };

    return {
        {Metric::netWords, Period::day, dayKey, today.netWords},
        {Metric::netWords, Period::week, weekKey, week.netWords},
        {Metric::netWords, Period::month, monthKey, month.netWords},
        {Metric::netWords, Period::allTime, std::nullopt, lifetime.lifetimeNetWords},
        {Metric::activeSeconds, Period::day, dayKey, seconds(today.activeSeconds)},
        {Metric::activeSeconds, Period::week, weekKey, seconds(week.activeSeconds)},
        {Metric::activeSeconds, Period::month, monthKey, seconds(month.activeSeconds)},
        {Metric::activeSeconds, Period::allTime, std::nullopt,
         seconds(lifetime.totalActiveSeconds)},
        {Metric::sessionCount, Period::day, dayKey, today.sessionCount},
        {Metric::sessionCount, Period::week, weekKey, week.sessions},
        {Metric::sessionCount, Period::month, monthKey, month.sessions},
        {Metric::sessionCount, Period::allTime, std::nullopt, lifetime.totalSessions},
    };
}

}  // namespace lexmoor
