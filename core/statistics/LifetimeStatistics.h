#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "model/Date.h"
#include "model/Json.h"
#include "statistics/PeriodStatistics.h"

namespace lexmoor {

// The whole writing history in one record.
struct LifetimeStatistics {
    std::int64_t lifetimeNetWords = 0;
    std::int64_t wordsAdded = 0;
    std::int64_t wordsRemoved = 0;
    // Aggregates that qualify under the streak threshold, schedule ignored.
    std::int64_t writingDays = 0;
    double totalActiveSeconds = 0;
    double totalFocusSeconds = 0;
    // Completed sessions only.
    std::int64_t totalSessions = 0;
    // Archived projects included.
    std::int64_t projectCount = 0;
    std::int64_t completedProjects = 0;
    std::optional<BestDay> bestDay{};
    std::optional<std::int64_t> bestSessionWords{};
    std::optional<std::string> bestSessionID{};
    std::optional<double> bestWordsPerMinute{};
    std::optional<double> bestWordsPerHour{};
    std::int64_t longestStreak = 0;
    std::int64_t currentStreak = 0;
    double averageWordsPerDay = 0;
    double averageWordsPerSession = 0;
    // The exact start of the earliest completed session.
    std::optional<Date> firstTrackedDay{};
    // "%04d" and "%04d-%02d" keys with the greatest summed net words.
    std::optional<std::string> mostProductiveYear{};
    std::optional<std::string> mostProductiveMonth{};
    // Wall-clock span of the longest completed session.
    double longestSessionSeconds = 0;

    friend bool operator==(const LifetimeStatistics&, const LifetimeStatistics&) = default;

    static LifetimeStatistics decodeJson(const json::Reader& reader);
    void encodeJson(json::Writer& writer) const;
};

}  // namespace lexmoor

template <>
struct std::hash<lexmoor::LifetimeStatistics> {
    std::size_t operator()(const lexmoor::LifetimeStatistics& value) const noexcept;
};
