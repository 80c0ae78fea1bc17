#include "analytics/WritingSigil.h"

#include <algorithm>

namespace lexmoor {

namespace {

std::optional<std::int64_t> peakIndex(const std::vector<std::int64_t>& words) {
    if (words.empty()) {
        return std::nullopt;
    }
    // max_element keeps the first of equal largest entries.
    const auto largest = std::max_element(words.begin(), words.end());
    if (*largest <= 0) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(largest - words.begin());
}

}  // namespace

std::optional<std::int64_t> WritingSigil::peakHour() const {
    return peakIndex(hourWords);
}

std::optional<std::int64_t> WritingSigil::peakWeekday() const {
    return peakIndex(weekdayWords);
}

}  // namespace lexmoor
