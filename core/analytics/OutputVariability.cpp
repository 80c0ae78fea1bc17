#include "analytics/OutputVariability.h"

#include "model/HashCombine.h"

std::size_t std::hash<lexmoor::VariabilityPoint>::operator()(
    const lexmoor::VariabilityPoint& value) const noexcept {
    return lexmoor::HashCombiner()
        .add(value.date)
        .add(value.observationCount)
        .add(value.mean)
        .add(value.standardDeviation)
        .add(value.coefficientOfVariation)
        .value();
}
