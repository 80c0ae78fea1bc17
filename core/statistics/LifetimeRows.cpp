#include "statistics/LifetimeRows.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <utility>

#include "model/DateProviding.h"
#include "model/Numeric.h"
#include "statistics/IntervalKeys.h"
#include "store/Row.h"
#include "store/RowMapping.h"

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

// The qualifying days, gathered row by row.
class DaysCollector {
  public:
    void add(const Row& row, const std::optional<Date>& storedDate, bool qualifying) {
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
        days_.keys.push_back(rowmap::stringOr(row, "day_key", ""));
        // The row mapping reads an unreadable date as the moment of reading.
        const Date date = storedDate ? *storedDate : SystemDateProvider().now();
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
            const Date now = SystemDateProvider().now();
            days_.first = days_.first ? std::min(*days_.first, now) : now;
        }
        return std::move(days_);
    }

  private:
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

QualifyingDays qualifyingDays(const std::vector<Row>& rows, std::int64_t threshold) {
    DaysCollector days;
    for (const Row& row : rows) {
        days.add(row, row.date("date"),
                 qualifies(row.int_("session_count").value_or(0), row.int_("net_words").value_or(0),
                           row.double_("active_seconds").value_or(0) > 0, threshold));
    }
    return std::move(days).finish();
}

std::optional<std::vector<const Row*>> byDistinctDate(const std::vector<Row>& rows) {
    std::vector<std::pair<double, const Row*>> dated;
    dated.reserve(rows.size());
    for (const Row& row : rows) {
        const SQLValue& date = row["date"];
        if (date.kind() != SQLValue::Kind::real) {
            return std::nullopt;
        }
        dated.emplace_back(std::get<double>(date.storage()), &row);
    }
    std::ranges::sort(dated, {}, &std::pair<double, const Row*>::first);
    std::vector<const Row*> ordered;
    ordered.reserve(dated.size());
    for (std::size_t index = 0; index < dated.size(); ++index) {
        if (index > 0 && !(dated[index - 1].first < dated[index].first)) {
            return std::nullopt;
        }
        ordered.push_back(dated[index].second);
    }
    return ordered;
}

std::vector<const Row*> inOrder(const std::vector<Row>& rows) {
    std::vector<const Row*> ordered;
    ordered.reserve(rows.size());
    for (const Row& row : rows) {
        ordered.push_back(&row);
    }
    return ordered;
}

AggregateFigures aggregateFigures(const std::vector<const Row*>& rows, std::int64_t threshold,
                                  const CalendarContext& calendar) {
    AggregateFigures result;
    WideInteger netWords = 0;
    WideInteger wordsAdded = 0;
    WideInteger wordsRemoved = 0;
    DaysCollector days;
    std::map<std::string, std::int64_t> yearTotals;
    std::map<std::string, std::int64_t> monthTotals;
    IntervalKeys years(calendar, CalendarUnit::year);
    IntervalKeys months(calendar, CalendarUnit::month);
    const Row* best = nullptr;
    std::int64_t bestNet = 0;
    // The totals of the current year and month: rows come in date order.
    std::string yearKey;
    std::string monthKey;
    std::int64_t* yearTotal = nullptr;
    std::int64_t* monthTotal = nullptr;

    for (const Row* rowPointer : rows) {
        const Row& row = *rowPointer;
        const std::optional<Date> storedDate = row.date("date");
        if (!storedDate) {
            result.repeatable = false;
        }
        const Date date = storedDate ? *storedDate : SystemDateProvider().now();
        const std::int64_t net = row.int_("net_words").value_or(0);
        const std::int64_t sessions = row.int_("session_count").value_or(0);
        const double active = row.double_("active_seconds").value_or(0);
        netWords += net;
        wordsAdded += row.int_("words_added").value_or(0);
        wordsRemoved += row.int_("words_removed").value_or(0);
        result.activeSeconds += active;
        result.focusSeconds += row.double_("focus_seconds").value_or(0);
        const bool qualifying = qualifies(sessions, net, active > 0, threshold);
        if (qualifying) {
            ++result.writingDays;
        }
        days.add(row, storedDate, qualifying);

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
            auto order = storedOrder(row["date"], (*best)["date"]);
            if (order && *order == 0) {
                order = storedOrder(row["day_key"], (*best)["day_key"]);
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
    if (best != nullptr && best->int_("session_count").value_or(0) >= 1) {
        result.bestDay = BestDay{.date = rowmap::dateOrNow(*best, "date"), .words = bestNet};
    }
    result.days = std::move(days).finish();
    return result;
}

SessionFigures sessionFigures(const std::vector<Row>& rows, Date now) {
    SessionFigures result;
    const Row* best = nullptr;
    // SQLite's rates of the best rows so far (absent: NULL, which ranks below every number).
    std::optional<std::optional<double>> bestHourRate;

    for (const Row& row : rows) {
        ++result.sessions;
        const std::optional<Date> storedStart = row.date("started_at");
        if (!storedStart) {
            result.repeatable = false;
        }
        const Date started = storedStart.value_or(now);
        if (!result.firstStarted || started < *result.firstStarted) {
            result.firstStarted = started;
        }
        if (const auto ended = row.date("ended_at")) {
            // SQLite reads NaN (infinity minus infinity) as NULL, which MAX skips.
            const double span = *ended - started;
            if (!std::isnan(span)) {
                result.longestSeconds = std::max(result.longestSeconds, std::max(span, 0.0));
            }
        }

        const std::optional<std::int64_t> change = row.int_("net_word_change");
        if (!change) {
            continue;
        }
        if (*change > 0) {
            if (best == nullptr || *change > *result.bestWords) {
                best = &row;
                result.bestWords = change;
                result.bestUndecided = false;
            } else if (*change == *result.bestWords) {
                // The later start wins; of equal starts the earlier row stays.
                const auto order = storedOrder(row["started_at"], (*best)["started_at"]);
                if (!order) {
                    result.bestUndecided = true;
                } else if (*order > 0) {
                    best = &row;
                }
            }
        }

        const double active = row.double_("active_seconds").value_or(0);
        if (!(active > 0)) {
            continue;
        }
        const auto perMinute = storedRate(*change, active / 60.0);
        if (perMinute && *perMinute > 0 &&
            (!result.bestWordsPerMinute || *perMinute > *result.bestWordsPerMinute)) {
            result.bestWordsPerMinute = perMinute;
        }
        const auto perHour = storedRate(*change, active / 3600.0);
        if (!bestHourRate || (perHour && (!*bestHourRate || *perHour > **bestHourRate))) {
            bestHourRate = perHour;
            // Without SQLite's rate the figure is the division done here, as with one.
            result.bestWordsPerHour = static_cast<double>(*change) / (active / 3600.0);
        }
    }
    if (best != nullptr) {
        if (!best->string("id")) {
            result.repeatable = false;
        }
        result.bestID = rowmap::idOrNew(*best);
    }
    return result;
}

}  // namespace lexmoor::lifetimerows
