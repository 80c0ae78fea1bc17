#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "analytics/AnalyticsDateID.h"
#include "model/Date.h"

namespace lexmoor {

// The variability of daily output over the window of observations ending at one day.
struct VariabilityPoint {
    // The day of the window's last observation.
    Date date{};
    std::int64_t observationCount = 0;
    double mean = 0;
    // The sample standard deviation.
    double standardDeviation = 0;
    // standardDeviation / |mean|; absent when the mean is 0.
    std::optional<double> coefficientOfVariation{};

    std::string id() const { return analyticsDateID(date); }

    friend bool operator==(const VariabilityPoint&, const VariabilityPoint&) = default;
};

struct OutputVariability {
    // In observations.
    std::int64_t window = 0;
    // Oldest first.
    std::vector<VariabilityPoint> points{};
    bool usesWritingDaysOnly = true;

    bool isEmpty() const { return points.empty(); }
};

}  // namespace lexmoor

template <>
struct std::hash<lexmoor::VariabilityPoint> {
    std::size_t operator()(const lexmoor::VariabilityPoint& value) const noexcept;
};
