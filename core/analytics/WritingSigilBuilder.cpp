#include "analytics/WritingSigilBuilder.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "analytics/IdentitySeed.h"

namespace lexmoor::WritingSigilBuilder {

namespace {

constexpr std::size_t hours = 24;
constexpr std::size_t weekdays = 7;

// The largest entry, at least 1 (1 for an empty list).
std::int64_t peakOf(std::span<const std::int64_t> values) {
    std::int64_t peak = 1;
    for (const std::int64_t value : values) {
        peak = std::max(peak, value);
    }
    return peak;
}

}  // namespace

WritingSigil sigil(std::uint64_t seed, const WriterIdentityInputs& inputs,
                   std::vector<WritingSigil::Bead> recentDays, std::string titleSymbol) {
    WritingSigil result;
    result.hourSpokes = normalized(inputs.hourHistogram, peakOf(inputs.hourHistogram), hours);
    result.weekdayRings =
        normalized(inputs.weekdayHistogram, peakOf(inputs.weekdayHistogram), weekdays);
    result.hue = static_cast<double>(peakHourOrMorning(inputs.hourHistogram)) / 24.0;
    // One is added as a double: the largest int64 plus one would overflow.
    const double words = static_cast<double>(std::max<std::int64_t>(inputs.allTimeWords, 0));
    result.coreFraction = std::min(1.0, std::log10(words + 1.0) / 6.0);
    result.hourWords = padded(inputs.hourHistogram, hours);
    result.weekdayWords = padded(inputs.weekdayHistogram, weekdays);
    result.recentDays = std::move(recentDays);
    result.seed = seed;
    result.titleSymbol = std::move(titleSymbol);
    result.allTimeWords = inputs.allTimeWords;
    return result;
}

std::vector<double> normalized(std::span<const std::int64_t> values, std::int64_t peak,
                               std::size_t count) {
    std::vector<double> result(count, 0.0);
    const std::size_t filled = std::min(count, values.size());
    for (std::size_t i = 0; i < filled; ++i) {
        const double share = static_cast<double>(values[i]) / static_cast<double>(peak);
        // A peak of 0 gives NaN or infinities; NaN reads as 0 like a negative share.
        result[i] = !(share > 0) ? 0.0 : std::min(share, 1.0);
    }
    return result;
}

std::vector<std::int64_t> padded(std::span<const std::int64_t> values, std::size_t count) {
    std::vector<std::int64_t> result(count, 0);
    std::copy_n(values.begin(), std::min(count, values.size()), result.begin());
    return result;
}

}  // namespace lexmoor::WritingSigilBuilder
