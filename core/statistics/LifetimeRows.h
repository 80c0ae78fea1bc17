#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/CalendarContext.h"
#include "model/Date.h"
#include "statistics/PeriodStatistics.h"

namespace lexmoor {
class Row;
}

// The whole-history figures of the daily aggregates and of the completed sessions, each worked
// out in one pass over the rows of one plain read. Every column is mapped exactly as the
// repositories map it (SQLValue's lenient readers, dateOrNow, idOrNew), so the figures equal
// those of mapped records, and rows are taken as SQLite would rank them: where a tie can only
// be broken by comparing stored texts or blobs, the figure is left to SQLite instead.
namespace lexmoor::lifetimerows {

// Whether a day counts for streaks and writing days under the threshold.
bool qualifies(std::int64_t sessions, std::int64_t netWords, bool activePositive,
               std::int64_t threshold);

// The qualifying days: their keys, the earliest date of all aggregates (the moment of reading
// for an unreadable one) and the latest qualifying date. All empty without a qualifying day.
struct QualifyingDays {
    std::vector<std::string> keys;
    std::optional<Date> first;
    std::optional<Date> lastWritingDay;
    // False when a date could not be read and the moment of reading stands for it: another
    // read of the same rows gives other figures.
    bool repeatable = true;
};

// Over the rows of statisticsqueries::streakColumns() (or wider ones), in any order.
QualifyingDays qualifyingDays(const std::vector<Row>& rows, std::int64_t threshold);

struct AggregateFigures {
    std::int64_t netWords = 0;
    std::int64_t wordsAdded = 0;
    std::int64_t wordsRemoved = 0;
    std::int64_t writingDays = 0;
    double activeSeconds = 0;
    double focusSeconds = 0;
    std::optional<std::string> mostProductiveYear;
    std::optional<std::string> mostProductiveMonth;
    // The greatest net words (earliest date, then day key on ties), when that day has
    // sessions.
    std::optional<BestDay> bestDay;
    // Two rows tie on net words and only SQLite can rank them (stored texts or blobs, or the
    // same date and day key).
    bool bestDayUndecided = false;
    QualifyingDays days;
    // False when a date could not be read and the moment of reading stands for it.
    bool repeatable = true;
};

// The rows in the order SQLite's ORDER BY date gives them, when that order rests on the
// dates alone: every date a real and no two equal. Absent otherwise (SQLite must sort).
std::optional<std::vector<const Row*>> byDistinctDate(const std::vector<Row>& rows);
// The rows in the order given.
std::vector<const Row*> inOrder(const std::vector<Row>& rows);

// Over the rows of statisticsqueries::lifetimeColumns() in date order: sums are exact and
// clamped to the 64-bit range, seconds and the year and month totals run in that order.
AggregateFigures aggregateFigures(const std::vector<const Row*>& rows, std::int64_t threshold,
                                  const CalendarContext& calendar);

struct SessionFigures {
    std::int64_t sessions = 0;
    std::optional<Date> firstStarted;
    double longestSeconds = 0;
    // The greatest positive net change, the later start on ties (the earlier row on equal
    // starts).
    std::optional<std::int64_t> bestWords;
    std::optional<std::string> bestID;
    // Two rows tie on net change and their order rests on stored texts or blobs.
    bool bestUndecided = false;
    std::optional<double> bestWordsPerMinute;
    std::optional<double> bestWordsPerHour;
    // False when a start could not be read (`now` stands for it) or the best session's id was
    // made up for want of a readable one.
    bool repeatable = true;
};

// Over the rows of statisticsqueries::completedSessionColumns() in row order; `now` stands for
// every start that cannot be read.
SessionFigures sessionFigures(const std::vector<Row>& rows, Date now);

}  // namespace lexmoor::lifetimerows
