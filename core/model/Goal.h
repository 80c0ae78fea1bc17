#pragma once

#include <optional>
#include <string>

#include "model/Date.h"
#include "model/GoalMetric.h"
#include "model/GoalPeriod.h"
#include "model/Json.h"

namespace lexmoor {

// One writing target: reach `target` of `metric` within `period`, for all writing or for one
// project. Only enabled goals are measured and announced. Build with designated initializers;
// `projectID` and `endDate` left out are absent, and callers give every other field.
struct Goal {
    std::string id{};
    // Absent for a goal over all writing.
    std::optional<std::string> projectID{};
    GoalPeriod period = GoalPeriod::daily;
    GoalMetric metric = GoalMetric::words;
    // In the metric's unit.
    double target = 0;
    Date startDate{};
    // Absent for an open-ended goal.
    std::optional<Date> endDate{};
    bool enabled = false;
    Date createdAt{};

    friend bool operator==(const Goal&, const Goal&) = default;

    static Goal decodeJson(const json::Reader& reader);
    void encodeJson(json::Writer& writer) const;
};

}  // namespace lexmoor
