#include "analytics/WorkTypeProductivity.h"

#include "model/HashCombine.h"

std::size_t std::hash<lexmoor::WorkTypeProductivity>::operator()(
    const lexmoor::WorkTypeProductivity& value) const noexcept {
    return lexmoor::HashCombiner()
        .add(lexmoor::rawValue(value.type))
        .add(value.medianWordsPerHour)
        .add(value.meanWordsPerHour)
        .add(value.p25WordsPerHour)
        .add(value.p75WordsPerHour)
        .add(value.sampleCount)
        .add(value.isSufficient)
        .value();
}
