#pragma once

#include <array>

#include "model/EnumTable.h"

namespace lexmoor {

// What an achievement's measure counts. Stored as the case name.
enum class AchievementUnit { words, days, sessions, projects, synced };

template <>
struct EnumTable<AchievementUnit> {
    static constexpr std::array entries{
        EnumEntry<AchievementUnit>{AchievementUnit::words, "words", "words"},
        EnumEntry<AchievementUnit>{AchievementUnit::days, "days", "days"},
        EnumEntry<AchievementUnit>{AchievementUnit::sessions, "sessions", "sessions"},
        EnumEntry<AchievementUnit>{AchievementUnit::projects, "projects", "projects"},
        EnumEntry<AchievementUnit>{AchievementUnit::synced, "synced", "synced sprints"},
    };
};

}  // namespace lexmoor
