#include "statistics/SessionSeries.h"

#include "model/HashCombine.h"
#include "statistics/DateIdentifier.h"

namespace lexmoor {

std::string PacePoint::id() const {
    return dateIdentifier(date);
}

}  // namespace lexmoor

std::size_t std::hash<lexmoor::SessionPoint>::operator()(
    const lexmoor::SessionPoint& value) const noexcept {
    return lexmoor::HashCombiner()
        .add(value.id)
        .add(value.date)
        .add(value.activeMinutes)
        .add(value.netWords)
        .add(value.pace)
        .add(value.sessionType)
        .add(value.applicationID)
        .add(value.projectID)
        .value();
}

std::size_t std::hash<lexmoor::PacePoint>::operator()(
    const lexmoor::PacePoint& value) const noexcept {
    return lexmoor::HashCombiner().add(value.date).add(value.pace).value();
}
