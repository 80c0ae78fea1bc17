// Goal performance, project velocity, deadline pace and effort by phase.
#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>

#include "analytics/AnalyticsService.h"
#include "analytics/GoalPerformance.h"
#include "analytics/GoalPeriodCalendar.h"
#include "analytics/ProjectSeries.h"
#include "model/Json.h"
#include "model/LexmoorError.h"
#include "model/Log.h"
#include "statistics/DeadlinePlanner.h"
#include "statistics/StatisticsQueries.h"
#include "store/RowMapping.h"
#include "store/SettingsRepository.h"

namespace lexmoor {
namespace {

namespace sql = statisticsqueries;

// A session counts as completed where the row mapping reads an end: a number, not text.
constexpr std::string_view kReadableEnd = "typeof(ended_at) IN ('integer', 'real')";

// ?1 project id.
const std::string& velocityQuery() {
    static const std::string text =
        "SELECT started_at, net_word_change FROM sessions WHERE project_id = ?1 AND " +
        std::string(kReadableEnd) + " " + std::string(SessionFilter::kNewestFirst) + ";";
    return text;
}

// ?1 the time of reading (for starts the mapping cannot read), ?2 the recent window's cutoff,
// ?3 now, ?4 project id. Net words read as the mapping reads them, absent counting 0.
const std::string& paceQuery() {
    static const std::string text = [] {
        const std::string started = sql::lenientDate("started_at", "?1");
        const std::string net = "COALESCE(" + sql::lenientInteger("net_word_change") + ", 0)";
        const std::string recent =
            "(CASE WHEN started >= ?2 AND started <= ?3 THEN net ELSE 0 END)";
        return "WITH c AS (SELECT " + started + " AS started, " + net +
               " AS net FROM sessions WHERE project_id = ?4 AND " + std::string(kReadableEnd) +
               ") SELECT COUNT(*) AS sessions, MIN(started) AS first_started, " +
               statisticsqueries::splitSum("net", "total") + ", " +
               statisticsqueries::splitSum(recent, "recent") + " FROM c;";
    }();
    return text;
}

// ?1 a JSON array of project ids.
const std::string& effortQuery() {
    static const std::string text =
        "SELECT project_id, started_at, session_type, active_seconds FROM sessions"
        " WHERE project_id IN (SELECT value FROM json_each(?1)) AND " +
        std::string(kReadableEnd) + " " + std::string(SessionFilter::kNewestFirst) + ";";
    return text;
}

const std::string& projectTitlesQuery() {
    static const std::string text =
        "SELECT id, title FROM projects WHERE id IN (SELECT value FROM json_each(?1));";
    return text;
}

bool inRange(Date date, const std::optional<DateInterval>& range) {
    return !range || (date >= range->start && date < range->end);
}

}  // namespace

GoalPerformanceHistory AnalyticsService::goalPerformance(GoalPeriod period) const {
    const auto goals = tryRead(
        "goals", [this] { return goalRepository_.enabled(); }, std::vector<Goal>());
    const auto goal = GoalPerformance::currentGoal(goals, period);
    if (!goal) {
        return GoalPerformance::summarize(period, GoalMetric::words, {});
    }
    // Project and deadline goals have no periods to walk.
    if (period == GoalPeriod::project || period == GoalPeriod::deadline) {
        return GoalPerformance::summarize(period, goal->metric, {});
    }
    const CalendarContext calendar = statistics_->calendar();
    const Date now = dateProvider_->now();
    const Date currentStart = GoalPeriodCalendar::startOfCurrentPeriod(calendar, period, now);
    const Date start = GoalPerformance::walkStart(
        calendar, *goal, statistics_->lifetimeStatistics().firstTrackedDay, currentStart);
    std::unordered_map<std::string, DailyStatistics> days;
    if (start < currentStart) {
        for (DailyStatistics& day : statistics_->dailyStatistics(start, now)) {
            std::string key = day.dayKey;
            days.emplace(std::move(key), std::move(day));
        }
    }
    return GoalPerformance::summarize(
        period, goal->metric,
        GoalPerformance::periodResults(calendar, *goal, start, currentStart, days));
}

ProjectVelocity AnalyticsService::projectVelocity(const std::string& projectID,
                                                  VelocityGranularity granularity,
                                                  const std::optional<DateInterval>& range) const {
    const auto rows = tryRead(
        "project velocity",
        [&] { return database_->query(velocityQuery(), {SQLValue::text(projectID)}); },
        std::vector<Row>());
    std::vector<ProjectSeries::VelocitySession> sessions;
    sessions.reserve(rows.size());
    for (const Row& row : rows) {
        const Date startedAt = rowmap::dateOrNow(row, "started_at", *dateProvider_);
        if (inRange(startedAt, range)) {
            sessions.push_back({startedAt, row.int_("net_word_change")});
        }
    }
    return ProjectSeries::velocity(statistics_->calendar(), projectID, granularity, sessions);
}

ProjectSeries::PaceFigures AnalyticsService::paceFigures(const std::string& projectID, Date cutoff,
                                                         Date now) const {
    // The same clock the row mapping falls back to.
    const Database::Parameters parameters{SQLValue::date(dateProvider_->now()),
                                          SQLValue::date(cutoff), SQLValue::date(now),
                                          SQLValue::text(projectID)};
    // An aggregate query gives exactly one row. Read as a list: g++ 12 mistakes a moved
    // std::optional<Row> for an uninitialised one.
    const auto rows = tryRead(
        "project pace", [&] { return database_->query(paceQuery(), parameters); },
        std::vector<Row>());
    if (rows.empty()) {
        return {};
    }
    const Row& row = rows.front();
    return ProjectSeries::PaceFigures{.sessionCount = row.int64("sessions").value_or(0),
                                      .totalNet = statisticsqueries::splitSumTotal(row, "total"),
                                      .recentNet = statisticsqueries::splitSumTotal(row, "recent"),
                                      .earliestStart = row.date("first_started")};
}

std::optional<DeadlinePlan> AnalyticsService::deadlinePlan(const Project& project,
                                                           std::optional<Date> now) const {
    const Date at = now.value_or(dateProvider_->now());
    const CalendarContext calendar = statistics_->calendar();
    const double pace = ProjectSeries::pace(
        paceFigures(project.id, ProjectSeries::recentCutoff(calendar, at), at), calendar, at);
    const UserSettings settings = tryRead(
        "settings", [this] { return SettingsRepository(database_, dateProvider_).load(); },
        UserSettings::defaultSettings());
    std::set<std::int64_t> weekdays;
    for (const WritingSchedule& entry : settings.writingSchedule) {
        if (entry.enabled) {
            weekdays.insert(entry.weekday);
        }
    }
    return DeadlinePlanner::plan(project, pace, weekdays, calendar, at);
}

std::vector<ProjectPhaseEffort> AnalyticsService::effortByPhase(
    const std::vector<std::string>& projectIDs, const std::optional<DateInterval>& range) const {
    if (projectIDs.empty()) {
        return {};
    }
    const Database::Parameters ids{SQLValue::text(json::encodeText(projectIDs))};
    std::unordered_map<std::string, std::string> titles;
    for (const Row& row : tryRead(
             "project titles", [&] { return database_->query(projectTitlesQuery(), ids); },
             std::vector<Row>())) {
        // Read as the project record reads them.
        titles.emplace(rowmap::idOrNew(row), rowmap::stringOr(row, "title", "Untitled"));
    }
    std::unordered_map<std::string, ProjectSeries::PhaseTotals> totals;
    for (const Row& row : tryRead(
             "project effort", [&] { return database_->query(effortQuery(), ids); },
             std::vector<Row>())) {
        const auto projectID = row.string("project_id");
        if (!projectID || !inRange(rowmap::dateOrNow(row, "started_at", *dateProvider_), range)) {
            continue;
        }
        totals[*projectID].add(rowmap::enumOr(row, "session_type", SessionType::unknown),
                               row.double_("active_seconds").value_or(0));
    }
    std::vector<ProjectPhaseEffort> result;
    for (const std::string& projectID : projectIDs) {
        const auto found = totals.find(projectID);
        if (found == totals.end()) {
            continue;
        }
        const auto title = titles.find(projectID);
        if (auto effort = ProjectSeries::phaseEffort(
                projectID, title != titles.end() ? title->second : "Project", found->second)) {
            result.push_back(std::move(*effort));
        }
    }
    return result;
}

}  // namespace lexmoor
