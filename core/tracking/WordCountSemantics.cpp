#include "tracking/WordCountSemantics.h"

#include "model/Numeric.h"

namespace lexmoor {

std::string_view WordCountSemantics::Change::changeLabel() const {
    return netChange ? "Net manuscript change" : "Unavailable";
}

std::optional<std::int64_t> WordCountSemantics::netChange(std::optional<std::int64_t> starting,
                                                          std::optional<std::int64_t> ending) {
    if (!starting || !ending) {
        return std::nullopt;
    }
    std::int64_t difference = 0;
    if (__builtin_sub_overflow(*ending, *starting, &difference)) {
        return std::nullopt;
    }
    return difference;
}

std::optional<std::int64_t> WordCountSemantics::netChange(std::span<const std::int64_t> counts) {
    if (counts.empty()) {
        return std::nullopt;
    }
    return netChange(counts.front(), counts.back());
}

std::optional<WordCountSemantics::GrossChange> WordCountSemantics::estimatedGrossChange(
    std::span<const std::int64_t> counts) {
    if (counts.size() < 2) {
        return std::nullopt;
    }
    GrossChange gross;
    for (std::size_t i = 1; i < counts.size(); ++i) {
        const std::int64_t previous = counts[i - 1];
        const std::int64_t current = counts[i];
        if (current > previous) {
            gross.added = saturatingAdd(gross.added, saturatingSubtract(current, previous));
        } else if (current < previous) {
            gross.removed = saturatingAdd(gross.removed, saturatingSubtract(previous, current));
        }
    }
    return gross;
}

WordCountSemantics::Change WordCountSemantics::change(std::span<const std::int64_t> counts) {
    if (counts.empty()) {
        return Change{};
    }
    return Change{.startingWordCount = counts.front(),
                  .endingWordCount = counts.back(),
                  .netChange = netChange(counts.front(), counts.back()),
                  .wordsAdded = std::nullopt,
                  .wordsRemoved = std::nullopt};
}

}  // namespace lexmoor
