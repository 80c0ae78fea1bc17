#include "analytics/ProjectVelocity.h"

#include "model/HashCombine.h"

std::size_t std::hash<lexmoor::VelocityPoint>::operator()(
    const lexmoor::VelocityPoint& value) const noexcept {
    return lexmoor::HashCombiner()
        .add(value.date)
        .add(value.words)
        .add(value.rollingAverage)
        .value();
}
