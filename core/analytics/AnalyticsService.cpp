#include "analytics/AnalyticsService.h"

#include <string>
#include <utility>

#include "analytics/OutputSeries.h"
#include "analytics/SessionDistributions.h"
#include "analytics/SessionProductivity.h"
#include "model/LexmoorError.h"
#include "model/Log.h"
#include "statistics/StatisticsQueries.h"
#include "store/RowMapping.h"

namespace lexmoor {
namespace {

constexpr std::string_view kCompletedColumns =
    "SELECT started_at, ended_at, active_seconds, net_word_change, session_type FROM sessions ";

// A start that the row mapping cannot read becomes the time of reading (?1), exactly as the
// session record gets it; an end it cannot read leaves the session open, so SQLite's own
// coercion of numeric text never lengthens a session here.
//
// Both columns are declared REAL, so SQLite hands every number in them out as a real and only
// text or bytes are unreadable; those sort after every number, so two index probes (`>= ''`)
// tell whether any row holds one. Without such a row the plain difference of the two columns
// is each session's length, and one pass with no per-row type tests finds the longest; with
// one, the lenient pass reads every row as the record does. The plain pass keeps lengths of 0
// and below, which the caller drops.
const std::string& longestSessionQuery() {
    static const std::string sql =
        "SELECT CASE WHEN EXISTS (SELECT 1 FROM sessions WHERE started_at >= '')"
        " OR EXISTS (SELECT 1 FROM sessions WHERE ended_at >= '')"
        " THEN (SELECT MAX(length) FROM (SELECT CAST(ended_at AS REAL) - " +
        statisticsqueries::lenientDate("started_at", "?1") +
        " AS length FROM sessions WHERE typeof(ended_at) IN ('integer', 'real'))"
        " WHERE length > 0)"
        " ELSE (SELECT MAX(ended_at - started_at) FROM sessions) END AS longest;";
    return sql;
}

}  // namespace

AnalyticsService::AnalyticsService(std::shared_ptr<Database> database,
                                   std::shared_ptr<StatisticsService> statistics,
                                   std::shared_ptr<const DateProviding> dateProvider)
    : database_(std::move(database)),
      statistics_(std::move(statistics)),
      dateProvider_(std::move(dateProvider)),
      sessionRepository_(database_, dateProvider_),
      aggregateRepository_(database_, dateProvider_),
      projectRepository_(database_, dateProvider_),
      goalRepository_(database_, dateProvider_),
      storeFailures_(Log::statistics(), dateProvider_) {}

std::vector<CompletedSession> AnalyticsService::completedSessions(
    const SessionFilter& filter) const {
    const SessionFilter::Statement where = filter.whereClause();
    std::string sql(kCompletedColumns);
    sql += where.sql.empty() ? "WHERE " : where.sql + " AND ";
    sql += "ended_at IS NOT NULL ";
    sql += SessionFilter::kNewestFirst;
    sql += ";";
    const std::vector<Row> rows = tryRead(
        "completed sessions", [&] { return database_->query(sql, where.parameters); },
        std::vector<Row>());
    std::vector<CompletedSession> sessions;
    sessions.reserve(rows.size());
    for (const Row& row : rows) {
        // Read column by column as the session repository's mapping reads them.
        const auto endedAt = row.date("ended_at");
        if (!endedAt) {
            continue;
        }
        sessions.push_back(CompletedSession{
            .startedAt = rowmap::dateOrNow(row, "started_at", *dateProvider_),
            .endedAt = *endedAt,
            .activeSeconds = row.double_("active_seconds").value_or(0),
            .netWordChange = row.int_("net_word_change"),
            .sessionType = rowmap::enumOr(row, "session_type", SessionType::unknown),
        });
    }
    return sessions;
}

SessionDurationDistribution AnalyticsService::sessionDurationDistribution(
    const SessionFilter& filter) const {
    return SessionDistributions::sessionDurationDistribution(completedSessions(filter));
}

DailyOutputDistribution AnalyticsService::dailyOutputDistribution(const DateInterval& range,
                                                                  DailyOutputMetric metric) const {
    const CalendarContext calendar = statistics_->calendar();
    const Date lastDay =
        calendar.dateByAdding(CalendarUnit::day, -1, range.end).value_or(range.end);
    return SessionDistributions::dailyOutputDistribution(
        statistics_->dailyStatistics(range.start, lastDay), metric);
}

WritingCadence AnalyticsService::writingCadence(const SessionFilter& filter) const {
    return SessionDistributions::writingCadence(completedSessions(filter));
}

SessionLengthProductivity AnalyticsService::productivityBySessionLength(
    const SessionFilter& filter, std::int64_t minimumSamples) const {
    return SessionProductivity::bySessionLength(completedSessions(filter), minimumSamples);
}

std::vector<WorkTypeProductivity> AnalyticsService::productivityByWorkType(
    const SessionFilter& filter, std::int64_t minimumSamples) const {
    return SessionProductivity::byWorkType(completedSessions(filter), minimumSamples);
}

AnalyticsService::SessionAnalyses AnalyticsService::sessionAnalyses(
    const SessionFilter& filter, std::int64_t minimumSamples) const {
    const std::vector<CompletedSession> sessions = completedSessions(filter);
    return SessionAnalyses{
        .durations = SessionDistributions::sessionDurationDistribution(sessions),
        .byLength = SessionProductivity::bySessionLength(sessions, minimumSamples),
        .byWorkType = SessionProductivity::byWorkType(sessions, minimumSamples),
    };
}

OutputVariability AnalyticsService::outputVariability(std::int64_t window,
                                                      const DateInterval& range) const {
    if (window < 2) {
        return OutputSeries::variability({}, window);
    }
    const CalendarContext calendar = statistics_->calendar();
    const Date lastDay =
        calendar.dateByAdding(CalendarUnit::day, -1, range.end).value_or(range.end);
    return OutputSeries::variability(statistics_->dailyStatistics(range.start, lastDay), window);
}

std::vector<CumulativeOutputPoint> AnalyticsService::cumulativeLifetimeOutput(
    CumulativeOutputMetric metric) const {
    const std::vector<DailyAggregate> aggregates = tryRead(
        "daily aggregates", [this] { return aggregateRepository_.all(); },
        std::vector<DailyAggregate>());
    return OutputSeries::cumulative(aggregates, metric);
}

double AnalyticsService::longestCompletedSessionMinutes() const {
    // The same clock the row mapping falls back to.
    const Database::Parameters now{SQLValue::date(dateProvider_->now())};
    const double seconds = tryRead(
        "longest session",
        [&] {
            const std::optional<SQLValue> longest = database_->scalar(longestSessionQuery(), now);
            return longest ? longest->doubleValue().value_or(0) : 0.0;
        },
        0.0);
    // Dividing after the maximum gives the maximum of the divided lengths: x / 60 never
    // reorders two doubles.
    return seconds > 0 ? seconds / 60 : 0;
}

}  // namespace lexmoor
