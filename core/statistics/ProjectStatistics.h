#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/Date.h"
#include "model/Json.h"
#include "model/Project.h"

namespace lexmoor {

// When a project's target is reached at one pace.
struct CompletionProjection {
    // "7-day pace", "30-day pace" or "Project average"; screens key their rows by it.
    std::string label{};
    // Words per calendar day; filled also when the projection is insufficient.
    double wordsPerDay = 0;
    // Absent when insufficient, and when the calendar cannot form a date that far away.
    std::optional<Date> projectedDate{};
    // Calendar days to the target, rounded up; absent when insufficient.
    std::optional<std::int64_t> daysRemaining{};
    // A pace above 0 and words left to write.
    bool isSufficient = false;

    friend bool operator==(const CompletionProjection&, const CompletionProjection&) = default;

    static CompletionProjection decodeJson(const json::Reader& reader);
    void encodeJson(json::Writer& writer) const;
};

// One project's recorded writing (completed sessions only) and its completion projections.
struct ProjectStatistics {
    Project project{};
    std::int64_t netWords = 0;
    std::int64_t wordsAdded = 0;
    std::int64_t wordsRemoved = 0;
    double totalActiveSeconds = 0;
    std::int64_t sessionCount = 0;
    // Distinct calendar days on which a completed session started.
    std::int64_t writingDays = 0;
    double averageWordsPerDay = 0;
    double averageWordsPerSession = 0;
    // The latest end of a completed session.
    std::optional<Date> lastActivity{};
    // Empty without a target; else the 7-day, 30-day and project-average projections.
    std::vector<CompletionProjection> projections{};

    // Absent without a target; else what is left to it, never below 0.
    std::optional<std::int64_t> wordsRemaining() const;
    // Absent without a positive target; else the current count's share of it, in [0, 1].
    std::optional<double> progress() const;
    // Absent without active time.
    std::optional<double> wordsPerHour() const;

    friend bool operator==(const ProjectStatistics&, const ProjectStatistics&) = default;

    static ProjectStatistics decodeJson(const json::Reader& reader);
    void encodeJson(json::Writer& writer) const;
};

}  // namespace lexmoor

template <>
struct std::hash<lexmoor::CompletionProjection> {
    std::size_t operator()(const lexmoor::CompletionProjection& value) const noexcept;
};

template <>
struct std::hash<lexmoor::ProjectStatistics> {
    std::size_t operator()(const lexmoor::ProjectStatistics& value) const noexcept;
};
