#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "model/CalendarContext.h"
#include "model/Date.h"
#include "store/SQLiteDatabase.h"

namespace lexmoor::bench {

// How much writing history a benchmark runs over. `tiny` is the smoke run's stand-in for
// every size: a fortnight, so that CI exercises every benchmark without generating years.
enum class HistorySize { tiny, oneYear, fiveYears, tenYears };

// Raised whenever what the generator writes changes: cached files of an older version are
// then generated afresh instead of being measured.
constexpr int kHistoryGeneratorVersion = 2;

// "1y", "5y", "10y" or "tiny": the benchmark argument and the cache key.
std::string_view historyLabel(HistorySize size);

// The calendar and the clock of every history: a fixed zone with daylight saving, and a
// moment late on the history's last day, so today's figures have sessions to read.
CalendarContext historyCalendar();
Date historyNow();

// When set, every size is served by the tiny history (the CI smoke run).
void useTinyHistories(bool tiny);

// The path of the generated history of that size, generating it first when the cache in the
// build tree holds none of this generator version. The file is never written by benchmarks:
// those that write use openScratchCopy().
const std::string& historyPath(HistorySize size);

// A connection to the cached history, made once per size and kept for the process.
std::shared_ptr<SQLiteDatabase> openHistory(HistorySize size);

// A connection to a private copy of the history, made once per size, for benchmarks that
// write (rebuilds, checkpoints, ticks).
std::shared_ptr<SQLiteDatabase> openScratchCopy(HistorySize size);

// A folder of its own in the build tree's cache for a benchmark's files, empty: whatever an
// earlier run left there is removed first.
std::filesystem::path scratchFolder(std::string_view name);

// What one generated history holds, read back from its tables.
struct HistoryCounts {
    std::int64_t sessions = 0;
    std::int64_t snapshots = 0;
    std::int64_t events = 0;
    std::int64_t aggregates = 0;
};
HistoryCounts countRows(SQLiteDatabase& database);

// The day with the most sessions (the earliest of equals): the day rebuild's worst case.
Date busiestDay(SQLiteDatabase& database);

}  // namespace lexmoor::bench
