#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/Date.h"
#include "model/GoalMetric.h"
#include "model/GoalPeriod.h"

namespace lexmoor {

// One goal's target and actual over one complete period.
struct GoalPeriodResult {
    // The goal's identifier, "-" and the period start's date identifier; the only field that
    // may be reassigned.
    std::string id{};
    std::string goalID{};
    std::string label{};
    Date start{};
    // The start of the following period, not part of this one.
    Date end{};
    GoalMetric metric = GoalMetric::words;
    double target = 0;
    // In the metric's unit.
    double actual = 0;

    // Percent of the target reached, not capped at 100; 0 without a positive target.
    double attainment() const { return target > 0 ? actual / target * 100 : 0; }

    friend bool operator==(const GoalPeriodResult&, const GoalPeriodResult&) = default;
};

// The period-by-period results of the one goal analysed for a period kind.
struct GoalPerformanceHistory {
    GoalPeriod period = GoalPeriod::daily;
    // `words` when there is no goal.
    GoalMetric metric = GoalMetric::words;
    // Oldest first.
    std::vector<GoalPeriodResult> results{};
    std::int64_t met = 0;
    std::int64_t missed = 0;
    // 0 to 1; 0 without results.
    double successRate = 0;
    double medianAttainment = 0;
    double averageAttainment = 0;
    std::int64_t longestSuccessRun = 0;

    bool isEmpty() const { return results.empty(); }
};

}  // namespace lexmoor

template <>
struct std::hash<lexmoor::GoalPeriodResult> {
    std::size_t operator()(const lexmoor::GoalPeriodResult& value) const noexcept;
};
