#include <benchmark/benchmark.h>

#include <memory>

#include "bench/BenchEngine.h"
#include "bench/BenchHistory.h"
#include "bench/BenchRegistry.h"
#include "statistics/StatisticsService.h"

namespace lexmoor::bench {
namespace {

// The service as the application builds it: the stored settings, the history's calendar and
// a clock standing at the history's last evening.
StatisticsService serviceOver(std::shared_ptr<Database> database) {
    return StatisticsService(std::move(database),
                             std::make_shared<MutableDateProvider>(historyNow()),
                             historyCalendar());
}

// The first of the last 60 days, today included.
Date sixtyDaysBack() {
    const CalendarContext calendar = historyCalendar();
    const Date today = calendar.startOfDay(historyNow());
    return calendar.dateByAdding(CalendarUnit::day, -59, today).value_or(today);
}

void BM_FullAggregateRebuild(benchmark::State& state, HistorySize size) {
    StatisticsService service = serviceOver(openScratchCopy(size));
    for (auto _ : state) {
        benchmark::DoNotOptimize(service.rebuildDailyAggregates());
    }
}

void BM_DayAggregateRebuild(benchmark::State& state, HistorySize size) {
    const auto database = openScratchCopy(size);
    const Date day = busiestDay(*database);
    StatisticsService service = serviceOver(database);
    for (auto _ : state) {
        benchmark::DoNotOptimize(service.rebuildDailyAggregate(day));
    }
}

void BM_ReloadToday(benchmark::State& state, HistorySize size) {
    BenchEngine engine(openHistory(size), historyNow(), historyCalendar());
    for (auto _ : state) {
        engine.engine->reloadToday();
        benchmark::DoNotOptimize(engine.engine->snapshot());
    }
}

void BM_GoalProgress(benchmark::State& state, HistorySize size) {
    StatisticsService service = serviceOver(openHistory(size));
    for (auto _ : state) {
        benchmark::DoNotOptimize(service.goalProgress());
    }
}

void BM_StreakStatistics(benchmark::State& state, HistorySize size) {
    StatisticsService service = serviceOver(openHistory(size));
    for (auto _ : state) {
        benchmark::DoNotOptimize(service.streakStatistics());
    }
}

void BM_LifetimeStatistics(benchmark::State& state, HistorySize size) {
    StatisticsService service = serviceOver(openHistory(size));
    for (auto _ : state) {
        benchmark::DoNotOptimize(service.lifetimeStatistics());
    }
}

void BM_DailyStatisticsRange60(benchmark::State& state, HistorySize size) {
    StatisticsService service = serviceOver(openHistory(size));
    const Date from = sixtyDaysBack();
    for (auto _ : state) {
        benchmark::DoNotOptimize(service.dailyStatistics(from, historyNow()));
    }
}

// The engine calls of one refresh of the interface, in its order: today's figures, goal
// progress, streaks, lifetime statistics and the last 60 days' figures.
void BM_RefreshSet(benchmark::State& state, HistorySize size) {
    const auto database = openHistory(size);
    BenchEngine engine(database, historyNow(), historyCalendar());
    StatisticsService service = serviceOver(database);
    const Date from = sixtyDaysBack();
    for (auto _ : state) {
        engine.engine->reloadToday();
        benchmark::DoNotOptimize(engine.engine->snapshot());
        benchmark::DoNotOptimize(service.goalProgress());
        benchmark::DoNotOptimize(service.streakStatistics());
        benchmark::DoNotOptimize(service.lifetimeStatistics());
        benchmark::DoNotOptimize(service.dailyStatistics(from, historyNow()));
    }
}

const bool registered = [] {
    registerSized("BM_FullAggregateRebuild", BM_FullAggregateRebuild);
    registerSized("BM_DayAggregateRebuild", BM_DayAggregateRebuild, benchmark::kMicrosecond);
    registerSized("BM_ReloadToday", BM_ReloadToday, benchmark::kMicrosecond);
    registerSized("BM_GoalProgress", BM_GoalProgress, benchmark::kMicrosecond);
    registerSized("BM_StreakStatistics", BM_StreakStatistics);
    registerSized("BM_LifetimeStatistics", BM_LifetimeStatistics);
    registerSized("BM_DailyStatisticsRange60", BM_DailyStatisticsRange60, benchmark::kMicrosecond);
    registerSized("BM_RefreshSet", BM_RefreshSet);
    return true;
}();

}  // namespace
}  // namespace lexmoor::bench
