#pragma once

#include <cstdint>
#include <vector>

#include "statistics/DistributionSummary.h"
#include "statistics/HistogramBin.h"

namespace lexmoor {

// The distribution of the gaps between consecutive completed sessions, in minutes, on fixed
// edges from a quarter of an hour to a week and beyond.
struct WritingCadence {
    std::vector<HistogramBin> bins{};
    DistributionSummary summary{};
    // Every gap measured, also those beyond the last edge that fall in no bin.
    std::int64_t gapCount = 0;

    bool isEmpty() const { return gapCount == 0; }
};

}  // namespace lexmoor
