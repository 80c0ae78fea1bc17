#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "model/Json.h"

namespace lexmoor {

// One hour of the day (0 to 23 in the calendar's zone).
struct HourPattern {
    std::int64_t hour = 0;
    // Net words credited to the hour; may be negative.
    std::int64_t netWords = 0;
    double activeSeconds = 0;
    // Sessions that started in the hour.
    std::int64_t sessions = 0;

    friend bool operator==(const HourPattern&, const HourPattern&) = default;

    static HourPattern decodeJson(const json::Reader& reader);
    void encodeJson(json::Writer& writer) const;
};

// One calendar weekday (1 Sunday to 7 Saturday) of the sessions that started on it.
struct WeekdayPattern {
    std::int64_t weekday = 0;
    std::int64_t netWords = 0;
    double activeSeconds = 0;
    std::int64_t sessions = 0;
    // netWords / sessions; 0 without sessions.
    double averageWords = 0;

    friend bool operator==(const WeekdayPattern&, const WeekdayPattern&) = default;

    static WeekdayPattern decodeJson(const json::Reader& reader);
    void encodeJson(json::Writer& writer) const;
};

// When the writer writes, over the whole history of completed sessions.
struct ProductivityPatterns {
    // 24 entries, hours 0 to 23.
    std::vector<HourPattern> byHour{};
    // 7 entries, weekdays 1 to 7.
    std::vector<WeekdayPattern> byWeekday{};
    // The earliest hour (weekday) with the most net words; absent when none has more than 0.
    std::optional<std::int64_t> bestHour{};
    std::optional<std::int64_t> bestWeekday{};
    double averageSessionSeconds = 0;
    double averageSessionWords = 0;
    // At least 5 completed sessions, or sessions on at least 3 calendar days.
    bool hasSufficientData = false;

    friend bool operator==(const ProductivityPatterns&, const ProductivityPatterns&) = default;

    static ProductivityPatterns decodeJson(const json::Reader& reader);
    void encodeJson(json::Writer& writer) const;
};

}  // namespace lexmoor

template <>
struct std::hash<lexmoor::HourPattern> {
    std::size_t operator()(const lexmoor::HourPattern& value) const noexcept;
};

template <>
struct std::hash<lexmoor::WeekdayPattern> {
    std::size_t operator()(const lexmoor::WeekdayPattern& value) const noexcept;
};

template <>
struct std::hash<lexmoor::ProductivityPatterns> {
    std::size_t operator()(const lexmoor::ProductivityPatterns& value) const noexcept;
};
