#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace lexmoor {

// Count, mean, median, quartiles and range of a list of doubles, as the screens show it.
struct DistributionSummary {
    std::int64_t count = 0;
    double mean = 0;
    double median = 0;
    double p25 = 0;
    double p75 = 0;
    double minimum = 0;
    double maximum = 0;

    // The summary of no values: every field 0.
    static const DistributionSummary empty;

    bool isEmpty() const { return count == 0; }

    friend bool operator==(const DistributionSummary&, const DistributionSummary&) = default;
};

inline constexpr DistributionSummary DistributionSummary::empty{};

}  // namespace lexmoor

template <>
struct std::hash<lexmoor::DistributionSummary> {
    std::size_t operator()(const lexmoor::DistributionSummary& value) const noexcept;
};
