#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "analytics/ProjectPhaseEffort.h"
#include "analytics/ProjectVelocity.h"
#include "analytics/VelocityGranularity.h"
#include "model/CalendarContext.h"
#include "model/Date.h"
#include "model/SessionType.h"

// Project velocity, pace and effort by phase as pure functions of what the analytics service
// reads of a project's completed sessions.
namespace lexmoor::ProjectSeries {

// The most points one velocity series holds.
inline constexpr std::size_t kMaximumVelocityPoints = 5'000;

// What the velocity reads of one completed session.
struct VelocitySession {
    Date startedAt{};
    std::optional<std::int64_t> netWordChange{};
};

// Buckets by the start of the day, or of the calendar's week-of-year interval, from the first
// bucket that saw writing to the last, in calendar steps, with the rolling mean of 7 days or
// 4 weeks (empty buckets counting 0). A step the calendar cannot take ends the series.
ProjectVelocity velocity(const CalendarContext& calendar, std::string projectID,
                         VelocityGranularity granularity,
                         const std::vector<VelocitySession>& sessions);

// The figures the pace is computed from; the net sums are exact and then clamped to the
// 64-bit range.
struct PaceFigures {
    std::int64_t sessionCount = 0;
    std::int64_t totalNet = 0;
    // Of the sessions that started from the cutoff through now.
    std::int64_t recentNet = 0;
    std::optional<Date> earliestStart{};

    friend bool operator==(const PaceFigures&, const PaceFigures&) = default;
};

// The cutoff of the recent window: now moved back by 7 calendar days (now itself when the
// calendar cannot).
Date recentCutoff(const CalendarContext& calendar, Date now);

// Words per day, never negative: the recent net over 7 days when it is above 0; else 0
// without sessions; else the lifetime net (0 when negative) over the calendar days from the
// earliest start through now, at least 1.
double pace(const PaceFigures& figures, const CalendarContext& calendar, Date now);

// One project's active seconds by kind of work.
struct PhaseTotals {
    // In SessionType order; added in the order the sessions come.
    std::vector<double> secondsByType = std::vector<double>(allCases<SessionType>().size(), 0.0);

    void add(SessionType type, double activeSeconds);
};

// The entry of one project; absent when its total is 0 or less.
std::optional<ProjectPhaseEffort> phaseEffort(std::string projectID, std::string projectName,
                                              const PhaseTotals& totals);

}  // namespace lexmoor::ProjectSeries
