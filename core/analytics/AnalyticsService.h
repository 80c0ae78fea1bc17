#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "analytics/CompletedSession.h"
#include "analytics/CumulativeOutputMetric.h"
#include "analytics/CumulativeOutputPoint.h"
#include "analytics/DailyOutputDistribution.h"
#include "analytics/DailyOutputMetric.h"
#include "analytics/GoalPerformanceHistory.h"
#include "analytics/OutputVariability.h"
#include "analytics/ProjectPhaseEffort.h"
#include "analytics/ProjectSeries.h"
#include "analytics/ProjectVelocity.h"
#include "analytics/SessionDurationDistribution.h"
#include "analytics/SessionLengthProductivity.h"
#include "analytics/VelocityGranularity.h"
#include "analytics/WorkTypeProductivity.h"
#include "analytics/WritingCadence.h"
#include "model/DateInterval.h"
#include "model/DateProviding.h"
#include "model/GoalPeriod.h"
#include "model/Project.h"
#include "statistics/DeadlinePlan.h"
#include "statistics/StatisticsService.h"
#include "store/DailyAggregateRepository.h"
#include "store/Database.h"
#include "store/GoalRepository.h"
#include "store/ProjectRepository.h"
#include "store/SessionFilter.h"
#include "store/SessionRepository.h"
#include "store/StoreFailureLog.h"

namespace lexmoor {

// The read-only analyses of the writing history behind the statistics page, the project
// page, the reports and the writer identity. Every call reads afresh (nothing is cached) with
// a copy of the statistics service's calendar taken for that call, and each reads its range
// in one statement, never one per row. No operation throws: a read that fails with the
// store's error is logged and counts as a read that returned no rows.
//
// Used from one thread (the main thread); it keeps no mutable state but the rate of its failure
// log lines.
class AnalyticsService {
  public:
    // The fewest sessions a length bin or a kind of work needs before its productivity
    // figures are reported; the statistics page passes it to both analyses.
    static constexpr std::int64_t minimumSampleSize = 3;

    AnalyticsService(std::shared_ptr<Database> database,
                     std::shared_ptr<StatisticsService> statistics,
                     std::shared_ptr<const DateProviding> dateProvider);

    SessionDurationDistribution sessionDurationDistribution(const SessionFilter& filter) const;
    // The days from the range's start up to the day before its end.
    DailyOutputDistribution dailyOutputDistribution(const DateInterval& range,
                                                    DailyOutputMetric metric) const;
    WritingCadence writingCadence(const SessionFilter& filter) const;
    SessionLengthProductivity productivityBySessionLength(const SessionFilter& filter,
                                                          std::int64_t minimumSamples) const;
    std::vector<WorkTypeProductivity> productivityByWorkType(const SessionFilter& filter,
                                                             std::int64_t minimumSamples) const;
    // The three analyses above of one filter, from a single read of its sessions: a page that
    // shows them together reads the range once instead of three times.
    struct SessionAnalyses {
        SessionDurationDistribution durations;
        SessionLengthProductivity byLength;
        std::vector<WorkTypeProductivity> byWorkType;
    };
    SessionAnalyses sessionAnalyses(const SessionFilter& filter, std::int64_t minimumSamples) const;
    // `window` in writing days over the days from the range's start up to the day before its
    // end; nothing is read for a window below 2.
    OutputVariability outputVariability(std::int64_t window, const DateInterval& range) const;
    std::vector<CumulativeOutputPoint> cumulativeLifetimeOutput(
        CumulativeOutputMetric metric) const;

    // The history of the most recently created enabled goal of the period, over the whole
    // periods since tracking began (or since the goal's start, when later), at most 3,000 of
    // them, the newest kept. Project and deadline goals have no periods: their history is
    // empty.
    GoalPerformanceHistory goalPerformance(GoalPeriod period) const;
    // Net words of the project's completed sessions by day or week, read in one statement.
    ProjectVelocity projectVelocity(const std::string& projectID, VelocityGranularity granularity,
                                    const std::optional<DateInterval>& range) const;
    // The planner's plan at the project's pace (one aggregate statement) and the enabled
    // schedule days of the stored settings; absent without a target or a deadline. `now`
    // defaults to the clock's.
    std::optional<DeadlinePlan> deadlinePlan(const Project& project,
                                             std::optional<Date> now = std::nullopt) const;
    // Active time by kind of work of each given project that has any, in the given order
    // (a repeated identifier repeats its entry); two statements for all of them.
    std::vector<ProjectPhaseEffort> effortByPhase(const std::vector<std::string>& projectIDs,
                                                  const std::optional<DateInterval>& range) const;

    // The longest completed session in minutes, computed by SQLite over every completed
    // session of positive length; 0 when there is none. It equals
    // sessionDurationDistribution({}).summary.maximum to the last bit without reading the
    // sessions.
    double longestCompletedSessionMinutes() const;

  private:
    // The filter's completed sessions, newest start first (equal starts by identifier), read
    // with only the columns the analyses use.
    std::vector<CompletedSession> completedSessions(const SessionFilter& filter) const;

    // The sums and earliest start the pace is computed from, in one aggregate statement with
    // each cell read as the session record reads it.
    ProjectSeries::PaceFigures paceFigures(const std::string& projectID, Date cutoff,
                                           Date now) const;

    // Runs a read; the store's error yields `fallback` and goes to storeFailures_.
    template <class Read, class Result>
    Result tryRead(std::string_view what, Read&& read, Result fallback) const {
        return storeFailures_.attempt(what, std::forward<Read>(read), std::move(fallback));
    }

    // All set once at construction. The session and project reads that have to be narrow or
    // span several projects query the database directly; the repositories stay the service's
    // own, as every service of the container owns the repositories it reads.
    const std::shared_ptr<Database> database_;
    const std::shared_ptr<StatisticsService> statistics_;
    const std::shared_ptr<const DateProviding> dateProvider_;
    const SessionRepository sessionRepository_;
    const DailyAggregateRepository aggregateRepository_;
    const ProjectRepository projectRepository_;
    const GoalRepository goalRepository_;
    // Failed reads, logged under "statistics"; the one state that changes, and safe from any
    // thread.
    mutable StoreFailureLog storeFailures_;
};

}  // namespace lexmoor
