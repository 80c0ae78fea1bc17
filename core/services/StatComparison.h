#pragma once

#include <cmath>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "model/HashCombine.h"

namespace lexmoor {

// One figure set against another: a project against a project, a period against the one
// before. Identified by `label`.
struct StatComparison {
    std::string label;
    double current = 0;
    double previous = 0;
    // Whether the values are percentages; the comparisons made today never are.
    bool isPercentage = false;

    double delta() const { return current - previous; }
    // The change relative to the size of the earlier value, so a fall from a negative value
    // reads as a fall; absent when there is no earlier value to compare with.
    std::optional<double> percentageChange() const {
        if (previous == 0) {
            return std::nullopt;
        }
        return (current - previous) / std::fabs(previous) * 100;
    }

    friend bool operator==(const StatComparison&, const StatComparison&) = default;
};

}  // namespace lexmoor

template <>
struct std::hash<lexmoor::StatComparison> {
    std::size_t operator()(const lexmoor::StatComparison& value) const noexcept {
        return lexmoor::HashCombiner()
            .add(value.label)
            .add(value.current)
            .add(value.previous)
            .add(value.isPercentage)
            .value();
    }
};
