#pragma once

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "analytics/AnalyticsService.h"
#include "bench/BenchHistory.h"
#include "community/JSONFileSocialBackend.h"
#include "community/SocialService.h"
#include "statistics/StatisticsService.h"

namespace lexmoor::bench {

// The engine's services over one history as the application builds them: the stored
// settings, the history's calendar and a clock standing at the history's last evening.
struct BenchServices {
    explicit BenchServices(std::shared_ptr<Database> history)
        : database(std::move(history)),
          statistics(std::make_shared<StatisticsService>(database, clock, historyCalendar())),
          analytics(database, statistics, clock) {}

    // The first of the last 60 days, today included.
    static Date sixtyDaysBack() {
        const CalendarContext calendar = historyCalendar();
        const Date today = calendar.startOfDay(historyNow());
        return calendar.dateByAdding(CalendarUnit::day, -59, today).value_or(today);
    }

    // What the hour and weekday histograms of a refresh read: the whole history, from the
    // earliest tracked data to now.
    void hourlyPatterns() {
        const Date now = clock->now();
        const Date from = statistics->firstDataDate().value_or(now);
        benchmark::DoNotOptimize(statistics->hourWeekdayMatrix(from, now));
    }

    std::shared_ptr<MutableDateProvider> clock =
        std::make_shared<MutableDateProvider>(historyNow());
    std::shared_ptr<Database> database;
    std::shared_ptr<StatisticsService> statistics;
    AnalyticsService analytics;
};

// Untimed, a write that changes no figure but moves the store's change stamp, as every stored
// change does before a refresh: figures kept by the statistics service from the iteration
// before cannot serve. False (and the benchmark skipped) when the stamp did not move.
inline bool freshChangeStamp(benchmark::State& state, Database& database) {
    state.PauseTiming();
    const auto before = database.changeStamp();
    database.execute("UPDATE user_settings SET json = json WHERE id = 1;");
    const bool moved = !before || database.changeStamp() != before;
    state.ResumeTiming();
    if (!moved) {
        state.SkipWithError("the settings write did not move the change stamp");
    }
    return moved;
}

// The community service over its own file in a scratch folder of the build tree, emptied
// first, so every run publishes into the same document.
struct BenchCommunity {
    BenchCommunity(const BenchServices& services, HistorySize size)
        : file(scratchFolder("community-" + std::string(historyLabel(size))) / "community.json"),
          social(services.database, services.statistics,
                 std::make_shared<JSONFileSocialBackend>(file, services.clock), services.clock) {}

    // The last step of a refresh: the user's profile rewritten with fresh figures (one read
    // and one write of the file).
    void publish() { social.publishSelf("Writer", std::nullopt); }

    std::filesystem::path file;
    SocialService social;
};

}  // namespace lexmoor::bench
