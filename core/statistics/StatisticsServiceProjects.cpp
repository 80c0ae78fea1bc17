// The project figures and the career and project chart series of the statistics service.

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "model/CanonicalText.h"
#include "model/Json.h"
#include "model/LexmoorError.h"
#include "model/Numeric.h"
#include "statistics/ChartQueries.h"
#include "statistics/IntervalKeys.h"
#include "statistics/StatisticsService.h"
#include "statistics/StatisticsServiceRead.h"
#include "store/RepositorySupport.h"
#include "store/RowMapping.h"

namespace lexmoor {
namespace {

namespace sql = chartqueries;

constexpr const char* kSevenDayLabel = "7-day pace";
constexpr const char* kThirtyDayLabel = "30-day pace";
constexpr const char* kAverageLabel = "Project average";

// Net words of the sessions that started in [since, until], both included, over the whole
// window: the days without writing count.
double pace(const std::vector<const Session*>& sessions, Date since, Date until,
            std::int64_t divisor) {
    std::int64_t total = 0;
    for (const Session* session : sessions) {
        if (session->startedAt >= since && session->startedAt <= until) {
            total = saturatingAdd(total, session->netWordChange.value_or(0));
        }
    }
    return static_cast<double>(std::max<std::int64_t>(total, 0)) /
           static_cast<double>(divisor > 0 ? divisor : 1);
}

}  // namespace

// MARK: - Project statistics

ProjectStatistics StatisticsService::projectStatistics(const std::string& projectID) {
    const std::optional<Project> project = projectRepository_.find(projectID);
    if (!project) {
        throw LexmoorError::notFound("Project " + projectID);
    }
    const std::vector<Session> sessions = tryRead(
        "project sessions", [&] { return sessionRepository_.sessionsForProject(projectID); },
        std::vector<Session>());
    return projectStatistics(*project, sessions);
}

ProjectStatistics StatisticsService::projectStatistics(const Project& project,
                                                       const std::vector<Session>& sessions) const {
    ProjectStatistics result{.project = project};
    std::vector<const Session*> completed;
    for (const Session& session : sessions) {
        if (session.endedAt) {
            completed.push_back(&session);
        }
    }

    std::vector<Date> starts;
    starts.reserve(completed.size());
    for (const Session* session : completed) {
        result.netWords = saturatingAdd(result.netWords, session->netWordChange.value_or(0));
        result.wordsAdded = saturatingAdd(result.wordsAdded, session->wordsAdded.value_or(0));
        result.wordsRemoved = saturatingAdd(result.wordsRemoved, session->wordsRemoved.value_or(0));
        result.totalActiveSeconds += session->activeSeconds;
        if (!result.lastActivity || *session->endedAt > *result.lastActivity) {
            result.lastActivity = session->endedAt;
        }
        starts.push_back(session->startedAt);
    }
    result.sessionCount = static_cast<std::int64_t>(completed.size());

    // In time order the days come one after another, so each is asked of the calendar once.
    std::sort(starts.begin(), starts.end());
    IntervalKeys days(calendar_, CalendarUnit::day);
    std::unordered_set<std::string> dayKeys;
    for (const Date start : starts) {
        dayKeys.insert(days.key(start));
    }
    result.writingDays = static_cast<std::int64_t>(dayKeys.size());

    const Date now = dateProvider_->now();
    const Date first = starts.empty() ? project.createdAt : starts.front();
    const std::int64_t spanDays = std::max<std::int64_t>(
        saturatingAdd(calendar_.daysBetween(first, now), std::int64_t{1}), 1);
    const auto daysBefore = [&](std::int64_t days) {
        return calendar_.dateByAdding(CalendarUnit::day, -days, now).value_or(now);
    };
    const double sevenDay = pace(completed, daysBefore(7), now, 7);
    const double thirtyDay = pace(completed, daysBefore(30), now, 30);
    const double average =
        static_cast<double>(std::max<std::int64_t>(
            saturatingSubtract(project.currentWordCount, project.startingWordCount), 0)) /
        static_cast<double>(spanDays);

    if (project.targetWordCount) {
        const std::int64_t remaining =
            saturatingSubtract(*project.targetWordCount, project.currentWordCount);
        for (const auto& [label, rate] :
             {std::pair{kSevenDayLabel, sevenDay}, std::pair{kThirtyDayLabel, thirtyDay},
              std::pair{kAverageLabel, average}}) {
            CompletionProjection projection{.label = label, .wordsPerDay = rate};
            if (rate > 0 && remaining > 0) {
                const std::int64_t daysNeeded =
                    clampedInteger<std::int64_t>(std::ceil(static_cast<double>(remaining) / rate),
                                                 std::numeric_limits<std::int64_t>::max());
                // A date the calendar cannot form is left out rather than shown as today.
                projection.projectedDate =
                    calendar_.dateByAdding(CalendarUnit::day, daysNeeded, now);
                projection.daysRemaining = daysNeeded;
                projection.isSufficient = true;
            }
            result.projections.push_back(std::move(projection));
        }
    }

    result.averageWordsPerDay = result.writingDays > 0 ? static_cast<double>(result.netWords) /
                                                             static_cast<double>(result.writingDays)
                                                       : 0;
    result.averageWordsPerSession =
        result.sessionCount > 0
            ? static_cast<double>(result.netWords) / static_cast<double>(result.sessionCount)
            : 0;
    return result;
}

// MARK: - Career series

std::vector<MonthlyYearCell> StatisticsService::monthlyYearMatrix() {
    const auto rows = tryRead(
        "monthly matrix", [this] { return database_->query(sql::aggregateNetWords()); },
        std::vector<Row>());
    std::map<std::pair<std::int64_t, std::int64_t>, std::int64_t> months;
    std::optional<DateInterval> month;
    std::pair<std::int64_t, std::int64_t> current{0, 0};
    for (const Row& row : rows) {
        const Date date = rowmap::dateOrNow(row, "date", *dateProvider_);
        if (!month || date < month->start || date >= month->end) {
            const auto components = calendar_.dateComponents(date);
            current = components ? std::pair<std::int64_t, std::int64_t>{components->year,
                                                                         components->month}
                                 : std::pair<std::int64_t, std::int64_t>{0, 0};
            month = calendar_.dateInterval(CalendarUnit::month, date);
        }
        auto& words = months[current];
        words = saturatingAdd(words, row.int_("net_words").value_or(0));
    }
    std::vector<MonthlyYearCell> result;
    result.reserve(months.size());
    for (const auto& [key, words] : months) {
        result.push_back(MonthlyYearCell{.year = key.first, .month = key.second, .words = words});
    }
    return result;
}

std::vector<YearTypeWords> StatisticsService::careerOutputByYearType() {
    const auto rows = tryRead(
        "career output", [this] { return database_->query(sql::completedSessionsWithType()); },
        std::vector<Row>());
    // Year, then the type's place among the cases: the order charts draw in.
    std::map<std::pair<std::string, ProjectType>, std::int64_t> totals;
    IntervalKeys years(calendar_, CalendarUnit::year);
    for (const Row& row : rows) {
        const ProjectType type = row.hasValue("project")
                                     ? rowmap::enumOr(row, "type", ProjectType::other)
                                     : ProjectType::other;
        auto& words =
            totals[{years.key(rowmap::dateOrNow(row, "started_at", *dateProvider_)), type}];
        words = saturatingAdd(words, row.int_("net_word_change").value_or(0));
    }
    std::vector<YearTypeWords> result;
    result.reserve(totals.size());
    for (const auto& [key, words] : totals) {
        result.push_back(YearTypeWords{.year = key.first, .type = key.second, .words = words});
    }
    return result;
}

// MARK: - Project series

std::vector<CumulativePoint> StatisticsService::cumulativeProjectSeries(
    const std::string& projectID) {
    const auto project = tryRead(
        "cumulative project", [&] { return projectRepository_.find(projectID); },
        std::optional<Project>());
    if (!project) {
        return {};
    }
    std::vector<Session> sessions = tryRead(
        "cumulative sessions", [&] { return sessionRepository_.sessionsForProject(projectID); },
        std::vector<Session>());
    std::erase_if(sessions, [](const Session& session) { return !session.endedAt; });
    std::stable_sort(sessions.begin(), sessions.end(),
                     [](const Session& a, const Session& b) { return a.startedAt < b.startedAt; });
    std::vector<CumulativePoint> result;
    result.reserve(sessions.size() + 1);
    std::int64_t running = project->startingWordCount;
    result.push_back(CumulativePoint{.date = project->createdAt, .words = running});
    for (const Session& session : sessions) {
        // The document's count at the session's end replaces the running total.
        running = session.endingWordCount
                      ? *session.endingWordCount
                      : saturatingAdd(running, session.netWordChange.value_or(0));
        result.push_back(CumulativePoint{.date = *session.endedAt, .words = running});
    }
    return result;
}

std::vector<DocumentWordSeries> StatisticsService::documentWordCountSeries(
    const std::string& projectID) {
    const Database::Parameters project{SQLValue::text(projectID)};
    const auto samples = tryRead(
        "document samples",
        [&] { return database_->query(sql::projectDocumentSamples(), project); },
        std::vector<Row>());
    std::vector<DocumentWordSeries> result;
    if (samples.empty()) {
        return result;
    }
    std::unordered_map<std::string, std::size_t> groups;
    for (const Row& row : samples) {
        const auto documentID = row.string("document_id");
        if (!documentID) {
            continue;
        }
        auto [found, inserted] = groups.try_emplace(*documentID, result.size());
        if (inserted) {
            result.push_back(DocumentWordSeries{.documentID = *documentID});
        }
        result[found->second].points.push_back(
            CumulativePoint{.date = rowmap::dateOrNow(row, "timestamp", *dateProvider_),
                            .words = row.int_("word_count").value_or(0)});
    }
    // Samples sharing a time keep their stored order; the query orders ties that way, and
    // only unreadable times (read as now) can be out of order here.
    for (DocumentWordSeries& series : result) {
        std::stable_sort(
            series.points.begin(), series.points.end(),
            [](const CumulativePoint& a, const CumulativePoint& b) { return a.date < b.date; });
    }

    const auto documents = tryRead(
        "document names", [&] { return database_->query(sql::projectDocumentNames(), project); },
        std::vector<Row>());
    std::unordered_map<std::string, std::string> names;
    for (const Row& row : documents) {
        names.emplace(rowmap::idOrNew(row), rowmap::stringOr(row, "display_name", "Untitled"));
    }
    std::vector<std::pair<std::string, std::size_t>> order;
    order.reserve(result.size());
    for (std::size_t index = 0; index < result.size(); ++index) {
        DocumentWordSeries& series = result[index];
        const auto name = names.find(series.documentID);
        series.displayName = name != names.end() ? name->second : "Document";
        order.emplace_back(text::canonicallyComposed(series.displayName), index);
    }
    std::sort(order.begin(), order.end(), [&](const auto& a, const auto& b) {
        if (a.first != b.first) {
            return a.first < b.first;
        }
        return result[a.second].documentID < result[b.second].documentID;
    });
    std::vector<DocumentWordSeries> sorted;
    sorted.reserve(result.size());
    for (const auto& entry : order) {
        sorted.push_back(std::move(result[entry.second]));
    }
    return sorted;
}

std::vector<CumulativePoint> StatisticsService::deadlinePaceSeries(const std::string& projectID) {
    const auto project = tryRead(
        "deadline project", [&] { return projectRepository_.find(projectID); },
        std::optional<Project>());
    if (!project || !project->targetWordCount || !project->deadline) {
        return {};
    }
    const Date start = project->startedAt.value_or(project->createdAt);
    if (!(*project->deadline > start)) {
        return {};
    }
    return {CumulativePoint{.date = start, .words = project->startingWordCount},
            CumulativePoint{.date = *project->deadline, .words = *project->targetWordCount}};
}

}  // namespace lexmoor
