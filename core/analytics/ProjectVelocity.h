#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "analytics/AnalyticsDateID.h"
#include "analytics/VelocityGranularity.h"
#include "model/Date.h"

namespace lexmoor {

// One bucket of a project's velocity series.
struct VelocityPoint {
    // The bucket's day, or the first day of its week.
    Date date{};
    std::int64_t words = 0;
    // Absent where the series gives no rolling average yet.
    std::optional<double> rollingAverage{};

    std::string id() const { return analyticsDateID(date); }

    friend bool operator==(const VelocityPoint&, const VelocityPoint&) = default;
};

struct ProjectVelocity {
    std::string projectID{};
    VelocityGranularity granularity = VelocityGranularity::daily;
    // Oldest first.
    std::vector<VelocityPoint> points{};

    bool hasSufficientData() const { return points.size() >= 2; }
    bool hasRollingSeries() const {
        for (const auto& point : points) {
            if (point.rollingAverage) {
                return true;
            }
        }
        return false;
    }
};

}  // namespace lexmoor

template <>
struct std::hash<lexmoor::VelocityPoint> {
    std::size_t operator()(const lexmoor::VelocityPoint& value) const noexcept;
};
