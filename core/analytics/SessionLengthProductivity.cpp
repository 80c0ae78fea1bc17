#include "analytics/SessionLengthProductivity.h"

#include "model/HashCombine.h"

std::size_t std::hash<lexmoor::SessionLengthProductivityBin>::operator()(
    const lexmoor::SessionLengthProductivityBin& value) const noexcept {
    return lexmoor::HashCombiner()
        .add(value.label)
        .add(value.lowerMinutes)
        .add(value.upperMinutes)
        .add(value.medianWordsPerHour)
        .add(value.p25WordsPerHour)
        .add(value.p75WordsPerHour)
        .add(value.sampleCount)
        .add(value.isSufficient)
        .value();
}
