#include "statistics/DailyStatistics.h"

#include "model/HashCombine.h"

namespace lexmoor {

DailyStatistics DailyStatistics::fromAggregate(const DailyAggregate& aggregate) {
    return DailyStatistics{.date = aggregate.date,
                           .dayKey = aggregate.dayKey,
                           .wordsAdded = aggregate.wordsAdded,
                           .wordsRemoved = aggregate.wordsRemoved,
                           .netWords = aggregate.netWords,
                           .activeSeconds = aggregate.activeSeconds,
                           .focusSeconds = aggregate.focusSeconds,
                           .sessionCount = aggregate.sessionCount,
                           .projectCount = aggregate.projectCount,
                           .firstSessionAt = aggregate.firstSessionAt,
                           .lastSessionAt = aggregate.lastSessionAt};
}

DailyStatistics DailyStatistics::zeroDay(Date dayStart, std::string dayKey) {
    return DailyStatistics{.date = dayStart, .dayKey = std::move(dayKey)};
}

double DailyStatistics::averageSessionSeconds() const {
    if (sessionCount <= 0) {
        return 0;
    }
    return activeSeconds / static_cast<double>(sessionCount);
}

std::optional<double> DailyStatistics::wordsPerMinute() const {
    if (activeSeconds <= 0 || netWords == 0) {
        return std::nullopt;
    }
    return static_cast<double>(netWords) / (activeSeconds / 60);
}

DailyStatistics DailyStatistics::decodeJson(const json::Reader& reader) {
    return DailyStatistics{
        .date = reader.required<Date>("date"),
        .dayKey = reader.required<std::string>("dayKey"),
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

void DailyStatistics::encodeJson(json::Writer& writer) const {
    writer.required("date", date);
    writer.required("dayKey", dayKey);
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

std::size_t std::hash<lexmoor::DailyStatistics>::operator()(
    const lexmoor::DailyStatistics& value) const noexcept {
    return lexmoor::HashCombiner()
        .add(value.date)
        .add(value.dayKey)
        .add(value.wordsAdded)
        .add(value.wordsRemoved)
        .add(value.netWords)
        .add(value.activeSeconds)
        .add(value.focusSeconds)
        .add(value.sessionCount)
        .add(value.projectCount)
        .add(value.firstSessionAt)
        .add(value.lastSessionAt)
        .value();
}
