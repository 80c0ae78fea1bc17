#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>

#include "bench/BenchHistory.h"
#include "bench/BenchRegistry.h"

namespace lexmoor::bench {
namespace {

// One statement on its own connection through the SQLite C API, with none of the
// store's layers: what a single plain pass over a table costs on this machine and file.
class RawStatement {
  public:
    RawStatement(const std::string& path, const char* sql) {
        if (sqlite3_open_v2(path.c_str(), &handle_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
            sqlite3_prepare_v2(handle_, sql, -1, &statement_, nullptr) != SQLITE_OK) {
            error_ = handle_ != nullptr ? sqlite3_errmsg(handle_) : "cannot open";
        }
    }
    ~RawStatement() {
        sqlite3_finalize(statement_);
        sqlite3_close(handle_);
    }
    RawStatement(const RawStatement&) = delete;
    RawStatement& operator=(const RawStatement&) = delete;

    const std::string& error() const { return error_; }
    sqlite3_stmt* get() const { return statement_; }

  private:
    sqlite3* handle_ = nullptr;
    sqlite3_stmt* statement_ = nullptr;
    std::string error_;
};

void scanOne(benchmark::State& state, HistorySize size, const char* sql) {
    RawStatement statement(historyPath(size), sql);
    if (!statement.error().empty()) {
        state.SkipWithError(statement.error().c_str());
        return;
    }
    for (auto _ : state) {
        while (sqlite3_step(statement.get()) == SQLITE_ROW) {
            benchmark::DoNotOptimize(sqlite3_column_double(statement.get(), 0));
        }
        sqlite3_reset(statement.get());
    }
}

void BM_Baseline_ScanSessions(benchmark::State& state, HistorySize size) {
    scanOne(state, size, "SELECT SUM(net_word_change) FROM sessions;");
}

// Every value a session-based statistic needs, each read once; the ranges as text, unparsed.
void BM_Baseline_ReadSessions(benchmark::State& state, HistorySize size) {
    RawStatement statement(historyPath(size),
                           "SELECT started_at, ended_at, active_seconds, net_word_change, "
                           "active_ranges FROM sessions;");
    if (!statement.error().empty()) {
        state.SkipWithError(statement.error().c_str());
        return;
    }
    sqlite3_stmt* rows = statement.get();
    for (auto _ : state) {
        while (sqlite3_step(rows) == SQLITE_ROW) {
            benchmark::DoNotOptimize(sqlite3_column_double(rows, 0));
            benchmark::DoNotOptimize(sqlite3_column_double(rows, 1));
            benchmark::DoNotOptimize(sqlite3_column_double(rows, 2));
            benchmark::DoNotOptimize(sqlite3_column_int64(rows, 3));
            benchmark::DoNotOptimize(sqlite3_column_text(rows, 4));
            benchmark::DoNotOptimize(sqlite3_column_bytes(rows, 4));
        }
        sqlite3_reset(rows);
    }
}

void BM_Baseline_ScanSnapshots(benchmark::State& state, HistorySize size) {
    scanOne(state, size, "SELECT SUM(word_count) FROM word_count_snapshots;");
}

void BM_Baseline_ScanEvents(benchmark::State& state, HistorySize size) {
    // A sum over a column, so SQLite reads every row rather than counting an index.
    scanOne(state, size, "SELECT SUM(timestamp) FROM activity_events;");
}

const bool registered = [] {
    registerSized("BM_Baseline_ScanSessions", BM_Baseline_ScanSessions, benchmark::kMicrosecond);
    registerSized("BM_Baseline_ReadSessions", BM_Baseline_ReadSessions, benchmark::kMicrosecond);
    registerSized("BM_Baseline_ScanSnapshots", BM_Baseline_ScanSnapshots);
    registerSized("BM_Baseline_ScanEvents", BM_Baseline_ScanEvents);
    return true;
}();

}  // namespace
}  // namespace lexmoor::bench
