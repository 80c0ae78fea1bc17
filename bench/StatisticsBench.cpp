#include <benchmark/benchmark.h>

#include <memory>

#include "bench/BenchEngine.h"
#include "bench/BenchHistory.h"
#include "bench/BenchRegistry.h"
#include "bench/BenchServices.h"
#include "statistics/StatisticsService.h"

namespace lexmoor::bench {
namespace {

void BM_FullAggregateRebuild(benchmark::State& state, HistorySize size) {
    BenchServices services(openScratchCopy(size));
    for (auto _ : state) {
        benchmark::DoNotOptimize(services.statistics->rebuildDailyAggregates());
    }
}

void BM_DayAggregateRebuild(benchmark::State& state, HistorySize size) {
    const auto database = openScratchCopy(size);
    const Date day = busiestDay(*database);
    BenchServices services(database);
    for (auto _ : state) {
        benchmark::DoNotOptimize(services.statistics->rebuildDailyAggregate(day));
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
    BenchServices services(openHistory(size));
    for (auto _ : state) {
        benchmark::DoNotOptimize(services.statistics->goalProgress());
    }
}

void BM_StreakStatistics(benchmark::State& state, HistorySize size) {
    BenchServices services(openHistory(size));
    for (auto _ : state) {
        if (!freshChangeStamp(state, *services.database)) {
            break;
        }
        benchmark::DoNotOptimize(services.statistics->streakStatistics());
    }
}

void BM_LifetimeStatistics(benchmark::State& state, HistorySize size) {
    BenchServices services(openHistory(size));
    for (auto _ : state) {
        if (!freshChangeStamp(state, *services.database)) {
            break;
        }
        benchmark::DoNotOptimize(services.statistics->lifetimeStatistics());
    }
}

void BM_HourlyPatterns(benchmark::State& state, HistorySize size) {
    BenchServices services(openHistory(size));
    for (auto _ : state) {
        services.hourlyPatterns();
    }
}

void BM_DailyStatisticsRange60(benchmark::State& state, HistorySize size) {
    BenchServices services(openHistory(size));
    const Date from = BenchServices::sixtyDaysBack();
    for (auto _ : state) {
        benchmark::DoNotOptimize(services.statistics->dailyStatistics(from, historyNow()));
    }
}

// The engine calls of one refresh of the interface, in its order: today's figures, goal
// progress, streaks, lifetime statistics, the longest session, the hour and weekday
// histograms, the last 60 days' figures and the publication of the user's figures in the
// local community file.
//
// A refresh always follows a stored change, so each one starts from a new change stamp.
void BM_RefreshSet(benchmark::State& state, HistorySize size) {
    const auto database = openHistory(size);
    BenchEngine engine(database, historyNow(), historyCalendar());
    BenchServices services(database);
    BenchCommunity community(services, size);
    const Date from = BenchServices::sixtyDaysBack();
    for (auto _ : state) {
        if (!freshChangeStamp(state, *database)) {
            break;
        }
        engine.engine->reloadToday();
        benchmark::DoNotOptimize(engine.engine->snapshot());
        benchmark::DoNotOptimize(services.statistics->goalProgress());
        benchmark::DoNotOptimize(services.statistics->streakStatistics());
        benchmark::DoNotOptimize(services.statistics->lifetimeStatistics());
        benchmark::DoNotOptimize(services.analytics.longestCompletedSessionMinutes());
        services.hourlyPatterns();
        benchmark::DoNotOptimize(services.statistics->dailyStatistics(from, historyNow()));
        community.publish();
    }
}

const bool registered = [] {
    registerSized("BM_FullAggregateRebuild", BM_FullAggregateRebuild);
    registerSized("BM_DayAggregateRebuild", BM_DayAggregateRebuild, benchmark::kMicrosecond);
    registerSized("BM_ReloadToday", BM_ReloadToday, benchmark::kMicrosecond);
    registerSized("BM_GoalProgress", BM_GoalProgress, benchmark::kMicrosecond);
    registerSized("BM_StreakStatistics", BM_StreakStatistics);
    registerSized("BM_LifetimeStatistics", BM_LifetimeStatistics);
    registerSized("BM_HourlyPatterns", BM_HourlyPatterns);
    registerSized("BM_DailyStatisticsRange60", BM_DailyStatisticsRange60, benchmark::kMicrosecond);
    registerSized("BM_RefreshSet", BM_RefreshSet);
    return true;
}();

}  // namespace
}  // namespace lexmoor::bench
