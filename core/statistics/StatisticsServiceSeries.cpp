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

// A stored time as SQLite compares it: only a number is one.
std::optional<Date> storedDate(const RowView& row, std::size_t column) {
    if (const auto real = row.real(column)) {
        return Date(*real);
    }
    if (const auto integer = row.integer(column)) {
        return Date(static_cast<double>(*integer));
    }
    return std::nullopt;
}

// The stored document, start and end of an ended session (from `column` on); absent for an
// open session or one whose stored values a kept figure could not stand on.
std::optional<SampleWindow> endedWindow(const RowView& row, std::size_t column) {
    auto document = row.text(column);
    const auto start = storedDate(row, column + 1);
    const auto end = storedDate(row, column + 2);
    if (!document || !start || !end) {
        return std::nullopt;
    }
    return SampleWindow{.documentID = std::string(*document), .start = *start, .end = *end};
}

// The newest sample's row id and its id (from `column` on); absent when unreadable.
std::optional<KeptSessionRises::Watermark> watermarkOf(const RowView& row, std::size_t column) {
    if (row.isNull(column)) {
        return KeptSessionRises::Watermark{.lastRowID = 0, .lastID = std::nullopt};
    }
    const auto lastRowID = row.int64Value(column);
    if (!lastRowID) {
        return std::nullopt;
    }
    return KeptSessionRises::Watermark{.lastRowID = *lastRowID,
                                       .lastID = row.stringValue(column + 1)};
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
    using Paces = std::map<std::string, double, std::less<>>;
    // Without a document or active time there is no pace, so no samples are read.
    std::vector<const Session*> wanted;
    for (const Session& session : sessions) {
        if (session.documentID && session.activeSeconds > 0) {
            wanted.push_back(&session);
        }
    }
    if (wanted.empty()) {
        return {};
    }
    // Rises are kept only outside a transaction (whose writes may yet be undone) of a store
    // that can tell its changes; the watermark is brought up to date before any is used.
    const bool keeping = changeStamp().has_value();
    if (!keeping) {
        keptRises_.clear();
    } else if (keptRises_.watermark()) {
        advanceKeptRises();
    }
    const bool warm = keptRises_.watermark().has_value();

    Paces found;
    std::vector<std::string> ids;
    std::unordered_map<std::string, double> activeSeconds;
    for (const Session* session : wanted) {
        if (warm && session->endedAt) {
            const SampleWindow window{.documentID = *session->documentID,
                                      .start = session->startedAt,
                                      .end = *session->endedAt};
            if (const auto rises = keptRises_.find(session->id, window)) {
                if (const auto pace = paceOf(session->activeSeconds, rises->samples,
                                             static_cast<double>(rises->typed))) {
                    found.emplace(session->id, *pace);
                }
                continue;
            }
        }
        ids.push_back(session->id);
        activeSeconds.emplace(session->id, session->activeSeconds);
    }
    if (ids.empty()) {
        return found;
    }

    struct Kept {
        std::string sessionID;
        SampleWindow window;
        SessionRises rises;
    };
    struct Read {
        Paces paces;
        std::vector<Kept> kept;
        std::optional<KeptSessionRises::Watermark> watermark;
    };
    // A store without kept rises reads its watermark in the same statement as the samples.
    const bool withWatermark = keeping && !warm;
    // The samples stream in session order and each session's rises are summed as they pass:
    // building a row per sample cost most of a second on a long history.
    Read result;
    const bool complete = tryRead(
        "pace samples",
        [&] {
            bool started = false;
            std::string current;
            std::optional<SampleWindow> window;
            SessionRises rises;
            std::int64_t last = 0;
            const auto finish = [&] {
                const auto seconds = activeSeconds.find(current);
                if (seconds == activeSeconds.end()) {
                    return;
                }
                if (const auto pace =
                        paceOf(seconds->second, rises.samples, static_cast<double>(rises.typed))) {
                    result.paces.emplace(current, *pace);
                }
                if (keeping && window) {
                    result.kept.push_back(
                        Kept{.sessionID = current, .window = *window, .rises = rises});
                }
            };
            database_->forEachRow(
                withWatermark ? sql::sessionCharacterCountsWithWatermark()
                              : sql::sessionCharacterCounts(),
                {SQLValue::text(json::encodeText(ids)), SQLValue::date(dateProvider_->now())},
                [&](const RowView& row) {
                    const std::string_view id = row.text(0).value_or(std::string_view());
                    if (!started || id != current) {
                        if (started) {
                            finish();
                        } else if (withWatermark) {
                            result.watermark = watermarkOf(row, 5);
                        }
                        started = true;
                        current.assign(id);
                        window = endedWindow(row, 2);
                        rises = SessionRises();
                    }
                    const auto count = row.intValue(1);
                    if (!count) {
                        return;
                    }
                    if (rises.samples > 0) {
                        if (const std::int64_t rise = saturatingSubtract(*count, last); rise > 0) {
                            rises.typed = saturatingAdd(rises.typed, rise);
                        }
                    }
                    last = *count;
                    ++rises.samples;
                });
            if (started) {
                finish();
            }
            return true;
        },
        false);
    // A read that failed part way gives no paces and keeps nothing.
    if (!complete) {
        return found;
    }
    if (withWatermark && result.watermark) {
        keptRises_.restart(*result.watermark);
    }
    if (keptRises_.watermark()) {
        for (const Kept& kept : result.kept) {
            keptRises_.keep(kept.sessionID, kept.window, kept.rises);
        }
    }
    found.insert(result.paces.begin(), result.paces.end());
    return found;
}

void StatisticsService::advanceKeptRises() {
    const std::int64_t rowID = keptRises_.watermark()->lastRowID;
    struct Changes {
        std::optional<std::string> idAtWatermark;
        std::vector<KeptSessionRises::Appended> appended;
    };
    Changes changes;
    const bool complete = tryRead(
        "appended samples",
        [&] {
            bool first = true;
            bool readable = true;
            database_->forEachRow(
                sql::samplesAfterRow(), {SQLValue::integer(rowID)}, [&](const RowView& row) {
                    if (first) {
                        first = false;
                        changes.idAtWatermark = row.stringValue(0);
                    }
                    if (row.isNull(1)) {
                        return;
                    }
                    const auto appendedRow = row.int64Value(1);
                    readable = readable && appendedRow.has_value();
                    changes.appended.push_back(
                        KeptSessionRises::Appended{.rowID = appendedRow.value_or(0),
                                                   .id = row.stringValue(2),
                                                   .documentID = row.stringValue(3),
                                                   .timestamp = storedDate(row, 4)});
                });
            return !first && readable;
        },
        false);
    if (!complete) {
        keptRises_.clear();
        return;
    }
    keptRises_.advance(changes.idAtWatermark, changes.appended);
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
    return pacePointsOf(sessionsStartedIn("pace sessions", from, to));
}

std::vector<PacePoint> StatisticsService::pacePointsOf(const std::vector<Session>& sessions) {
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
    return addedRemovedOf(sessionsStartedIn("added removed sessions", from, to));
}

StatisticsService::PaceSeries StatisticsService::paceSeries(Date from, Date to) {
    if (to < from) {
        return {};
    }
    const std::vector<Session> sessions = sessionsStartedIn("pace sessions", from, to);
    return PaceSeries{.pace = pacePointsOf(sessions), .addedRemoved = addedRemovedOf(sessions)};
}

std::vector<AddedRemovedPoint> StatisticsService::addedRemovedOf(
    const std::vector<Session>& sessions) const {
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
