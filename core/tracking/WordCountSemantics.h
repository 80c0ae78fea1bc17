#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace lexmoor {

// What a session's word figures mean when all that is known are samples of a document's word
// count: the net change is the last count minus the first; additions and removals can only be
// estimated from the steps between samples. The reference definitions of these figures.
//
// Counts come from applications: a difference that does not fit in 64 bits gives no net
// change, and estimated sums stop at the largest value instead of wrapping.
class WordCountSemantics {
  public:
    WordCountSemantics() = delete;

    struct Change {
        std::optional<std::int64_t> startingWordCount = std::nullopt;
        std::optional<std::int64_t> endingWordCount = std::nullopt;
        std::optional<std::int64_t> netChange = std::nullopt;
        // Known only with edit-level detail.
        std::optional<std::int64_t> wordsAdded = std::nullopt;
        std::optional<std::int64_t> wordsRemoved = std::nullopt;

        // "Net manuscript change" with a net change, "Unavailable" without.
        std::string_view changeLabel() const;
        bool hasEditLevelDetail() const { return wordsAdded || wordsRemoved; }

        friend bool operator==(const Change&, const Change&) = default;
    };

    // Sums of the rises and of the falls between neighbouring samples, both 0 or more.
    struct GrossChange {
        std::int64_t added = 0;
        std::int64_t removed = 0;

        friend bool operator==(const GrossChange&, const GrossChange&) = default;
    };

    // ending - starting; absent when either is.
    static std::optional<std::int64_t> netChange(std::optional<std::int64_t> starting,
                                                 std::optional<std::int64_t> ending);
    // Last minus first of counts in time order; absent for none, 0 for one.
    static std::optional<std::int64_t> netChange(std::span<const std::int64_t> counts);
    // Absent for fewer than two counts.
    static std::optional<GrossChange> estimatedGrossChange(std::span<const std::int64_t> counts);
    // First, last and net of the counts; samples give no edit-level detail.
    static Change change(std::span<const std::int64_t> counts);
};

}  // namespace lexmoor
