#pragma once

#include <optional>
#include <string>

#include "model/Date.h"
#include "model/GoalMetric.h"
#include "model/Json.h"

namespace lexmoor {

// A named step of one project, optionally with a target in a goal metric. Build with
// designated initializers; optional fields left out are absent, and callers give every other
// field.
struct Milestone {
    std::string id{};
    // Always present; the store removes a project's milestones with the project.
    std::string projectID{};
    std::string title{};
    // In the unit of `metric`: words, active minutes or sessions.
    std::optional<double> targetValue{};
    std::optional<GoalMetric> metric{};
    // Absent while the milestone is open.
    std::optional<Date> completedAt{};
    Date createdAt{};

    // Completion is only what `completedAt` says; a target already exceeded does not count.
    bool isCompleted() const { return completedAt.has_value(); }

    friend bool operator==(const Milestone&, const Milestone&) = default;

    static Milestone decodeJson(const json::Reader& reader);
    void encodeJson(json::Writer& writer) const;
};

}  // namespace lexmoor
