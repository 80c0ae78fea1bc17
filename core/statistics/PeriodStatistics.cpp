#include "statistics/PeriodStatistics.h"

#include "model/HashCombine.h"

namespace lexmoor {

BestDay BestDay::decodeJson(const json::Reader& reader) {
    return BestDay{.date = reader.required<Date>("date"),
                   .words = reader.required<std::int64_t>("words")};
}

void BestDay::encodeJson(json::Writer& writer) const {
    writer.required("date", date);
    writer.required("words", words);
}

PeriodStatistics PeriodStatistics::decodeJson(const json::Reader& reader) {
    return PeriodStatistics{
        .startDate = reader.required<Date>("startDate"),
        .endDate = reader.required<Date>("endDate"),
        .netWords = reader.required<std::int64_t>("netWords"),
        .wordsAdded = reader.required<std::int64_t>("wordsAdded"),
        .wordsRemoved = reader.required<std::int64_t>("wordsRemoved"),
        .activeSeconds = reader.required<double>("activeSeconds"),
        .focusSeconds = reader.required<double>("focusSeconds"),
        .sessions = reader.required<std::int64_t>("sessions"),
        .writingDays = reader.required<std::int64_t>("writingDays"),
        .scheduledDays = reader.required<std::int64_t>("scheduledDays"),
        .averageWordsPerDay = reader.required<double>("averageWordsPerDay"),
        .averageWordsPerSession = reader.required<double>("averageWordsPerSession"),
        .bestDay = reader.optional<BestDay>("bestDay"),
        .currentStreak = reader.required<std::int64_t>("currentStreak"),
        .longestStreak = reader.required<std::int64_t>("longestStreak"),
        .goalCompletion = reader.optional<double>("goalCompletion"),
    };
}

void PeriodStatistics::encodeJson(json::Writer& writer) const {
    writer.required("startDate", startDate);
    writer.required("endDate", endDate);
    writer.required("netWords", netWords);
    writer.required("wordsAdded", wordsAdded);
    writer.required("wordsRemoved", wordsRemoved);
    writer.required("activeSeconds", activeSeconds);
    writer.required("focusSeconds", focusSeconds);
    writer.required("sessions", sessions);
    writer.required("writingDays", writingDays);
    writer.required("scheduledDays", scheduledDays);
    writer.required("averageWordsPerDay", averageWordsPerDay);
    writer.required("averageWordsPerSession", averageWordsPerSession);
    writer.optional("bestDay", bestDay);
    writer.required("currentStreak", currentStreak);
    writer.required("longestStreak", longestStreak);
    writer.optional("goalCompletion", goalCompletion);
}

}  // namespace lexmoor

std::size_t std::hash<lexmoor::BestDay>::operator()(const lexmoor::BestDay& value) const noexcept {
    return lexmoor::HashCombiner().add(value.date).add(value.words).value();
}

std::size_t std::hash<lexmoor::PeriodStatistics>::operator()(
    const lexmoor::PeriodStatistics& value) const noexcept {
    return lexmoor::HashCombiner()
        .add(value.startDate)
        .add(value.endDate)
        .add(value.netWords)
        .add(value.wordsAdded)
        .add(value.wordsRemoved)
        .add(value.activeSeconds)
        .add(value.focusSeconds)
        .add(value.sessions)
        .add(value.writingDays)
        .add(value.scheduledDays)
        .add(value.averageWordsPerDay)
        .add(value.averageWordsPerSession)
        .add(value.bestDay)
        .add(value.currentStreak)
        .add(value.longestStreak)
        .add(value.goalCompletion)
        .value();
}
