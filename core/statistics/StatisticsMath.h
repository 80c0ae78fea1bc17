#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "statistics/DistributionSummary.h"

// Descriptive statistics over lists of doubles in any order; no operation changes its input
// or fails. Sums run in list order with plain addition, so results are the same bit for bit
// wherever they are computed. Where values are ordered, NaN sorts after every number.
namespace lexmoor::StatisticsMath {

// The sum in list order divided by the count; 0 for no values.
double mean(const std::vector<double>& values);
// percentile(values, 0.5).
double median(const std::vector<double>& values);
// Inclusive linear interpolation between neighbouring sorted values at (n - 1) * p: p 0 gives
// the smallest value, 1 the largest. p below 0 or NaN counts as 0, above 1 as 1. 0 for no
// values.
double percentile(const std::vector<double>& values, double p);
// The sample standard deviation (divided by n - 1); 0 for fewer than two values.
double standardDeviation(const std::vector<double>& values);
// DistributionSummary::empty for no values.
DistributionSummary summary(const std::vector<double>& values);
// binCount + 1 edges of equal width from the smallest value to the largest, the last one
// exactly the largest so that the largest value always falls in the last bin. Absent for no
// values, a binCount below 1, values that are all equal (or hold NaN, which sorts last), and
// a range too wide for a double.
std::optional<std::vector<double>> equalWidthEdges(const std::vector<double>& values,
                                                   std::int64_t binCount);
// How many values fall in each bin between neighbouring edges, taken in the order given: a
// value belongs to the first bin with lower <= value < upper, and the last bin also takes its
// upper edge. Values outside every bin, NaN included, are not counted. Empty with fewer than
// two edges.
std::vector<std::int64_t> binCounts(const std::vector<double>& values,
                                    const std::vector<double>& edges);

// A trailing mean over `window` values: entry i is absent while fewer than `window` values end
// at i, else the running sum of the last `window` values divided by the window. A window below
// 1 gives the values themselves. One pass; charts call it while laying out.
std::vector<std::optional<double>> movingAverage(const std::vector<double>& values,
                                                 std::int64_t window);

}  // namespace lexmoor::StatisticsMath
