#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "model/Date.h"
#include "model/Json.h"

namespace lexmoor {

// The summary of one calendar day of writing, derived from that day's sessions and rebuilt
// freely. Nothing ties `dayKey` to `date`, and counts may be negative (a day of cutting).
// Build with designated initializers; the two optional fields left out are absent, and callers
// give every other field.
struct DailyAggregate {
    // "YYYY-MM-DD" as the calendar context forms it; identifies the aggregate.
    std::string dayKey{};
    // The start of that day in the calendar context used to build it.
    Date date{};
    std::int64_t wordsAdded = 0;
    std::int64_t wordsRemoved = 0;
    std::int64_t netWords = 0;
    // The parts of the sessions' active and focus time that fell on this day.
    double activeSeconds = 0;
    double focusSeconds = 0;
    std::int64_t sessionCount = 0;
    // Distinct projects among the sessions; sessions without a project add none.
    std::int64_t projectCount = 0;
    std::optional<Date> firstSessionAt{};
    std::optional<Date> lastSessionAt{};

    const std::string& id() const { return dayKey; }

    // Sessions were counted and they changed the text or held active time; a negative net
    // change counts.
    bool isWritingDay() const { return sessionCount > 0 && (netWords != 0 || activeSeconds > 0); }

    friend bool operator==(const DailyAggregate&, const DailyAggregate&) = default;

    static DailyAggregate decodeJson(const json::Reader& reader);
    void encodeJson(json::Writer& writer) const;
};

}  // namespace lexmoor
