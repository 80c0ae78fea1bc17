#include "statistics/StreakStatistics.h"

#include "model/HashCombine.h"
#include "statistics/DateIdentifier.h"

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
    // Fixed notation: an exponent form ("1.728e+09") would give runs a third of a year
    // apart the same id.
    return dateIdentifier(start);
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
