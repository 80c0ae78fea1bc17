#include "community/RecentActivity.h"

#include "model/HashCombine.h"

namespace lexmoor {

RecentActivity::Day RecentActivity::Day::decodeWire(const wire::Reader& reader) {
    return Day{reader.required<std::string>("date"), reader.required<std::int64_t>("value")};
}

RecentActivity RecentActivity::decodeWire(const wire::Reader& reader) {
    return RecentActivity{reader.required<std::int64_t>("days"),
                          reader.required<std::vector<Day>>("series"),
                          reader.required<std::int64_t>("weekNetWords"),
                          reader.required<std::int64_t>("monthNetWords"),
                          reader.required<std::int64_t>("activeDays")};
}

}  // namespace lexmoor

std::size_t std::hash<lexmoor::RecentActivity::Day>::operator()(
    const lexmoor::RecentActivity::Day& value) const noexcept {
    return lexmoor::HashCombiner().add(value.date).add(value.value).value();
}

std::size_t std::hash<lexmoor::RecentActivity>::operator()(
    const lexmoor::RecentActivity& value) const noexcept {
    return lexmoor::HashCombiner()
        .add(value.days)
        .add(value.series)
        .add(value.weekNetWords)
        .add(value.monthNetWords)
        .add(value.activeDays)
        .value();
}
