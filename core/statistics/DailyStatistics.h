#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "model/DailyAggregate.h"
#include "model/Date.h"
#include "model/Json.h"

namespace lexmoor {

// One calendar day's figures as the stored aggregate holds them; a day without an aggregate is
// the zero day.
struct DailyStatistics {
    Date date{};
    std::string dayKey{};
    std::int64_t wordsAdded = 0;
    std::int64_t wordsRemoved = 0;
    std::int64_t netWords = 0;
    double activeSeconds = 0;
    double focusSeconds = 0;
    std::int64_t sessionCount = 0;
    std::int64_t projectCount = 0;
    std::optional<Date> firstSessionAt{};
    std::optional<Date> lastSessionAt{};

    // Copies the aggregate field by field.
    static DailyStatistics fromAggregate(const DailyAggregate& aggregate);
    // All counts and durations 0, both times absent.
    static DailyStatistics zeroDay(Date dayStart, std::string dayKey);

    // No word threshold: any sessions with words or active time.
    bool isWritingDay() const { return sessionCount > 0 && (netWords != 0 || activeSeconds > 0); }
    double averageSessionSeconds() const;
    std::optional<double> wordsPerMinute() const;

    friend bool operator==(const DailyStatistics&, const DailyStatistics&) = default;

    static DailyStatistics decodeJson(const json::Reader& reader);
    void encodeJson(json::Writer& writer) const;
};

}  // namespace lexmoor

template <>
struct std::hash<lexmoor::DailyStatistics> {
    std::size_t operator()(const lexmoor::DailyStatistics& value) const noexcept;
};
