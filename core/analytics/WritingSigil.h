#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/Date.h"

namespace lexmoor {

// A circular emblem of the writer's rhythm: 24 hour spokes, 7 weekday rings, recent-day
// beads and a core that grows with lifetime words. Made by WritingSigilBuilder.
struct WritingSigil {
    struct Bead {
        Date date;
        std::int64_t words = 0;

        // A day of net deletions counts as written.
        bool written() const { return words != 0; }

        friend bool operator==(const Bead&, const Bead&) = default;
    };

    // 24 lengths 0 to 1, index 0 for the hour after midnight.
    std::vector<double> hourSpokes{};
    // 7 strengths 0 to 1, index 0 for Sunday.
    std::vector<double> weekdayRings{};
    std::vector<std::int64_t> hourWords{};
    std::vector<std::int64_t> weekdayWords{};
    std::vector<Bead> recentDays{};
    // 0 to 1.
    double coreFraction = 0;
    // Peak hour / 24.
    double hue = 0;
    std::uint64_t seed = 0;
    std::string titleSymbol{};
    // As given, negative totals included.
    std::int64_t allTimeWords = 0;

    // Lowest index of the largest hour or weekday total; nothing when none is positive.
    std::optional<std::int64_t> peakHour() const;
    std::optional<std::int64_t> peakWeekday() const;

    friend bool operator==(const WritingSigil&, const WritingSigil&) = default;
};

}  // namespace lexmoor
