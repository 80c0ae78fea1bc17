#pragma once

#include <cstdint>
#include <vector>

#include "analytics/CumulativeOutputMetric.h"
#include "analytics/CumulativeOutputPoint.h"
#include "analytics/OutputVariability.h"
#include "model/DailyAggregate.h"
#include "statistics/DailyStatistics.h"

// The rolling variability and the cumulative lifetime series of daily output, as pure
// functions of the days the analytics service reads.
namespace lexmoor::OutputSeries {

// Rolling mean, sample standard deviation and coefficient of variation of net words over
// `window` consecutive writing days (days with sessions), oldest first. No points for a
// window below 2 or fewer writing days than the window.
OutputVariability variability(const std::vector<DailyStatistics>& days, std::int64_t window);

// The running total of the metric after each aggregate, in the order given. Totals saturate
// at the 64-bit limits instead of wrapping.
std::vector<CumulativeOutputPoint> cumulative(const std::vector<DailyAggregate>& aggregates,
                                              CumulativeOutputMetric metric);

}  // namespace lexmoor::OutputSeries
