#include "statistics/LifetimeStatistics.h"

#include "model/HashCombine.h"

namespace lexmoor {

LifetimeStatistics LifetimeStatistics::decodeJson(const json::Reader& reader) {
    return LifetimeStatistics{
        .lifetimeNetWords = reader.required<std::int64_t>("lifetimeNetWords"),
        .wordsAdded = reader.required<std::int64_t>("wordsAdded"),
        .wordsRemoved = reader.required<std::int64_t>("wordsRemoved"),
        .writingDays = reader.required<std::int64_t>("writingDays"),
        .totalActiveSeconds = reader.required<double>("totalActiveSeconds"),
        .totalFocusSeconds = reader.required<double>("totalFocusSeconds"),
        .totalSessions = reader.required<std::int64_t>("totalSessions"),
        .projectCount = reader.required<std::int64_t>("projectCount"),
        .completedProjects = reader.required<std::int64_t>("completedProjects"),
        .bestDay = reader.optional<BestDay>("bestDay"),
        .bestSessionWords = reader.optional<std::int64_t>("bestSessionWords"),
        .bestSessionID = reader.optional<std::string>("bestSessionID"),
        .bestWordsPerMinute = reader.optional<double>("bestWordsPerMinute"),
        .bestWordsPerHour = reader.optional<double>("bestWordsPerHour"),
        .longestStreak = reader.required<std::int64_t>("longestStreak"),
        .currentStreak = reader.required<std::int64_t>("currentStreak"),
        .averageWordsPerDay = reader.required<double>("averageWordsPerDay"),
        .averageWordsPerSession = reader.required<double>("averageWordsPerSession"),
        .firstTrackedDay = reader.optional<Date>("firstTrackedDay"),
        .mostProductiveYear = reader.optional<std::string>("mostProductiveYear"),
        .mostProductiveMonth = reader.optional<std::string>("mostProductiveMonth"),
        .longestSessionSeconds = reader.required<double>("longestSessionSeconds"),
    };
}

void LifetimeStatistics::encodeJson(json::Writer& writer) const {
    writer.required("lifetimeNetWords", lifetimeNetWords);
    writer.required("wordsAdded", wordsAdded);
    writer.required("wordsRemoved", wordsRemoved);
    writer.required("writingDays", writingDays);
    writer.required("totalActiveSeconds", totalActiveSeconds);
    writer.required("totalFocusSeconds", totalFocusSeconds);
    writer.required("totalSessions", totalSessions);
    writer.required("projectCount", projectCount);
    writer.required("completedProjects", completedProjects);
    writer.optional("bestDay", bestDay);
    writer.optional("bestSessionWords", bestSessionWords);
    writer.optional("bestSessionID", bestSessionID);
    writer.optional("bestWordsPerMinute", bestWordsPerMinute);
    writer.optional("bestWordsPerHour", bestWordsPerHour);
    writer.required("longestStreak", longestStreak);
    writer.required("currentStreak", currentStreak);
    writer.required("averageWordsPerDay", averageWordsPerDay);
    writer.required("averageWordsPerSession", averageWordsPerSession);
    writer.optional("firstTrackedDay", firstTrackedDay);
    writer.optional("mostProductiveYear", mostProductiveYear);
    writer.optional("mostProductiveMonth", mostProductiveMonth);
    writer.required("longestSessionSeconds", longestSessionSeconds);
}

}  // namespace lexmoor

std::size_t std::hash<lexmoor::LifetimeStatistics>::operator()(
    const lexmoor::LifetimeStatistics& value) const noexcept {
    return lexmoor::HashCombiner()
        .add(value.lifetimeNetWords)
        .add(value.wordsAdded)
        .add(value.wordsRemoved)
        .add(value.writingDays)
        .add(value.totalActiveSeconds)
        .add(value.totalFocusSeconds)
        .add(value.totalSessions)
        .add(value.projectCount)
        .add(value.completedProjects)
        .add(value.bestDay)
        .add(value.bestSessionWords)
        .add(value.bestSessionID)
        .add(value.bestWordsPerMinute)
        .add(value.bestWordsPerHour)
        .add(value.longestStreak)
        .add(value.currentStreak)
        .add(value.averageWordsPerDay)
        .add(value.averageWordsPerSession)
        .add(value.firstTrackedDay)
        .add(value.mostProductiveYear)
        .add(value.mostProductiveMonth)
        .add(value.longestSessionSeconds)
        .value();
}
