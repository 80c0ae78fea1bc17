#include "statistics/DaySeries.h"

#include "model/EnumTable.h"
#include "model/HashCombine.h"

namespace lexmoor {

std::string SessionTypeDay::id() const {
    return dayKey + "-" + std::string(rawValue(type));
}

std::string ProjectDayWords::id() const {
    return dayKey + "-" + projectID.value_or("none");
}

}  // namespace lexmoor

std::size_t std::hash<lexmoor::HourWeekdayCell>::operator()(
    const lexmoor::HourWeekdayCell& value) const noexcept {
    return lexmoor::HashCombiner()
        .add(value.weekday)
        .add(value.hour)
        .add(value.words)
        .add(value.activeSeconds)
        .value();
}

std::size_t std::hash<lexmoor::SessionTypeDay>::operator()(
    const lexmoor::SessionTypeDay& value) const noexcept {
    return lexmoor::HashCombiner()
        .add(value.dayKey)
        .add(value.date)
        .add(value.type)
        .add(value.words)
        .add(value.activeSeconds)
        .value();
}

std::size_t std::hash<lexmoor::ProjectDayWords>::operator()(
    const lexmoor::ProjectDayWords& value) const noexcept {
    return lexmoor::HashCombiner()
        .add(value.dayKey)
        .add(value.date)
        .add(value.projectID)
        .add(value.words)
        .value();
}

std::size_t std::hash<lexmoor::AddedRemovedPoint>::operator()(
    const lexmoor::AddedRemovedPoint& value) const noexcept {
    return lexmoor::HashCombiner()
        .add(value.dayKey)
        .add(value.date)
        .add(value.added)
        .add(value.removed)
        .value();
}

std::size_t std::hash<lexmoor::WeekdayMomentum>::operator()(
    const lexmoor::WeekdayMomentum& value) const noexcept {
    return lexmoor::HashCombiner()
        .add(value.weekday)
        .add(value.thisWeek)
        .add(value.lastWeek)
        .value();
}
