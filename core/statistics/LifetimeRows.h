#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/CalendarContext.h"
#include "model/Date.h"
#include "statistics/PeriodStatistics.h"
#include "store/SQLValue.h"

namespace lexmoor {
class RowView;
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

// The columns of one daily aggregate the figures read, mapped as the row mapping maps them.
struct DayRow {
    // The day key as text ("" when it cannot be read).
    std::string dayKey;
    std::optional<Date> date;
    // The stored date and day key as far as SQLite's ordering of them can be told here: a
    // number or NULL as stored, a text or blob without its bytes.
    SQLValue storedDate;
    SQLValue storedDayKey;
    std::int64_t wordsAdded = 0;
    std::int64_t wordsRemoved = 0;
    std::int64_t netWords = 0;
    std::int64_t sessions = 0;
    double activeSeconds = 0;
    double focusSeconds = 0;
};

// A row of statisticsqueries::streakColumns() (words added and removed and focus left 0).
DayRow streakDay(const RowView& row);
// A row of statisticsqueries::lifetimeColumns().
DayRow lifetimeDay(const RowView& row);

// Over the days, in any order; `now` stands for every date that cannot be read.
QualifyingDays qualifyingDays(const std::vector<DayRow>& rows, std::int64_t threshold, Date now);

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
std::optional<std::vector<const DayRow*>> byDistinctDate(const std::vector<DayRow>& rows);
// The rows in the order given.
std::vector<const DayRow*> inOrder(const std::vector<DayRow>& rows);

// Over the lifetime days in date order: sums are exact and clamped to the 64-bit range,
// seconds and the year and month totals run in that order. `now` stands for every date that
// cannot be read.
AggregateFigures aggregateFigures(const std::vector<const DayRow*>& rows, std::int64_t threshold,
                                  const CalendarContext& calendar, Date now);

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

// Gathers the figures over the rows of statisticsqueries::completedSessionColumns() in row
// order, one row at a time; `now` stands for every start that cannot be read.
class SessionFiguresReader {
  public:
    explicit SessionFiguresReader(Date now) : now_(now) {}

    void add(const RowView& row);
    SessionFigures finish() &&;

  private:
    Date now_;
    SessionFigures result_;
    bool haveBest_ = false;
    // The best row's start as far as SQLite's ordering of it can be told, and its id.
    SQLValue bestStarted_;
    std::optional<std::string> bestID_;
    // SQLite's rates of the best rows so far (absent: NULL, which ranks below every number).
    std::optional<std::optional<double>> bestHourRate_;
};

}  // namespace lexmoor::lifetimerows
