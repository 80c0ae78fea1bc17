#include "statistics/LifetimeRows.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <utility>

#include "model/Numeric.h"
#include "model/Uuid.h"
#include "statistics/IntervalKeys.h"
#include "statistics/StatisticsQueries.h"
#include "store/RowView.h"

namespace lexmoor::lifetimerows {
namespace {

__extension__ typedef __int128 WideInteger;

std::int64_t clamped(WideInteger total) {
    if (total > std::numeric_limits<std::int64_t>::max()) {
        return std::numeric_limits<std::int64_t>::max();
    }
    if (total < std::numeric_limits<std::int64_t>::min()) {
        return std::numeric_limits<std::int64_t>::min();
    }
    return static_cast<std::int64_t>(total);
}

int kindRank(SQLValue::Kind kind) {
    switch (kind) {
        case SQLValue::Kind::null:
            return 0;
        case SQLValue::Kind::integer:
        case SQLValue::Kind::real:
            return 1;
        case SQLValue::Kind::text:
            return 2;
        case SQLValue::Kind::blob:
            return 3;
    }
    return 4;
}

template <class T>
int compared(T a, T b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

// How SQLite orders two stored values (NULL, numbers, texts, blobs): negative, zero or
// positive. Absent where the answer rests on the bytes of two texts or two blobs (reading may
// have mended a text's bytes) or on an integer against a real.
std::optional<int> storedOrder(const SQLValue& a, const SQLValue& b) {
    const int rankA = kindRank(a.kind());
    const int rankB = kindRank(b.kind());
    if (rankA != rankB) {
        return compared(rankA, rankB);
    }
    if (a.kind() == SQLValue::Kind::null) {
        return 0;
    }
    if (a.kind() == SQLValue::Kind::integer && b.kind() == SQLValue::Kind::integer) {
        return compared(std::get<std::int64_t>(a.storage()), std::get<std::int64_t>(b.storage()));
    }
    if (a.kind() == SQLValue::Kind::real && b.kind() == SQLValue::Kind::real) {
        return compared(std::get<double>(a.storage()), std::get<double>(b.storage()));
    }
    return std::nullopt;
}

// The column as storedOrder needs it: a number or NULL as stored, a text or blob without its
// bytes (storedOrder never compares those).
SQLValue orderKey(const RowView& row, std::size_t column) {
    switch (row.kind(column)) {
        case SQLValue::Kind::integer:
            return SQLValue::integer(*row.integer(column));
        case SQLValue::Kind::real:
            return SQLValue::real(*row.real(column));
        case SQLValue::Kind::text:
            return SQLValue::text({});
        case SQLValue::Kind::blob:
            return SQLValue::blob({});
        case SQLValue::Kind::null:
            break;
    }
    return SQLValue::null();
}

// The qualifying days, gathered row by row.
class DaysCollector {
  public:
    explicit DaysCollector(Date now) : now_(now) {}

    void add(const std::string& dayKey, const std::optional<Date>& storedDate, bool qualifying) {
        if (storedDate) {
            if (!firstReadable_ || *storedDate < *firstReadable_) {
                firstReadable_ = storedDate;
            }
        } else {
            unreadable_ = true;
        }
        if (!qualifying) {
            return;
        }
        days_.keys.push_back(dayKey);
        // The row mapping reads an unreadable date as the moment of reading.
        const Date date = storedDate ? *storedDate : now_;
        if (!days_.lastWritingDay || date > *days_.lastWritingDay) {
            days_.lastWritingDay = date;
        }
    }

    QualifyingDays finish() && {
        if (days_.keys.empty()) {
            return {};
        }
        days_.repeatable = !unreadable_;
        days_.first = firstReadable_;
        if (unreadable_) {
            days_.first = days_.first ? std::min(*days_.first, now_) : now_;
        }
        return std::move(days_);
    }

  private:
    Date now_;
    QualifyingDays days_;
    std::optional<Date> firstReadable_;
    bool unreadable_ = false;
};

// The key with the greatest total; the earliest key among equal totals.
std::optional<std::string> greatestKey(const std::map<std::string, std::int64_t>& totals) {
    std::optional<std::string> best;
    std::int64_t bestTotal = 0;
    for (const auto& [key, total] : totals) {
        if (!best || total > bestTotal) {
            best = key;
            bestTotal = total;
        }
    }
    return best;
}

// A rate as SQLite works it out: NULL (absent) where the divisor is 0.
std::optional<double> storedRate(std::int64_t change, double divisor) {
    if (divisor == 0) {
        return std::nullopt;
    }
    return static_cast<double>(change) / divisor;
}

}  // namespace

bool qualifies(std::int64_t sessions, std::int64_t netWords, bool activePositive,
               std::int64_t threshold) {
    if (sessions < 1) {
        return false;
    }
    return threshold > 0 ? netWords >= threshold : (netWords != 0 || activePositive);
}

DayRow streakDay(const RowView& row) {
    using Column = statisticsqueries::StreakColumn;
    return DayRow{.dayKey = row.stringValue(Column::dayKey).value_or(""),
                  .date = row.dateValue(Column::date),
                  .storedDate = orderKey(row, Column::date),
                  .storedDayKey = orderKey(row, Column::dayKey),
                  .netWords = row.intValue(Column::netWords).value_or(0),
                  .sessions = row.intValue(Column::sessionCount).value_or(0),
                  .activeSeconds = row.doubleValue(Column::activeSeconds).value_or(0)};
}

DayRow lifetimeDay(const RowView& row) {
    using Column = statisticsqueries::LifetimeColumn;
    return DayRow{.dayKey = row.stringValue(Column::dayKey).value_or(""),
                  .date = row.dateValue(Column::date),
                  .storedDate = orderKey(row, Column::date),
                  .storedDayKey = orderKey(row, Column::dayKey),
                  .wordsAdded = row.intValue(Column::wordsAdded).value_or(0),
                  .wordsRemoved = row.intValue(Column::wordsRemoved).value_or(0),
                  .netWords = row.intValue(Column::netWords).value_or(0),
                  .sessions = row.intValue(Column::sessionCount).value_or(0),
                  .activeSeconds = row.doubleValue(Column::activeSeconds).value_or(0),
                  .focusSeconds = row.doubleValue(Column::focusSeconds).value_or(0)};
}

QualifyingDays qualifyingDays(const std::vector<DayRow>& rows, std::int64_t threshold, Date now) {
    DaysCollector days(now);
    for (const DayRow& row : rows) {
        days.add(row.dayKey, row.date,
                 qualifies(row.sessions, row.netWords, row.activeSeconds > 0, threshold));
    }
    return std::move(days).finish();
}

std::optional<std::vector<const DayRow*>> byDistinctDate(const std::vector<DayRow>& rows) {
    std::vector<std::pair<double, const DayRow*>> dated;
    dated.reserve(rows.size());
    for (const DayRow& row : rows) {
        if (row.storedDate.kind() != SQLValue::Kind::real) {
            return std::nullopt;
        }
        dated.emplace_back(std::get<double>(row.storedDate.storage()), &row);
    }
    std::ranges::sort(dated, {}, &std::pair<double, const DayRow*>::first);
    std::vector<const DayRow*> ordered;
    ordered.reserve(dated.size());
    for (std::size_t index = 0; index < dated.size(); ++index) {
        if (index > 0 && !(dated[index - 1].first < dated[index].first)) {
            return std::nullopt;
        }
        ordered.push_back(dated[index].second);
    }
    return ordered;
}

std::vector<const DayRow*> inOrder(const std::vector<DayRow>& rows) {
    std::vector<const DayRow*> ordered;
    ordered.reserve(rows.size());
    for (const DayRow& row : rows) {
        ordered.push_back(&row);
    }
    return ordered;
}

AggregateFigures aggregateFigures(const std::vector<const DayRow*>& rows, std::int64_t threshold,
                                  const CalendarContext& calendar, Date now) {
    AggregateFigures result;
    WideInteger netWords = 0;
    WideInteger wordsAdded = 0;
    WideInteger wordsRemoved = 0;
    DaysCollector days(now);
    std::map<std::string, std::int64_t> yearTotals;
    std::map<std::string, std::int64_t> monthTotals;
    IntervalKeys years(calendar, CalendarUnit::year);
    IntervalKeys months(calendar, CalendarUnit::month);
    const DayRow* best = nullptr;
    std::int64_t bestNet = 0;
    // The totals of the current year and month: rows come in date order.
    std::string yearKey;
    std::string monthKey;
    std::int64_t* yearTotal = nullptr;
    std::int64_t* monthTotal = nullptr;

    for (const DayRow* rowPointer : rows) {
        const DayRow& row = *rowPointer;
        const std::optional<Date>& storedDate = row.date;
        if (!storedDate) {
            result.repeatable = false;
        }
        const Date date = storedDate ? *storedDate : now;
        const std::int64_t net = row.netWords;
        const double active = row.activeSeconds;
        netWords += net;
        wordsAdded += row.wordsAdded;
        wordsRemoved += row.wordsRemoved;
        result.activeSeconds += active;
        result.focusSeconds += row.focusSeconds;
        const bool qualifying = qualifies(row.sessions, net, active > 0, threshold);
        if (qualifying) {
            ++result.writingDays;
        }
        days.add(row.dayKey, storedDate, qualifying);

        if (const std::string& key = years.key(date); yearTotal == nullptr || key != yearKey) {
            yearKey = key;
            yearTotal = &yearTotals[yearKey];
        }
        *yearTotal = saturatingAdd(*yearTotal, net);
        if (const std::string& key = months.key(date); monthTotal == nullptr || key != monthKey) {
            monthKey = key;
            monthTotal = &monthTotals[monthKey];
        }
        *monthTotal = saturatingAdd(*monthTotal, net);

        // Greatest net words, then the earliest stored date, then day key. Rows equal in all
        // three go by SQLite's scan order, which this order may not be.
        if (best == nullptr || net > bestNet) {
            best = &row;
            bestNet = net;
            result.bestDayUndecided = false;
        } else if (net == bestNet) {
            auto order = storedOrder(row.storedDate, best->storedDate);
            if (order && *order == 0) {
                order = storedOrder(row.storedDayKey, best->storedDayKey);
            }
            if (!order || *order == 0) {
                result.bestDayUndecided = true;
            } else if (*order < 0) {
                best = &row;
            }
        }
    }

    result.netWords = clamped(netWords);
    result.wordsAdded = clamped(wordsAdded);
    result.wordsRemoved = clamped(wordsRemoved);
    result.mostProductiveYear = greatestKey(yearTotals);
    result.mostProductiveMonth = greatestKey(monthTotals);
    if (best != nullptr && best->sessions >= 1) {
        // The row mapping reads an unreadable date as the moment of reading.
        result.bestDay = BestDay{.date = best->date ? *best->date : now, .words = bestNet};
    }
    result.days = std::move(days).finish();
    return result;
}

void SessionFiguresReader::add(const RowView& row) {
    using Column = statisticsqueries::CompletedSessionColumn;
    SessionFigures& result = result_;
    ++result.sessions;
    const std::optional<Date> storedStart = row.dateValue(Column::startedAt);
    if (!storedStart) {
        result.repeatable = false;
    }
    const Date started = storedStart.value_or(now_);
    if (!result.firstStarted || started < *result.firstStarted) {
        result.firstStarted = started;
    }
    if (const auto ended = row.dateValue(Column::endedAt)) {
        // SQLite reads NaN (infinity minus infinity) as NULL, which MAX skips.
        const double span = *ended - started;
        if (!std::isnan(span)) {
            result.longestSeconds = std::max(result.longestSeconds, std::max(span, 0.0));
        }
    }

    const std::optional<std::int64_t> change = row.intValue(Column::netWordChange);
    if (!change) {
        return;
    }
    if (*change > 0) {
        const auto becomeBest = [&] {
            haveBest_ = true;
            bestStarted_ = orderKey(row, Column::startedAt);
            bestID_ = row.stringValue(Column::id);
        };
        if (!haveBest_ || *change > *result.bestWords) {
            becomeBest();
            result.bestWords = change;
            result.bestUndecided = false;
        } else if (*change == *result.bestWords) {
            // The later start wins; of equal starts the earlier row stays.
            const auto order = storedOrder(orderKey(row, Column::startedAt), bestStarted_);
            if (!order) {
                result.bestUndecided = true;
            } else if (*order > 0) {
                becomeBest();
            }
        }
    }

    const double active = row.doubleValue(Column::activeSeconds).value_or(0);
    if (!(active > 0)) {
        return;
    }
    const auto perMinute = storedRate(*change, active / 60.0);
    if (perMinute && *perMinute > 0 &&
        (!result.bestWordsPerMinute || *perMinute > *result.bestWordsPerMinute)) {
        result.bestWordsPerMinute = perMinute;
    }
    const auto perHour = storedRate(*change, active / 3600.0);
    if (!bestHourRate_ || (perHour && (!*bestHourRate_ || *perHour > **bestHourRate_))) {
        bestHourRate_ = perHour;
        // Without SQLite's rate the figure is the division done here, as with one.
        result.bestWordsPerHour = static_cast<double>(*change) / (active / 3600.0);
    }
}

SessionFigures SessionFiguresReader::finish() && {
    if (haveBest_) {
        if (!bestID_) {
            result_.repeatable = false;
        }
        // A row without a readable identifier gets a fresh one, as the row mapping gives it.
        result_.bestID = bestID_ ? std::move(*bestID_) : makeUUIDString();
    }
    return std::move(result_);
}

}  // namespace lexmoor::lifetimerows
