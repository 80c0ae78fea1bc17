#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "analytics/GroupedNumberFormatter.h"
#include "model/HashCombine.h"
#include "services/AchievementUnit.h"
#include "statistics/LifetimeStatistics.h"

namespace lexmoor {

// One milestone of the writer's whole history, measured afresh each time it is asked for:
// nothing about it is stored. Identified by `id`; the writer card's palettes are unlocked by
// these ids, so they never change.
struct Achievement {
    std::string id;
    std::string title;
    std::string detail;
    bool isUnlocked = false;
    double currentValue = 0;
    double threshold = 0;
    AchievementUnit unit = AchievementUnit::words;
    // The name of the symbol the achievements screen draws; the screen maps it to its icon.
    std::string symbol;

    // currentValue over threshold within [0, 1]; 0 without a positive threshold.
    double progress() const;
    // Rounded (halves away from zero) and grouped for the writer's locale.
    std::string currentText(
        const GroupedNumberFormatter& numbers = GroupedNumberFormatter::current()) const;
    std::string targetText(
        const GroupedNumberFormatter& numbers = GroupedNumberFormatter::current()) const;
    // "250 / 1,000 words".
    std::string progressText(
        const GroupedNumberFormatter& numbers = GroupedNumberFormatter::current()) const;
    // "750 words to go"; absent once unlocked or reached. One takes the unit's singular
    // ("1 project to go"), as the unit after the target does ("0 / 1 project").
    std::optional<std::string> remainingText(
        const GroupedNumberFormatter& numbers = GroupedNumberFormatter::current()) const;

    friend bool operator==(const Achievement&, const Achievement&) = default;
};

// The nine achievements in their fixed order, measured against the lifetime figures and the
// number of synchronised sprints completed with a friend (a negative count reads as 0).
std::vector<Achievement> achievementCatalogue(const LifetimeStatistics& lifetime,
                                              std::int64_t syncedSprints);

}  // namespace lexmoor

template <>
struct std::hash<lexmoor::Achievement> {
    std::size_t operator()(const lexmoor::Achievement& value) const noexcept {
        return lexmoor::HashCombiner()
            .add(value.id)
            .add(value.title)
            .add(value.detail)
            .add(value.isUnlocked)
            .add(value.currentValue)
            .add(value.threshold)
            .add(value.unit)
            .add(value.symbol)
            .value();
    }
};
