#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/Date.h"
#include "model/Json.h"

namespace lexmoor {

// The current and longest run of qualifying scheduled days.
struct StreakStatistics {
    std::int64_t currentStreak = 0;
    std::int64_t longestStreak = 0;
    // 0: any writing counts.
    std::int64_t thresholdWords = 0;
    // The latest qualifying aggregate's date, schedule ignored (a future one counts).
    std::optional<Date> lastWritingDay{};
    // Weekdays (1 Sunday to 7 Saturday) of the enabled schedule entries, in schedule order;
    // empty when none is enabled, and then every day is scheduled.
    std::vector<std::int64_t> scheduledWeekdays{};

    friend bool operator==(const StreakStatistics&, const StreakStatistics&) = default;

    static StreakStatistics decodeJson(const json::Reader& reader);
    void encodeJson(json::Writer& writer) const;
};

// One run of consecutive qualifying scheduled days; unscheduled days inside it do not count.
struct StreakRun {
    // Start of the first and of the last qualifying day.
    Date start{};
    Date end{};
    std::int64_t length = 0;
    // Only the run still open at today.
    bool isCurrent = false;

    // The start as seconds since 1970 in its shortest round-trip text, whole numbers with ".0".
    std::string id() const;

    friend bool operator==(const StreakRun&, const StreakRun&) = default;
};

}  // namespace lexmoor

template <>
struct std::hash<lexmoor::StreakStatistics> {
    std::size_t operator()(const lexmoor::StreakStatistics& value) const noexcept;
};

template <>
struct std::hash<lexmoor::StreakRun> {
    std::size_t operator()(const lexmoor::StreakRun& value) const noexcept;
};
