#pragma once

#include <array>
#include <string_view>

#include "model/EnumTable.h"

namespace lexmoor {

// What a day needs to count towards the writing streak. Stored as the case name.
enum class StreakThresholdKind {
    anyWriting,
    words100,
    words250,
    words500,
    custom,
};

template <>
struct EnumTable<StreakThresholdKind> {
    static constexpr std::array entries{
        EnumEntry<StreakThresholdKind>{StreakThresholdKind::anyWriting, "anyWriting",
                                       "Any writing activity"},
        EnumEntry<StreakThresholdKind>{StreakThresholdKind::words100, "words100", "100 words"},
        EnumEntry<StreakThresholdKind>{StreakThresholdKind::words250, "words250", "250 words"},
        EnumEntry<StreakThresholdKind>{StreakThresholdKind::words500, "words500", "500 words"},
        EnumEntry<StreakThresholdKind>{StreakThresholdKind::custom, "custom", "Custom"},
    };
};

}  // namespace lexmoor
