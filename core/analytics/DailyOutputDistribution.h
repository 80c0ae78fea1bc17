#pragma once

#include <cstdint>
#include <vector>

#include "analytics/DailyOutputMetric.h"
#include "statistics/DistributionSummary.h"
#include "statistics/HistogramBin.h"

namespace lexmoor {

// The histogram of per-day output over the writing days of a date range.
struct DailyOutputDistribution {
    DailyOutputMetric metric = DailyOutputMetric::netWords;
    // Lowest bin first.
    std::vector<HistogramBin> bins{};
    DistributionSummary summary{};
    std::int64_t writingDayCount = 0;

    bool isEmpty() const { return writingDayCount == 0; }
};

}  // namespace lexmoor
