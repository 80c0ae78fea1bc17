#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "model/Date.h"
#include "model/Json.h"

namespace lexmoor {

// The figures the local community publishes for one writer, taken at `updatedAt`. Lives only
// in the community file; never sent to the service. All nine keys are required.
struct PublicStats {
    // Net words (additions minus removals) of all time, of the calendar week and of the
    // calendar month that hold `updatedAt`.
    std::int64_t allTimeWords = 0;
    std::int64_t wordsThisWeek = 0;
    std::int64_t wordsThisMonth = 0;
    // Active writing time of all time; may carry a fraction.
    double activeSeconds = 0;
    std::int64_t sessions = 0;
    std::int64_t writingDays = 0;
    std::int64_t currentStreak = 0;
    std::int64_t longestStreak = 0;
    Date updatedAt{};

    friend bool operator==(const PublicStats&, const PublicStats&) = default;

    // In the file's text form `updatedAt` is UTC with whole seconds and "Z"; writing cuts it
    // to the second. Writing fails for a non-finite `activeSeconds`.
    static PublicStats decodeJson(const json::Reader& reader);
    void encodeJson(json::Writer& writer) const;
};

}  // namespace lexmoor

template <>
struct std::hash<lexmoor::PublicStats> {
    std::size_t operator()(const lexmoor::PublicStats& value) const noexcept;
};
