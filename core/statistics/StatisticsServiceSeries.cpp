// The session and day chart series of the statistics service.

#include <algorithm>
#include <tuple>
#include <unordered_map>

#include "model/EnumTable.h"
#include "model/Json.h"
#include "model/Numeric.h"
#include "statistics/ChartQueries.h"
#include "statistics/IntervalKeys.h"
#include "statistics/StatisticsMath.h"
#include "statistics/StatisticsService.h"
#include "statistics/StatisticsServiceRead.h"
#include "store/RepositorySupport.h"

namespace lexmoor {
namespace {

namespace sql = chartqueries;

// Characters typed (only rises of the count) at five to a word, per active minute.
std::optional<double> paceOf(double activeSeconds, std::int64_t samples, double typed) {
    if (!(activeSeconds > 0) || samples < 2 || !(typed >= 1)) {
        return std::nullopt;
    }
    return (typed / 5.0) / (activeSeconds / 60.0);
}

std::optional<double> computePace(double activeSeconds, const std::vector<std::int64_t>& counts) {
    std::int64_t typed = 0;
    for (std::size_t i = 1; i < counts.size(); ++i) {
        const std::int64_t rise = saturatingSubtract(counts[i], counts[i - 1]);
        if (rise > 0) {
            typed = saturatingAdd(typed, rise);
        }
    }
    return paceOf(activeSeconds, static_cast<std::int64_t>(counts.size()),
                  static_cast<double>(typed));
}

// The type's place among the cases.
std::size_t caseIndex(SessionType type) {
    const auto& entries = EnumTable<SessionType>::entries;
    for (std::size_t index = 0; index < entries.size(); ++index) {
        if (entries[index].value == type) {
            return index;
        }
    }
    return entries.size();
}

}  // namespace

// MARK: - Session series

std::map<std::string, double, std::less<>> StatisticsService::typingPaces(
    const std::vector<Session>& sessions) {
    std::vector<std::string> ids;
    std::unordered_map<std::string, double> activeSeconds;
    for (const Session& session : sessions) {
        // Without a document or active time there is no pace, so no samples are read.
        if (session.documentID && session.activeSeconds > 0) {
            ids.push_back(session.id);
            activeSeconds.emplace(session.id, session.activeSeconds);
        }
    }
    if (ids.empty()) {
        return {};
    }
    // The samples stream in session order and each session's rises are summed as they pass:
    // building a row per sample cost most of a second on a long history.
    return tryRead(
        "pace samples",
        [&] {
            std::map<std::string, double, std::less<>> found;
            std::string current;
            std::int64_t samples = 0;
            std::int64_t typed = 0;
            std::int64_t last = 0;
            const auto finish = [&] {
                const auto seconds = activeSeconds.find(current);
                if (seconds == activeSeconds.end()) {
                    return;
                }
                if (const auto pace = paceOf(seconds->second, samples, static_cast<double>(typed))) {
                    found.emplace(current, *pace);
                }
            };
            database_->forEachRow(
                sql::sessionCharacterCounts(),
                {SQLValue::text(json::encodeText(ids)), SQLValue::date(dateProvider_->now())},
                [&](const RowView& row) {
                    const auto count = row.intValue(1);
                    if (!count) {
                        return;
                    }
                    const std::string_view id = row.text(0).value_or(std::string_view());
                    if (samples == 0 || id != current) {
                        if (samples > 0) {
                            finish();
                        }
                        current.assign(id);
                        samples = 0;
                        typed = 0;
                    } else if (const std::int64_t rise = saturatingSubtract(*count, last);
                               rise > 0) {
                        typed = saturatingAdd(typed, rise);
                    }
                    last = *count;
                    ++samples;
                });
            if (samples > 0) {
                finish();
            }
            return found;
        },
        std::map<std::string, double, std::less<>>());
}

std::vector<SessionPoint> StatisticsService::sessionPoints(const SessionFilter& filter) {
    if (filter.startDate && filter.endDate && *filter.endDate < *filter.startDate) {
        return {};
    }
    const std::vector<Session> sessions = tryRead(
        "session points", [&] { return sessionRepository_.sessions(filter); },
        std::vector<Session>());
    const auto paces = typingPaces(sessions);
    std::vector<SessionPoint> result;
    result.reserve(sessions.size());
    for (const Session& session : sessions) {
        SessionPoint point{.id = session.id,
                           .date = session.startedAt,
                           .activeMinutes = session.activeSeconds / 60,
                           .netWords = session.netWordChange.value_or(0),
                           .sessionType = session.sessionType,
                           .applicationID = session.applicationID,
                           .projectID = session.projectID};
        if (const auto pace = paces.find(session.id); pace != paces.end()) {
            point.pace = pace->second;
        }
        result.push_back(std::move(point));
    }
    return result;
}

std::optional<double> StatisticsService::typingPace(const Session& session) {
    if (!session.documentID || !(session.activeSeconds > 0)) {
        return std::nullopt;
    }
    const Date windowEnd = session.endedAt.value_or(dateProvider_->now());
    if (windowEnd < session.startedAt) {
        return std::nullopt;
    }
    const auto rows = tryRead(
        "session pace samples",
        [&] {
            return database_->query(sql::windowCharacterCounts(),
                                    {SQLValue::text(*session.documentID),
                                     SQLValue::date(session.startedAt), SQLValue::date(windowEnd)});
        },
        std::vector<Row>());
    std::vector<std::int64_t> counts;
    counts.reserve(rows.size());
    for (const Row& row : rows) {
        if (const auto count = row.int_("character_count")) {
            counts.push_back(*count);
        }
    }
    return computePace(session.activeSeconds, counts);
}

std::vector<PacePoint> StatisticsService::paceHistory(Date from, Date to) {
    if (to < from) {
        return {};
    }
    const std::vector<Session> sessions = sessionsStartedIn("pace sessions", from, to);
    const auto paces = typingPaces(sessions);
    std::vector<PacePoint> result;
    for (const Session& session : sessions) {
        if (const auto pace = paces.find(session.id); pace != paces.end() && pace->second > 0) {
            result.push_back(PacePoint{.date = session.startedAt, .pace = pace->second});
        }
    }
    std::stable_sort(result.begin(), result.end(),
                     [](const PacePoint& a, const PacePoint& b) { return a.date < b.date; });
    return result;
}

// MARK: - Day series

std::vector<SessionTypeDay> StatisticsService::sessionTypeBreakdown(Date from, Date to) {
    if (to < from) {
        return {};
    }
    const std::vector<Session> sessions = sessionsStartedIn("type sessions", from, to);
    IntervalKeys days(calendar_, CalendarUnit::day);
    std::vector<SessionTypeDay> result;
    std::unordered_map<std::string, std::size_t> entries;
    // Oldest first, so the calendar is asked once per day.
    for (auto session = sessions.rbegin(); session != sessions.rend(); ++session) {
        const Date day = days.start(session->startedAt);
        const std::string& dayKey = days.key(session->startedAt);
        const auto [found, inserted] = entries.try_emplace(
            dayKey + "-" + std::string(rawValue(session->sessionType)), result.size());
        if (inserted) {
            result.push_back(
                SessionTypeDay{.dayKey = dayKey, .date = day, .type = session->sessionType});
        }
        SessionTypeDay& entry = result[found->second];
        entry.words = saturatingAdd(entry.words, session->netWordChange.value_or(0));
        entry.activeSeconds += session->activeSeconds;
    }
    std::stable_sort(
        result.begin(), result.end(), [](const SessionTypeDay& a, const SessionTypeDay& b) {
            return std::tuple(a.date, caseIndex(a.type)) < std::tuple(b.date, caseIndex(b.type));
        });
    return result;
}

std::vector<ProjectDayWords> StatisticsService::dailyWordsByProject(Date from, Date to) {
    if (to < from) {
        return {};
    }
    const std::vector<Session> sessions = sessionsStartedIn("project day sessions", from, to);
    IntervalKeys days(calendar_, CalendarUnit::day);
    std::vector<ProjectDayWords> result;
    std::unordered_map<std::string, std::size_t> entries;
    for (auto session = sessions.rbegin(); session != sessions.rend(); ++session) {
        const Date day = days.start(session->startedAt);
        const std::string& dayKey = days.key(session->startedAt);
        const auto [found, inserted] =
            entries.try_emplace(dayKey + "-" + session->projectID.value_or("none"), result.size());
        if (inserted) {
            result.push_back(
                ProjectDayWords{.dayKey = dayKey, .date = day, .projectID = session->projectID});
        }
        ProjectDayWords& entry = result[found->second];
        entry.words = saturatingAdd(entry.words, session->netWordChange.value_or(0));
    }
    // Within a day by project id, sessions without a project last.
    std::stable_sort(result.begin(), result.end(),
                     [](const ProjectDayWords& a, const ProjectDayWords& b) {
                         return std::tuple(a.date, !a.projectID, a.projectID.value_or("")) <
                                std::tuple(b.date, !b.projectID, b.projectID.value_or(""));
                     });
    return result;
}

std::vector<AddedRemovedPoint> StatisticsService::addedRemovedSeries(Date from, Date to) {
    if (to < from) {
        return {};
    }
    const std::vector<Session> sessions = sessionsStartedIn("added removed sessions", from, to);
    IntervalKeys days(calendar_, CalendarUnit::day);
    std::vector<AddedRemovedPoint> result;
    std::unordered_map<std::string, std::size_t> entries;
    for (auto session = sessions.rbegin(); session != sessions.rend(); ++session) {
        const Date day = days.start(session->startedAt);
        const std::string& dayKey = days.key(session->startedAt);
        const auto [found, inserted] = entries.try_emplace(dayKey, result.size());
        if (inserted) {
            result.push_back(AddedRemovedPoint{.dayKey = dayKey, .date = day});
        }
        AddedRemovedPoint& entry = result[found->second];
        if (session->wordsAdded || session->wordsRemoved) {
            entry.added = saturatingAdd(entry.added, session->wordsAdded.value_or(0));
            entry.removed = saturatingAdd(entry.removed, session->wordsRemoved.value_or(0));
        } else if (session->netWordChange) {
            const std::int64_t net = *session->netWordChange;
            if (net >= 0) {
                entry.added = saturatingAdd(entry.added, net);
            } else {
                entry.removed = saturatingSubtract(entry.removed, net);
            }
        }
    }
    std::stable_sort(
        result.begin(), result.end(),
        [](const AddedRemovedPoint& a, const AddedRemovedPoint& b) { return a.date < b.date; });
    return result;
}

std::vector<WeekdayMomentum> StatisticsService::weekdayMomentum(Date reference) {
    const Date thisStart = calendar_.startOfWeek(reference);
    const Date lastStart =
        calendar_.dateByAdding(CalendarUnit::day, -7, thisStart).value_or(thisStart);
    std::vector<std::string> thisKeys;
    std::vector<std::string> lastKeys;
    for (std::int64_t i = 0; i < 7; ++i) {
        thisKeys.push_back(calendar_.dayKey(
            calendar_.dateByAdding(CalendarUnit::day, i, thisStart).value_or(thisStart)));
        lastKeys.push_back(calendar_.dayKey(
            calendar_.dateByAdding(CalendarUnit::day, i, lastStart).value_or(lastStart)));
    }
    std::vector<std::string> keys = thisKeys;
    keys.insert(keys.end(), lastKeys.begin(), lastKeys.end());
    const auto rows = tryRead(
        "momentum days",
        [&] {
            return database_->query(sql::netWordsOfDays(),
                                    {SQLValue::text(json::encodeText(keys))});
        },
        std::vector<Row>());
    std::unordered_map<std::string, std::int64_t> netWords;
    for (const Row& row : rows) {
        netWords.emplace(row.string("day_key").value_or(""), row.int_("net_words").value_or(0));
    }
    const auto wordsOf = [&](const std::string& key) {
        const auto found = netWords.find(key);
        return found != netWords.end() ? found->second : 0;
    };
    std::vector<WeekdayMomentum> result;
    for (std::size_t i = 0; i < 7; ++i) {
        result.push_back(WeekdayMomentum{.weekday = static_cast<std::int64_t>(i),
                                         .thisWeek = wordsOf(thisKeys[i]),
                                         .lastWeek = wordsOf(lastKeys[i])});
    }
    return result;
}

std::vector<std::optional<double>> StatisticsService::movingAverage(
    const std::vector<double>& values, std::int64_t window) {
    return StatisticsMath::movingAverage(values, window);
}

}  // namespace lexmoor
