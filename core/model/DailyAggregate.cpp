#include "model/DailyAggregate.h"

namespace lexmoor {

DailyAggregate DailyAggregate::decodeJson(const json::Reader& reader) {
    return DailyAggregate{
        .dayKey = reader.required<std::string>("dayKey"),
        .date = reader.required<Date>("date"),
        .wordsAdded = reader.required<std::int64_t>("wordsAdded"),
        .wordsRemoved = reader.required<std::int64_t>("wordsRemoved"),
        .netWords = reader.required<std::int64_t>("netWords"),
        .activeSeconds = reader.required<double>("activeSeconds"),
        .focusSeconds = reader.required<double>("focusSeconds"),
        .sessionCount = reader.required<std::int64_t>("sessionCount"),
        .projectCount = reader.required<std::int64_t>("projectCount"),
        .firstSessionAt = reader.optional<Date>("firstSessionAt"),
        .lastSessionAt = reader.optional<Date>("lastSessionAt"),
    };
}

void DailyAggregate::encodeJson(json::Writer& writer) const {
    writer.required("dayKey", dayKey);
    writer.required("date", date);
    writer.required("wordsAdded", wordsAdded);
    writer.required("wordsRemoved", wordsRemoved);
    writer.required("netWords", netWords);
    writer.required("activeSeconds", activeSeconds);
    writer.required("focusSeconds", focusSeconds);
    writer.required("sessionCount", sessionCount);
    writer.required("projectCount", projectCount);
    writer.optional("firstSessionAt", firstSessionAt);
    writer.optional("lastSessionAt", lastSessionAt);
}

}  // namespace lexmoor
