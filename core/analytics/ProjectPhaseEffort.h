#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "model/SessionType.h"

namespace lexmoor {

// The active time one kind of work took within one project.
struct PhaseEffortSlice {
    SessionType type = SessionType::unknown;
    double activeSeconds = 0;
    // Share of the project's total, 0 to 1.
    double fraction = 0;

    std::string_view id() const { return rawValue(type); }

    friend bool operator==(const PhaseEffortSlice&, const PhaseEffortSlice&) = default;
};

// One project's active time split by kind of work.
struct ProjectPhaseEffort {
    std::string projectID{};
    std::string projectName{};
    // One slice per kind that took time, in SessionType order.
    std::vector<PhaseEffortSlice> slices{};
    double totalActiveSeconds = 0;

    const std::string& id() const { return projectID; }
    bool isEmpty() const { return !(totalActiveSeconds > 0); }

    friend bool operator==(const ProjectPhaseEffort&, const ProjectPhaseEffort&) = default;
};

}  // namespace lexmoor

template <>
struct std::hash<lexmoor::PhaseEffortSlice> {
    std::size_t operator()(const lexmoor::PhaseEffortSlice& value) const noexcept;
};

template <>
struct std::hash<lexmoor::ProjectPhaseEffort> {
    std::size_t operator()(const lexmoor::ProjectPhaseEffort& value) const noexcept;
};
