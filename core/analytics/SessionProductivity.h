#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "analytics/CompletedSession.h"
#include "analytics/SessionLengthProductivity.h"
#include "analytics/WorkTypeProductivity.h"

// Words per hour grouped by session length and by kind of work, as pure functions of the
// completed sessions the analytics service reads.
namespace lexmoor::SessionProductivity {

// Net words over active hours; absent without active time or a stored net change. Not
// clamped: a session that deleted more than it wrote has a negative rate.
std::optional<double> wordsPerHour(const CompletedSession& session);

// Always the seven fixed length bins, shortest first; a bin below `minimumSamples` reports
// 0 for each figure.
SessionLengthProductivity bySessionLength(const std::vector<CompletedSession>& sessions,
                                          std::int64_t minimumSamples);

// Always one entry per SessionType, in declaration order; a type below `minimumSamples`
// reports no figures.
std::vector<WorkTypeProductivity> byWorkType(const std::vector<CompletedSession>& sessions,
                                             std::int64_t minimumSamples);

}  // namespace lexmoor::SessionProductivity
