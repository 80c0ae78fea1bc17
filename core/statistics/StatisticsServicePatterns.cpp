// The hour and weekday figures of the statistics service: each reads one narrow session
// query and cuts the stored active ranges at the calendar's hours in memory.

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_set>

#include "model/Numeric.h"
#include "statistics/ChartQueries.h"
#include "statistics/HourPieces.h"
#include "statistics/IntervalKeys.h"
#include "statistics/StatisticsService.h"
#include "statistics/StatisticsServiceRead.h"
#include "store/RepositorySupport.h"

namespace lexmoor {
namespace {

namespace sql = chartqueries;

constexpr int kHours = 24;
using HourSeconds = std::array<double, kHours>;

bool isHour(int hour) {
    return hour >= 0 && hour < kHours;
}

// The session's active ranges, or one made from its active seconds from its start, ending no
// later than its end (or `openEnd` while it is open); none without active time.
std::vector<TimeRange> activeRangesOf(const Session& session, Date openEnd) {
    if (!session.activeRanges.empty()) {
        return session.activeRanges;
    }
    if (!(session.activeSeconds > 0)) {
        return {};
    }
    const Date end =
        std::min(session.startedAt + session.activeSeconds, session.endedAt.value_or(openEnd));
    return {TimeRange(session.startedAt, end)};
}

// Seconds per hour of the ranges clipped to [from, to), each piece also added to `alsoInto`
// when given; returns their total.
double cutRanges(const HourPieces& pieces, const std::vector<TimeRange>& ranges, Date from, Date to,
                 HourSeconds& perHour, HourSeconds* alsoInto = nullptr) {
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
                                       &SessionRepository::map);
        },
        std::vector<Session>());
}

std::vector<HourPattern> StatisticsService::hourlyStatistics(Date date) {
    const Date dayStart = calendar_.startOfDay(date);
    const Date dayEnd = calendar_.endOfDay(dayStart);
    HourSeconds seconds{};
    std::array<std::int64_t, kHours> words{};
    std::array<std::int64_t, kHours> starts{};
    const HourPieces pieces(calendar_);
    for (const Session& session : sessionsStartedIn("hourly sessions", dayStart, dayEnd)) {
        const int startHour = calendar_.hour(session.startedAt);
        const bool startsInDay = session.startedAt >= dayStart && session.startedAt < dayEnd;
        if (startsInDay && isHour(startHour)) {
            ++starts[static_cast<std::size_t>(startHour)];
        }
        HourSeconds perHour{};
        const double total =
            cutRanges(pieces, activeRangesOf(session, dayEnd), dayStart, dayEnd, perHour, &seconds);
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
            return repository::mapRows(database_->query(sql::completedSessions()),
                                       &SessionRepository::map);
        },
        std::vector<Session>());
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
    for (const Session& session : sessions) {
        const int hour = calendar_.hour(session.startedAt);
        const int weekday = std::clamp(calendar_.weekday(session.startedAt), 0, 7);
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
        for (const Session& session : sessions) {
            days.insert(calendar_.dayKey(session.startedAt));
        }
        result.hasSufficientData = days.size() >= 3;
    }
    return result;
}

std::vector<HourWeekdayCell> StatisticsService::hourWeekdayMatrix(Date from, Date to) {
    std::array<std::int64_t, 7 * kHours> words{};
    std::array<double, 7 * kHours> seconds{};
    const std::vector<Session> sessions =
        to < from ? std::vector<Session>() : sessionsStartedIn("matrix sessions", from, to);
    const HourPieces pieces(calendar_);
    for (const Session& session : sessions) {
        // Everything of the session stays in the row of its start, past midnight too.
        const auto row =
            static_cast<std::size_t>(std::clamp(calendar_.weekday(session.startedAt), 1, 7) - 1) *
            kHours;
        const std::int64_t net = session.netWordChange.value_or(0);
        HourSeconds perHour{};
        const double total = cutRanges(pieces, activeRangesOf(session, to), from, to, perHour);
        if (total > 0) {
            for (std::size_t hour = 0; hour < kHours; ++hour) {
                if (perHour[hour] > 0) {
                    seconds[row + hour] += perHour[hour];
                    words[row + hour] =
                        saturatingAdd(words[row + hour], share(perHour[hour], net, total));
                }
            }
        } else if (total == 0) {
            const int hour = calendar_.hour(session.startedAt);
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
