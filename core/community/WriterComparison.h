#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "analytics/GroupedNumberFormatter.h"

namespace lexmoor {

// One row of the comparison of the user with another writer; identified by `label`.
struct WriterComparison {
    std::string label;
    double you = 0;
    double them = 0;
    bool isTime = false;

    double delta() const { return you - them; }
    // A short duration when `isTime`, else the value rounded half away from zero with the
    // locale's grouping. NaN reads as 0; values beyond 64 bits saturate.
    std::string formattedYou(
        const GroupedNumberFormatter& numbers = GroupedNumberFormatter::current()) const;
    std::string formattedThem(
        const GroupedNumberFormatter& numbers = GroupedNumberFormatter::current()) const;
    // "+" for a delta of zero or more (and NaN, which reads as 0), else the minus sign U+2212,
    // followed by the magnitude formatted as the values are: "+0", "−500".
    std::string formattedDelta(
        const GroupedNumberFormatter& numbers = GroupedNumberFormatter::current()) const;

    friend bool operator==(const WriterComparison&, const WriterComparison&) = default;
};

}  // namespace lexmoor

template <>
struct std::hash<lexmoor::WriterComparison> {
    std::size_t operator()(const lexmoor::WriterComparison& value) const noexcept;
};
