// The hour and weekday figures of the statistics service: each reads one narrow session
// query and cuts the stored active ranges at the calendar's hours in memory.

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <unordered_set>

#include "model/DateProviding.h"
#include "model/Numeric.h"
#include "statistics/ChartQueries.h"
#include "statistics/HourPieces.h"
#include "statistics/IntervalKeys.h"
#include "statistics/StatisticsService.h"
#include "statistics/StatisticsServiceRead.h"
#include "store/RepositorySupport.h"
#include "store/RowView.h"

namespace lexmoor {
namespace {

namespace sql = chartqueries;

constexpr int kHours = 24;
using HourSeconds = std::array<double, kHours>;

bool isHour(int hour) {
    return hour >= 0 && hour < kHours;
}

// The columns of a session the hour and weekday figures read, with the fallbacks a whole
// session's row gets for them.
struct PatternSession {
    Date startedAt;
    std::optional<Date> endedAt;
    double activeSeconds = 0;
    std::optional<std::int64_t> netWordChange;
    std::vector<TimeRange> activeRanges;
};

// The columns of sql::patternSessionsStartedIn() and sql::completedPatternSessions(), read in
// place with the fallbacks of a mapped row: an unreadable start is the moment of reading on
// the clock, unreadable ranges are none.
PatternSession patternSession(const RowView& row, const DateProviding& clock) {
    const std::optional<Date> started = row.dateValue(0);
    return PatternSession{
        .startedAt = started ? *started : clock.now(),
        .endedAt = row.dateValue(1),
        .activeSeconds = row.doubleValue(2).value_or(0),
        .netWordChange = row.intValue(3),
        .activeRanges =
            row.decodeJSON<std::vector<TimeRange>>(4).value_or(std::vector<TimeRange>{}),
    };
}

std::vector<PatternSession> patternSessions(Database& database, const DateProviding& clock,
                                            std::string_view query,
                                            const Database::Parameters& parameters = {}) {
    std::vector<PatternSession> sessions;
    database.forEachRow(query, parameters, [&sessions, &clock](const RowView& row) {
        sessions.push_back(patternSession(row, clock));
    });
    return sessions;
}

// Seconds per hour of the ranges clipped to [from, to), each piece also added to `alsoInto`
// when given; returns their total.
double cutRanges(const HourPieces& pieces, std::span<const TimeRange> ranges, Date from, Date to,
                 HourSeconds& perHour, HourSeconds* alsoInto) {
    double total = 0;
    for (const TimeRange& range : ranges) {
        const Date start = std::max(from, range.start);
        const Date end = std::min(to, range.end);
        if (!(start < end)) {
            continue;
        }
        pieces.cut(start, end, [&](int hour, double seconds) {
            if (isHour(hour)) {
                perHour[static_cast<std::size_t>(hour)] += seconds;
                if (alsoInto != nullptr) {
                    (*alsoInto)[static_cast<std::size_t>(hour)] += seconds;
                }
            }
            total += seconds;
        });
    }
    return total;
}

// cutRanges over the session's active ranges, or over one made from its active seconds from
// its start, ending no later than its end (or `openEnd` while it is open); none without
// active time.
double cutActiveRanges(const HourPieces& pieces, const PatternSession& session, Date openEnd,
                       Date from, Date to, HourSeconds& perHour, HourSeconds* alsoInto = nullptr) {
    if (!session.activeRanges.empty()) {
        return cutRanges(pieces, session.activeRanges, from, to, perHour, alsoInto);
    }
    if (!(session.activeSeconds > 0)) {
        return 0;
    }
    const Date end =
        std::min(session.startedAt + session.activeSeconds, session.endedAt.value_or(openEnd));
    const TimeRange made(session.startedAt, end);
    return cutRanges(pieces, std::span(&made, 1), from, to, perHour, alsoInto);
}

// The session's net words spread over its hours by their share of its seconds, each share
// rounded on its own, halves away from zero.
std::int64_t share(double seconds, std::int64_t net, double total) {
    return clampedInteger<std::int64_t>(std::round(seconds * static_cast<double>(net) / total));
}

}  // namespace

std::vector<Session> StatisticsService::sessionsStartedIn(std::string_view what, Date from,
                                                          Date to) {
    return tryRead(
        what,
        [&] {
            return repository::mapRows(database_->query(sql::sessionsStartedIn(),
                                                        {SQLValue::date(from), SQLValue::date(to)}),
                                       &SessionRepository::map, *dateProvider_);
        },
        std::vector<Session>());
}

std::vector<HourPattern> StatisticsService::hourlyStatistics(Date date) {
    const Date dayStart = calendar_.startOfDay(date);
    const Date dayEnd = calendar_.endOfDay(dayStart);
    HourSeconds seconds{};
    std::array<std::int64_t, kHours> words{};
    std::array<std::int64_t, kHours> starts{};
    const auto sessions = tryRead(
        "hourly sessions",
        [&] {
            return patternSessions(*database_, *dateProvider_, sql::patternSessionsStartedIn(),
                                   {SQLValue::date(dayStart), SQLValue::date(dayEnd)});
        },
        std::vector<PatternSession>());
    const HourPieces pieces(calendar_);
    for (const PatternSession& session : sessions) {
        const int startHour = pieces.clock().hour(session.startedAt);
        const bool startsInDay = session.startedAt >= dayStart && session.startedAt < dayEnd;
        if (startsInDay && isHour(startHour)) {
            ++starts[static_cast<std::size_t>(startHour)];
        }
        HourSeconds perHour{};
        const double total =
            cutActiveRanges(pieces, session, dayEnd, dayStart, dayEnd, perHour, &seconds);
        const std::int64_t net = session.netWordChange.value_or(0);
        if (total > 0) {
            for (std::size_t hour = 0; hour < kHours; ++hour) {
                if (perHour[hour] > 0) {
                    words[hour] = saturatingAdd(words[hour], share(perHour[hour], net, total));
                }
            }
        } else if (startsInDay && isHour(startHour)) {
            auto& hourWords = words[static_cast<std::size_t>(startHour)];
            hourWords = saturatingAdd(hourWords, net);
        }
    }
    std::vector<HourPattern> result;
    result.reserve(kHours);
    for (std::size_t hour = 0; hour < kHours; ++hour) {
        result.push_back(HourPattern{.hour = static_cast<std::int64_t>(hour),
                                     .netWords = words[hour],
                                     .activeSeconds = seconds[hour],
                                     .sessions = starts[hour]});
    }
    return result;
}

ProductivityPatterns StatisticsService::productivityPatterns() {
    const auto sessions = tryRead(
        "pattern sessions",
        [this] {
            return patternSessions(*database_, *dateProvider_, sql::completedPatternSessions());
        },
        std::vector<PatternSession>());
    std::array<std::int64_t, kHours> hourWords{};
    std::array<std::int64_t, kHours> hourSessions{};
    HourSeconds hourSeconds{};
    // Weekdays 1 to 7; slot 0 takes a date the calendar cannot place, and is never shown.
    std::array<std::int64_t, 8> weekdayWords{};
    std::array<std::int64_t, 8> weekdaySessions{};
    std::array<double, 8> weekdaySeconds{};
    double activeSeconds = 0;
    std::int64_t netWords = 0;
    const HourPieces pieces(calendar_);
    const WallClock& clock = pieces.clock();
    for (const PatternSession& session : sessions) {
        const int hour = clock.hour(session.startedAt);
        const int weekday = std::clamp(clock.weekday(session.startedAt), 0, 7);
        const auto day = static_cast<std::size_t>(weekday);
        const std::int64_t net = session.netWordChange.value_or(0);
        if (isHour(hour)) {
            const auto h = static_cast<std::size_t>(hour);
            hourWords[h] = saturatingAdd(hourWords[h], net);
            ++hourSessions[h];
        }
        weekdayWords[day] = saturatingAdd(weekdayWords[day], net);
        ++weekdaySessions[day];
        // Only stored ranges count here, unclipped; their seconds stay on the start weekday.
        for (const TimeRange& range : session.activeRanges) {
            pieces.cut(range.start, range.end, [&](int pieceHour, double seconds) {
                if (isHour(pieceHour)) {
                    hourSeconds[static_cast<std::size_t>(pieceHour)] += seconds;
                }
                weekdaySeconds[day] += seconds;
            });
        }
        activeSeconds += session.activeSeconds;
        netWords = saturatingAdd(netWords, net);
    }

    ProductivityPatterns result;
    for (std::size_t hour = 0; hour < kHours; ++hour) {
        result.byHour.push_back(HourPattern{.hour = static_cast<std::int64_t>(hour),
                                            .netWords = hourWords[hour],
                                            .activeSeconds = hourSeconds[hour],
                                            .sessions = hourSessions[hour]});
    }
    for (std::size_t weekday = 1; weekday <= 7; ++weekday) {
        const std::int64_t count = weekdaySessions[weekday];
        result.byWeekday.push_back(WeekdayPattern{
            .weekday = static_cast<std::int64_t>(weekday),
            .netWords = weekdayWords[weekday],
            .activeSeconds = weekdaySeconds[weekday],
            .sessions = count,
            .averageWords =
                count > 0 ? static_cast<double>(weekdayWords[weekday]) / static_cast<double>(count)
                          : 0});
    }
    // The first of equal highest totals wins; nothing above 0 names no best.
    const auto best = [](const auto& patterns, auto number) -> std::optional<std::int64_t> {
        const auto* top = &patterns.front();
        for (const auto& pattern : patterns) {
            if (pattern.netWords > top->netWords) {
                top = &pattern;
            }
        }
        if (top->netWords <= 0) {
            return std::nullopt;
        }
        return number(*top);
    };
    result.bestHour = best(result.byHour, [](const HourPattern& p) { return p.hour; });
    result.bestWeekday = best(result.byWeekday, [](const WeekdayPattern& p) { return p.weekday; });

    const auto n = static_cast<std::int64_t>(sessions.size());
    if (n > 0) {
        result.averageSessionSeconds = activeSeconds / static_cast<double>(n);
        result.averageSessionWords = static_cast<double>(netWords) / static_cast<double>(n);
    }
    if (n >= 5) {
        result.hasSufficientData = true;
    } else {
        std::unordered_set<std::string> days;
        for (const PatternSession& session : sessions) {
            days.insert(calendar_.dayKey(session.startedAt));
        }
        result.hasSufficientData = days.size() >= 3;
    }
    return result;
}

std::vector<HourWeekdayCell> StatisticsService::hourWeekdayMatrix(Date from, Date to) {
    std::array<std::int64_t, 7 * kHours> words{};
    std::array<double, 7 * kHours> seconds{};
    const auto sessions =
        to < from ? std::vector<PatternSession>()
                  : tryRead(
                        "matrix sessions",
                        [&] {
                            return patternSessions(*database_, *dateProvider_,
                                                   sql::patternSessionsStartedIn(),
                                                   {SQLValue::date(from), SQLValue::date(to)});
                        },
                        std::vector<PatternSession>());
    const HourPieces pieces(calendar_);
    const WallClock& clock = pieces.clock();
    for (const PatternSession& session : sessions) {
        // Everything of the session stays in the row of its start, past midnight too.
        const auto row =
            static_cast<std::size_t>(std::clamp(clock.weekday(session.startedAt), 1, 7) - 1) *
            kHours;
        const std::int64_t net = session.netWordChange.value_or(0);
        HourSeconds perHour{};
        const double total = cutActiveRanges(pieces, session, to, from, to, perHour);
        if (total > 0) {
            for (std::size_t hour = 0; hour < kHours; ++hour) {
                if (perHour[hour] > 0) {
                    seconds[row + hour] += perHour[hour];
                    words[row + hour] =
                        saturatingAdd(words[row + hour], share(perHour[hour], net, total));
                }
            }
        } else if (total == 0) {
            const int hour = clock.hour(session.startedAt);
            if (isHour(hour)) {
                auto& cell = words[row + static_cast<std::size_t>(hour)];
                cell = saturatingAdd(cell, net);
            }
        }
    }
    std::vector<HourWeekdayCell> result;
    result.reserve(7 * kHours);
    for (std::size_t weekday = 1; weekday <= 7; ++weekday) {
        for (std::size_t hour = 0; hour < kHours; ++hour) {
            const std::size_t index = (weekday - 1) * kHours + hour;
            result.push_back(HourWeekdayCell{.weekday = static_cast<std::int64_t>(weekday),
                                             .hour = static_cast<std::int64_t>(hour),
                                             .words = words[index],
                                             .activeSeconds = seconds[index]});
        }
    }
    return result;
}

}  // namespace lexmoor
