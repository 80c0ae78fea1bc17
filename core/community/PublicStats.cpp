#include "community/PublicStats.h"

#include "community/CommunityFileDate.h"
#include "model/HashCombine.h"

namespace lexmoor {

PublicStats PublicStats::decodeJson(const json::Reader& reader) {
    return PublicStats{
        .allTimeWords = reader.required<std::int64_t>("allTimeWords"),
        .wordsThisWeek = reader.required<std::int64_t>("wordsThisWeek"),
        .wordsThisMonth = reader.required<std::int64_t>("wordsThisMonth"),
        .activeSeconds = reader.required<double>("activeSeconds"),
        .sessions = reader.required<std::int64_t>("sessions"),
        .writingDays = reader.required<std::int64_t>("writingDays"),
        .currentStreak = reader.required<std::int64_t>("currentStreak"),
        .longestStreak = reader.required<std::int64_t>("longestStreak"),
        .updatedAt = community::requiredFileDate(reader, "updatedAt"),
    };
}

void PublicStats::encodeJson(json::Writer& writer) const {
    writer.required("allTimeWords", allTimeWords);
    writer.required("wordsThisWeek", wordsThisWeek);
    writer.required("wordsThisMonth", wordsThisMonth);
    writer.required("activeSeconds", activeSeconds);
    writer.required("sessions", sessions);
    writer.required("writingDays", writingDays);
    writer.required("currentStreak", currentStreak);
    writer.required("longestStreak", longestStreak);
    writer.required("updatedAt", updatedAt);
}

}  // namespace lexmoor

std::size_t std::hash<lexmoor::PublicStats>::operator()(
    const lexmoor::PublicStats& value) const noexcept {
    return lexmoor::HashCombiner()
        .add(value.allTimeWords)
        .add(value.wordsThisWeek)
        .add(value.wordsThisMonth)
        .add(value.activeSeconds)
        .add(value.sessions)
        .add(value.writingDays)
        .add(value.currentStreak)
        .add(value.longestStreak)
        .add(value.updatedAt)
        .value();
}
