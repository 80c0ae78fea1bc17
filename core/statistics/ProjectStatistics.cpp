#include "statistics/ProjectStatistics.h"

#include <algorithm>

#include "model/HashCombine.h"
#include "model/Numeric.h"

namespace lexmoor {

CompletionProjection CompletionProjection::decodeJson(const json::Reader& reader) {
    return CompletionProjection{
        .label = reader.required<std::string>("label"),
        .wordsPerDay = reader.required<double>("wordsPerDay"),
        .projectedDate = reader.optional<Date>("projectedDate"),
        .daysRemaining = reader.optional<std::int64_t>("daysRemaining"),
        .isSufficient = reader.required<bool>("isSufficient"),
    };
}

void CompletionProjection::encodeJson(json::Writer& writer) const {
    writer.required("label", label);
    writer.required("wordsPerDay", wordsPerDay);
    writer.optional("projectedDate", projectedDate);
    writer.optional("daysRemaining", daysRemaining);
    writer.required("isSufficient", isSufficient);
}

std::optional<std::int64_t> ProjectStatistics::wordsRemaining() const {
    if (!project.targetWordCount) {
        return std::nullopt;
    }
    return std::max<std::int64_t>(
        saturatingSubtract(*project.targetWordCount, project.currentWordCount), 0);
}

std::optional<double> ProjectStatistics::progress() const {
    if (!project.targetWordCount || *project.targetWordCount <= 0) {
        return std::nullopt;
    }
    const double share = static_cast<double>(project.currentWordCount) /
                         static_cast<double>(*project.targetWordCount);
    return std::clamp(share, 0.0, 1.0);
}

std::optional<double> ProjectStatistics::wordsPerHour() const {
    if (!(totalActiveSeconds > 0)) {
        return std::nullopt;
    }
    return static_cast<double>(netWords) / (totalActiveSeconds / 3600);
}

ProjectStatistics ProjectStatistics::decodeJson(const json::Reader& reader) {
    return ProjectStatistics{
        .project = reader.required<Project>("project"),
        .netWords = reader.required<std::int64_t>("netWords"),
        .wordsAdded = reader.required<std::int64_t>("wordsAdded"),
        .wordsRemoved = reader.required<std::int64_t>("wordsRemoved"),
        .totalActiveSeconds = reader.required<double>("totalActiveSeconds"),
        .sessionCount = reader.required<std::int64_t>("sessionCount"),
        .writingDays = reader.required<std::int64_t>("writingDays"),
        .averageWordsPerDay = reader.required<double>("averageWordsPerDay"),
        .averageWordsPerSession = reader.required<double>("averageWordsPerSession"),
        .lastActivity = reader.optional<Date>("lastActivity"),
        .projections = reader.required<std::vector<CompletionProjection>>("projections"),
    };
}

void ProjectStatistics::encodeJson(json::Writer& writer) const {
    writer.required("project", project);
    writer.required("netWords", netWords);
    writer.required("wordsAdded", wordsAdded);
    writer.required("wordsRemoved", wordsRemoved);
    writer.required("totalActiveSeconds", totalActiveSeconds);
    writer.required("sessionCount", sessionCount);
    writer.required("writingDays", writingDays);
    writer.required("averageWordsPerDay", averageWordsPerDay);
    writer.required("averageWordsPerSession", averageWordsPerSession);
    writer.optional("lastActivity", lastActivity);
    writer.required("projections", projections);
}

}  // namespace lexmoor

std::size_t std::hash<lexmoor::CompletionProjection>::operator()(
    const lexmoor::CompletionProjection& value) const noexcept {
    return lexmoor::HashCombiner()
        .add(value.label)
        .add(value.wordsPerDay)
        .add(value.projectedDate)
        .add(value.daysRemaining)
        .add(value.isSufficient)
        .value();
}

std::size_t std::hash<lexmoor::ProjectStatistics>::operator()(
    const lexmoor::ProjectStatistics& value) const noexcept {
    const lexmoor::Project& p = value.project;
    return lexmoor::HashCombiner()
        .add(p.id)
        .add(p.title)
        .add(p.type)
        .add(p.description)
        .add(p.status)
        .add(p.targetWordCount)
        .add(p.startingWordCount)
        .add(p.currentWordCount)
        .add(p.deadline)
        .add(p.createdAt)
        .add(p.startedAt)
        .add(p.completedAt)
        .add(p.archivedAt)
        .add(value.netWords)
        .add(value.wordsAdded)
        .add(value.wordsRemoved)
        .add(value.totalActiveSeconds)
        .add(value.sessionCount)
        .add(value.writingDays)
        .add(value.averageWordsPerDay)
        .add(value.averageWordsPerSession)
        .add(value.lastActivity)
        .add(value.projections)
        .value();
}
