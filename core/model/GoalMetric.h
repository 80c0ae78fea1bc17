#pragma once

#include <array>
#include <string_view>

#include "model/EnumTable.h"

namespace lexmoor {

// What a goal or milestone counts. Stored as the case name.
enum class GoalMetric {
    words,
    activeMinutes,
    sessions,
};

template <>
struct EnumTable<GoalMetric> {
    static constexpr std::array entries{
        EnumEntry<GoalMetric>{GoalMetric::words, "words", "Words"},
        EnumEntry<GoalMetric>{GoalMetric::activeMinutes, "activeMinutes", "Active Minutes"},
        EnumEntry<GoalMetric>{GoalMetric::sessions, "sessions", "Sessions"},
    };
};

// The short unit shown after an amount.
constexpr std::string_view unit(GoalMetric metric) {
    switch (metric) {
        case GoalMetric::words:
            return "words";
        case GoalMetric::activeMinutes:
            return "min";
        case GoalMetric::sessions:
            return "sessions";
    }
    return "words";
}

}  // namespace lexmoor
