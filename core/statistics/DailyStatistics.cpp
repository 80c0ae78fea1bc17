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

// The JSON form is the aggregate's, field for field.
DailyStatistics DailyStatistics::decodeJson(const json::Reader& reader) {
    return fromAggregate(DailyAggregate::decodeJson(reader));
}

void DailyStatistics::encodeJson(json::Writer& writer) const {
    DailyAggregate{
        .dayKey = dayKey,
        .date = date,
        .wordsAdded = wordsAdded,
        .wordsRemoved = wordsRemoved,
        .netWords = netWords,
        .activeSeconds = activeSeconds,
        .focusSeconds = focusSeconds,
        .sessionCount = sessionCount,
        .projectCount = projectCount,
        .firstSessionAt = firstSessionAt,
        .lastSessionAt = lastSessionAt,
    }
        .encodeJson(writer);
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
