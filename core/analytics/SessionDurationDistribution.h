#pragma once

#include <cstdint>
#include <vector>

#include "statistics/DistributionSummary.h"
#include "statistics/HistogramBin.h"

namespace lexmoor {

// The distribution of completed sessions' wall-clock lengths, in minutes.
struct SessionDurationDistribution {
    std::vector<HistogramBin> bins{};
    DistributionSummary summary{};
    std::int64_t sessionCount = 0;

    bool isEmpty() const { return sessionCount == 0; }
};

}  // namespace lexmoor
