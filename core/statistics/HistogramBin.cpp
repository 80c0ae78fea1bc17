#include "statistics/HistogramBin.h"

#include "model/HashCombine.h"

std::size_t std::hash<lexmoor::HistogramBin>::operator()(
    const lexmoor::HistogramBin& value) const noexcept {
    return lexmoor::HashCombiner()
        .add(value.label)
        .add(value.lowerBound)
        .add(value.upperBound)
        .add(value.count)
        .value();
}
