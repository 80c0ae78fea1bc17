#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "analytics/AnalyticsDateID.h"
#include "model/Date.h"

namespace lexmoor {

// One stored day of the cumulative lifetime output series.
struct CumulativeOutputPoint {
    Date date{};
    // The running total up to and including the day.
    std::int64_t value = 0;

    std::string id() const { return analyticsDateID(date); }

    friend bool operator==(const CumulativeOutputPoint&, const CumulativeOutputPoint&) = default;
};

}  // namespace lexmoor

template <>
struct std::hash<lexmoor::CumulativeOutputPoint> {
    std::size_t operator()(const lexmoor::CumulativeOutputPoint& value) const noexcept;
};
