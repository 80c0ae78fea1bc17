#include "model/WritingSchedule.h"

#include "model/HashCombine.h"
#include "model/Uuid.h"

namespace lexmoor {

std::vector<WritingSchedule> WritingSchedule::defaultWeek() {
    std::vector<WritingSchedule> week;
    week.reserve(7);
    for (std::int64_t weekday = 1; weekday <= 7; ++weekday) {
        week.push_back(WritingSchedule{makeUUIDString(), weekday, true});
    }
    return week;
}

WritingSchedule WritingSchedule::decodeJson(const json::Reader& reader) {
    WritingSchedule result;
    result.id = reader.required<std::string>("id");
    result.weekday = reader.required<std::int64_t>("weekday");
    result.enabled = reader.required<bool>("enabled");
    result.targetMinutes = reader.optional<std::int64_t>("targetMinutes");
    result.targetWords = reader.optional<std::int64_t>("targetWords");
    return result;
}

void WritingSchedule::encodeJson(json::Writer& writer) const {
    writer.required("id", id);
    writer.required("weekday", weekday);
    writer.required("enabled", enabled);
    writer.optional("targetMinutes", targetMinutes);
    writer.optional("targetWords", targetWords);
}

}  // namespace lexmoor

std::size_t std::hash<lexmoor::WritingSchedule>::operator()(
    const lexmoor::WritingSchedule& value) const noexcept {
    return lexmoor::HashCombiner()
        .add(value.id)
        .add(value.weekday)
        .add(value.enabled)
        .add(value.targetMinutes)
        .add(value.targetWords)
        .value();
}
