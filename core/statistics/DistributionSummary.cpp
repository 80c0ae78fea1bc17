#include "statistics/DistributionSummary.h"

#include "model/HashCombine.h"

std::size_t std::hash<lexmoor::DistributionSummary>::operator()(
    const lexmoor::DistributionSummary& value) const noexcept {
    return lexmoor::HashCombiner()
        .add(value.count)
        .add(value.mean)
        .add(value.median)
        .add(value.p25)
        .add(value.p75)
        .add(value.minimum)
        .add(value.maximum)
        .value();
}
