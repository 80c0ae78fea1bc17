#include "analytics/ProjectPhaseEffort.h"

#include "model/HashCombine.h"

std::size_t std::hash<lexmoor::PhaseEffortSlice>::operator()(
    const lexmoor::PhaseEffortSlice& value) const noexcept {
    return lexmoor::HashCombiner()
        .add(lexmoor::rawValue(value.type))
        .add(value.activeSeconds)
        .add(value.fraction)
        .value();
}

std::size_t std::hash<lexmoor::ProjectPhaseEffort>::operator()(
    const lexmoor::ProjectPhaseEffort& value) const noexcept {
    return lexmoor::HashCombiner()
        .add(value.projectID)
        .add(value.projectName)
        .add(value.slices)
        .add(value.totalActiveSeconds)
        .value();
}
