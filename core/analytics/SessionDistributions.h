#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "analytics/CompletedSession.h"
#include "analytics/DailyOutputDistribution.h"
#include "analytics/DailyOutputMetric.h"
#include "analytics/SessionDurationDistribution.h"
#include "analytics/WritingCadence.h"
#include "statistics/DailyStatistics.h"
#include "statistics/HistogramBin.h"

// The session-length, daily-output and cadence histograms, as pure functions of what the
// analytics service reads.
namespace lexmoor::SessionDistributions {

// The fixed gap edges of the cadence histogram, in minutes.
inline constexpr double kCadenceEdges[] = {0,   15,    30,    60,     120,          240,
                                           480, 1'440, 2'880, 10'080, 1'000'000'000};

// Equal-width bins from the smallest value to the largest; equal values give one bin from
// that value to the value + 1. Each label is the lower and upper edge rounded half away from
// zero, joined by `separator` and followed by `suffix`. Empty for no values.
std::vector<HistogramBin> equalWidthHistogram(const std::vector<double>& values,
                                              std::int64_t binCount, std::string_view separator,
                                              std::string_view suffix);

// The bin count for n session lengths: min(15, max(6, floor(sqrt(n)) + 4)).
std::int64_t sessionLengthBinCount(std::int64_t n);

// Wall-clock lengths in minutes of the sessions that lasted longer than 0 seconds.
SessionDurationDistribution sessionDurationDistribution(
    const std::vector<CompletedSession>& sessions);

// `days` in any order; only writing days (with sessions) count.
DailyOutputDistribution dailyOutputDistribution(const std::vector<DailyStatistics>& days,
                                                DailyOutputMetric metric);

// `sessions` newest start first, as the store gives them: the gaps are taken after a stable
// sort by start, so equal starts keep that order.
WritingCadence writingCadence(const std::vector<CompletedSession>& sessions);

}  // namespace lexmoor::SessionDistributions
