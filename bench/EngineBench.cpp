#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchEngine.h"
#include "bench/BenchHistory.h"
#include "bench/BenchServices.h"
#include "model/ActiveDocumentInfo.h"
#include "model/FrontmostApplicationInfo.h"
#include "store/Migrations.h"
#include "store/Migrator.h"
#include "store/SettingsRepository.h"

namespace lexmoor::bench {
namespace {

// The scratch history is shared with the other benchmarks: whatever an engine run stores after
// the history's last moment (sessions, samples, events, project counts, today's aggregate) is
// taken out again when this goes, after the engine has stopped.
class ScratchRestore {
  public:
    explicit ScratchRestore(std::shared_ptr<SQLiteDatabase> database)
        : database_(std::move(database)),
          projectCounts_(database_->query("SELECT id, current_word_count FROM projects;")) {}
    ScratchRestore(const ScratchRestore&) = delete;
    ScratchRestore& operator=(const ScratchRestore&) = delete;

    ~ScratchRestore() {
        const SQLValue since = SQLValue::date(historyNow());
        database_->transaction([&] {
            database_->execute("DELETE FROM sessions WHERE started_at >= ?;", {since});
            database_->execute("DELETE FROM word_count_snapshots WHERE timestamp >= ?;", {since});
            database_->execute("DELETE FROM activity_events WHERE timestamp >= ?;", {since});
            database_->execute("DELETE FROM documents WHERE created_at >= ?;", {since});
            database_->execute("DELETE FROM daily_aggregates WHERE date > ?;", {since});
            for (const Row& row : projectCounts_) {
                database_->execute("UPDATE projects SET current_word_count = ? WHERE id = ?;",
                                   {row["current_word_count"], row["id"]});
            }
        });
        BenchServices(database_).statistics->rebuildDailyAggregate(historyNow());
    }

    // Rows of the table stamped after the history's last moment: what the run stored.
    std::int64_t storedSince(const std::string& table, const std::string& column) const {
        return database_
            ->scalar("SELECT COUNT(*) FROM " + table + " WHERE " + column + " >= ?;",
                     {SQLValue::date(historyNow())})
            .value_or(SQLValue())
            .int64Value()
            .value_or(0);
    }

  private:
    std::shared_ptr<SQLiteDatabase> database_;
    std::vector<Row> projectCounts_;
};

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

// One tick while the writer types in a history's document, twenty seconds after the last
// sample, with a grown count: the forced sample stores its snapshot row, its event (written
// in batches) and the project's count, and checkpoints the session.
void BM_EngineTickSample(benchmark::State& state) {
    const auto database = openScratchCopy(HistorySize::fiveYears);
    const ScratchRestore restore(database);
    BenchEngine engine(database, historyNow(), historyCalendar());
    const std::string word = "com.microsoft.Word";
    auto source = std::make_shared<fakes::FakeDocumentSource>();
    // A chapter the history holds, so the engine finds its document and project.
    source->document = ActiveDocumentInfo{.displayName = "Chapter 1",
                                          .filePath = "/home/writer/Project 1/Chapter 1",
                                          .wordCount = 10'000};
    engine.adapters->documents[word] = source;
    engine.frontmost->front = FrontmostApplicationInfo{
        .bundleIdentifier = word, .localizedName = "Word", .processIdentifier = 42};
    engine.idle->seconds = 0;
    engine.engine->start();
    // Handles the frontmost report, opens the session and takes its first sample.
    for (int tick = 0; tick < 2; ++tick) {
        engine.clock->advance(TrackingEngine::kActivityPollInterval);
        engine.queue->fire(TrackingEngine::kActivityPollInterval);
    }
    const std::int64_t before = restore.storedSince("word_count_snapshots", "timestamp");
    for (auto _ : state) {
        *source->document->wordCount += 7;
        engine.clock->advance(TrackingEngine::kMaxSampleInterval);
        engine.queue->fire(TrackingEngine::kActivityPollInterval);
    }
    const std::int64_t stored = restore.storedSince("word_count_snapshots", "timestamp") - before;
    engine.engine->stop();
    if (stored != static_cast<std::int64_t>(state.iterations())) {
        state.SkipWithError("a tick stored no sample");
    }
}
BENCHMARK(BM_EngineTickSample)->Unit(benchmark::kMicrosecond);

// One checkpoint of an open manual session: the open session's upsert.
void BM_Checkpoint(benchmark::State& state) {
    const auto database = openScratchCopy(HistorySize::fiveYears);
    const ScratchRestore restore(database);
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
