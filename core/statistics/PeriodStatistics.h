#pragma once

#include <cstdint>
#include <optional>

#include "model/Date.h"
#include "model/Json.h"

namespace lexmoor {

// The best day of a range or of all time.
struct BestDay {
    // The stored aggregate's date: the start of that day.
    Date date{};
    // May be 0 or negative.
    std::int64_t words = 0;

    friend bool operator==(const BestDay&, const BestDay&) = default;

    static BestDay decodeJson(const json::Reader& reader);
    void encodeJson(json::Writer& writer) const;
};

// The figures of a range of calendar days [startDate, endDate).
struct PeriodStatistics {
    Date startDate{};
    Date endDate{};
    std::int64_t netWords = 0;
    std::int64_t wordsAdded = 0;
    std::int64_t wordsRemoved = 0;
    double activeSeconds = 0;
    double focusSeconds = 0;
    std::int64_t sessions = 0;
    // Days that qualify under the streak threshold, schedule ignored.
    std::int64_t writingDays = 0;
    // Days the writing schedule enables, future days included.
    std::int64_t scheduledDays = 0;
    double averageWordsPerDay = 0;
    double averageWordsPerSession = 0;
    std::optional<BestDay> bestDay{};
    // Of the whole history, the same for every range.
    std::int64_t currentStreak = 0;
    std::int64_t longestStreak = 0;
    // Net words over the matching words goal's target; not clamped.
    std::optional<double> goalCompletion{};

    friend bool operator==(const PeriodStatistics&, const PeriodStatistics&) = default;

    static PeriodStatistics decodeJson(const json::Reader& reader);
    void encodeJson(json::Writer& writer) const;
};

}  // namespace lexmoor

template <>
struct std::hash<lexmoor::BestDay> {
    std::size_t operator()(const lexmoor::BestDay& value) const noexcept;
};

template <>
struct std::hash<lexmoor::PeriodStatistics> {
    std::size_t operator()(const lexmoor::PeriodStatistics& value) const noexcept;
};
