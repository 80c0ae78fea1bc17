#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace lexmoor {
class Row;
}

// The statements the statistics service runs. Each reads a column the way the repositories'
// lenient row mapping does (a real truncates toward zero, only sign-and-digits text reads as
// an integer, anything else counts as the mapping's fallback), so figures computed in SQL
// equal figures computed from mapped records. The texts are built once from constants.
namespace lexmoor::statisticsqueries {

// SQL that reads `column` as SQLValue::intValue does: the integer, or NULL where that gives
// none.
std::string lenientInteger(std::string_view column);
// SQL that is 1 when SQLValue::doubleValue of `column` is above 0, else 0.
std::string lenientPositive(std::string_view column);
// SQL that reads `column` as SQLValue::doubleValue does, NULL where that gives none or NaN.
std::string lenientReal(std::string_view column);
// SQL that reads a date column as rowmap::dateOrNow does, with the parameter `fallback`
// (for example "?1") bound to the system clock's now.
std::string lenientDate(std::string_view column, std::string_view fallback);

// SQL that sums `value` in its 32-bit halves as `<name>_high` and `<name>_low`: SQLite's SUM
// of either half cannot overflow. `splitSumTotal` reads the exact total back from a row,
// clamped to the 64-bit range.
std::string splitSum(std::string_view value, std::string_view name);
std::int64_t splitSumTotal(const Row& row, std::string_view name);

// Daily aggregates. Range forms bind ?1 first day key, ?2 last day key, ?3 the earliest
// date, ?4 the exclusive end date; the day key goes through the primary key.
const std::string& dailyRange();
// ?5 threshold: COUNT, sums split in 32-bit halves (never overflow) and qualifying days.
const std::string& rangeTotals();
// The best day: greatest net words among days with sessions, earliest key on ties.
const std::string& rangeBestDay();
// Active and focus seconds in day order, for summing in a fixed order.
const std::string& rangeSeconds();
// The plain columns streaks are worked out from, of every aggregate in table order.
const std::string& streakColumns();
// Its columns in SELECT order: rows are read by position, so reads name the position.
struct StreakColumn {
    enum : std::size_t { dayKey, date, netWords, sessionCount, activeSeconds };
};
// The plain columns of every aggregate the lifetime figures are worked out from, in table
// order or in date order.
const std::string& lifetimeColumns(bool byDate);
// Its columns in SELECT order.
struct LifetimeColumn {
    enum : std::size_t {
        dayKey,
        date,
        wordsAdded,
        wordsRemoved,
        netWords,
        activeSeconds,
        focusSeconds,
        sessionCount,
    };
};
// The aggregate with the greatest net words, earliest date, then day key on ties: for ties
// only SQLite can rank.
const std::string& allBestDay();
// ?1 the system clock's now: the number of aggregates and the earliest date.
const std::string& firstAggregateDate();

// Completed sessions. ?1 the system clock's now where a date is read.
const std::string& firstCompletedSessionStart();
// The plain columns of every completed session the lifetime figures are worked out from, in
// row order (the order SQLite breaks ties of the best session in).
const std::string& completedSessionColumns();
// Its columns in SELECT order.
struct CompletedSessionColumn {
    enum : std::size_t { id, startedAt, endedAt, activeSeconds, netWordChange };
};
// The greatest positive net change, the later start on ties: for ties only SQLite can rank.
const std::string& bestSession();

// Projects.
const std::string& projectCounts();
// ?1 a JSON array of project ids.
const std::string& projectWordCounts();

}  // namespace lexmoor::statisticsqueries
