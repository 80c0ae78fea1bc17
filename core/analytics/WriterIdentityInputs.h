#pragma once

#include <cstdint>
#include <vector>

namespace lexmoor {

// The lifetime figures the writer's title, DNA and sigil are derived from. Filled by the
// application state from the statistics; the builders accept histograms of any length.
struct WriterIdentityInputs {
    // Lifetime net words; negative after heavy deletions.
    std::int64_t allTimeWords = 0;
    std::int64_t sessions = 0;
    std::int64_t currentStreak = 0;
    std::int64_t longestStreak = 0;
    double averageWordsPerSession = 0;
    // The longest completed session; 0 without sessions.
    double longestSessionSeconds = 0;
    // Words per hour of the day, index 0 for the hour after midnight (24 entries).
    std::vector<std::int64_t> hourHistogram{};
    // Words per weekday, index 0 for Sunday (7 entries).
    std::vector<std::int64_t> weekdayHistogram{};
};

}  // namespace lexmoor
