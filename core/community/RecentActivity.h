#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "service-client/WireReader.h"

namespace lexmoor {

// A writer's recent output as the service summarises it on a public profile. Everything is
// kept as received: nothing checks that the series has `days` elements or matches the totals.
struct RecentActivity {
    struct Day {
        // The day exactly as the service writes it; never parsed.
        std::string date;
        // May be negative.
        std::int64_t value = 0;

        friend bool operator==(const Day&, const Day&) = default;
        static Day decodeWire(const wire::Reader& reader);
    };

    std::int64_t days = 0;
    std::vector<Day> series;
    std::int64_t weekNetWords = 0;
    std::int64_t monthNetWords = 0;
    std::int64_t activeDays = 0;

    friend bool operator==(const RecentActivity&, const RecentActivity&) = default;
    static RecentActivity decodeWire(const wire::Reader& reader);
};

}  // namespace lexmoor

template <>
struct std::hash<lexmoor::RecentActivity::Day> {
    std::size_t operator()(const lexmoor::RecentActivity::Day& value) const noexcept;
};

template <>
struct std::hash<lexmoor::RecentActivity> {
    std::size_t operator()(const lexmoor::RecentActivity& value) const noexcept;
};
