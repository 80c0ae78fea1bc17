#include <benchmark/benchmark.h>

#include <memory>

#include "bench/BenchEngine.h"
#include "bench/BenchHistory.h"
#include "store/Migrations.h"
#include "store/Migrator.h"
#include "store/SettingsRepository.h"

namespace lexmoor::bench {
namespace {

// One activity poll with no input and no session, on a running engine.
void BM_EngineTickIdle(benchmark::State& state) {
    BenchEngine engine(openScratchCopy(HistorySize::fiveYears), historyNow(), historyCalendar());
    engine.engine->start();
    for (auto _ : state) {
        engine.queue->fire(TrackingEngine::kActivityPollInterval);
    }
    engine.engine->stop();
}
BENCHMARK(BM_EngineTickIdle)->Unit(benchmark::kMicrosecond);

// One checkpoint of an open manual session: the open session's upsert.
void BM_Checkpoint(benchmark::State& state) {
    const auto database = openScratchCopy(HistorySize::fiveYears);
    BenchEngine engine(database, historyNow(), historyCalendar());
    engine.engine->start();
    engine.engine->startManualSession(std::nullopt, SessionType::drafting, std::nullopt);
    const auto sessionID = engine.engine->snapshot().currentSessionID;
    if (!sessionID) {
        state.SkipWithError("no session opened");
        return;
    }
    for (auto _ : state) {
        engine.clock->advance(1);
        engine.queue->fire(TrackingEngine::kCheckpointInterval);
    }
    engine.engine->stop();
    // The scratch history is shared with the other benchmarks: leave it as it was.
    database->execute("DELETE FROM sessions WHERE id = ?;", {SQLValue::text(*sessionID)});
}
BENCHMARK(BM_Checkpoint)->Unit(benchmark::kMicrosecond);

// What opening an account's store costs: the connection, the schema version check and the
// settings.
void BM_OpenAndMigrate(benchmark::State& state) {
    const std::string& path = historyPath(HistorySize::fiveYears);
    for (auto _ : state) {
        const auto database = std::make_shared<SQLiteDatabase>(path);
        benchmark::DoNotOptimize(Migrator(*database, Migrations::all()).migrate());
        benchmark::DoNotOptimize(SettingsRepository(database).load());
        database->close();
    }
}
BENCHMARK(BM_OpenAndMigrate)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lexmoor::bench
