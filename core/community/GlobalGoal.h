#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

#include "service-client/WireReader.h"

namespace lexmoor {

// The community's shared word goal as the service reports it to one writer. Read straight
// from the reply; every value is the service's.
struct GlobalGoal {
    std::int64_t totalWords = 0;
    std::int64_t currentMilestone = 0;
    std::optional<std::int64_t> previousMilestone = std::nullopt;
    std::int64_t userWords = 0;
    // Percent: 0.5 means half of one per cent.
    double userSharePercent = 0;
    // Fraction towards the current milestone.
    double progress = 0;

    // `currentMilestone` minus `totalWords`, 0 when that is not positive. Both come from the
    // service, so the difference saturates instead of overflowing.
    std::int64_t wordsStillNeeded() const;

    friend bool operator==(const GlobalGoal&, const GlobalGoal&) = default;
    static GlobalGoal decodeWire(const wire::Reader& reader);
};

}  // namespace lexmoor

template <>
struct std::hash<lexmoor::GlobalGoal> {
    std::size_t operator()(const lexmoor::GlobalGoal& value) const noexcept;
};
