#include "statistics/StreakStatistics.h"

#include "model/HashCombine.h"
#include "store/SQLValue.h"

namespace lexmoor {

StreakStatistics StreakStatistics::decodeJson(const json::Reader& reader) {
    return StreakStatistics{
        .currentStreak = reader.required<std::int64_t>("currentStreak"),
        .longestStreak = reader.required<std::int64_t>("longestStreak"),
        .thresholdWords = reader.required<std::int64_t>("thresholdWords"),
        .lastWritingDay = reader.optional<Date>("lastWritingDay"),
        .scheduledWeekdays = reader.required<std::vector<std::int64_t>>("scheduledWeekdays"),
    };
}

void StreakStatistics::encodeJson(json::Writer& writer) const {
    writer.required("currentStreak", currentStreak);
    writer.required("longestStreak", longestStreak);
    writer.required("thresholdWords", thresholdWords);
    writer.optional("lastWritingDay", lastWritingDay);
    writer.required("scheduledWeekdays", scheduledWeekdays);
}

std::string StreakRun::id() const {
    // The store's real-to-text rule is exactly this form.
    return SQLValue::real(start.secondsSince1970()).stringValue().value_or("");
}

}  // namespace lexmoor

std::size_t std::hash<lexmoor::StreakStatistics>::operator()(
    const lexmoor::StreakStatistics& value) const noexcept {
    return lexmoor::HashCombiner()
        .add(value.currentStreak)
        .add(value.longestStreak)
        .add(value.thresholdWords)
        .add(value.lastWritingDay)
        .add(value.scheduledWeekdays)
        .value();
}

std::size_t std::hash<lexmoor::StreakRun>::operator()(
    const lexmoor::StreakRun& value) const noexcept {
    return lexmoor::HashCombiner()
        .add(value.start)
        .add(value.end)
        .add(value.length)
        .add(value.isCurrent)
        .value();
}
