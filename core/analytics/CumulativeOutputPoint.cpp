#include "analytics/CumulativeOutputPoint.h"

#include "model/HashCombine.h"

std::size_t std::hash<lexmoor::CumulativeOutputPoint>::operator()(
    const lexmoor::CumulativeOutputPoint& value) const noexcept {
    return lexmoor::HashCombiner().add(value.date).add(value.value).value();
}
