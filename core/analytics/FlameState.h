#pragma once

#include <array>

#include "model/EnumTable.h"

namespace lexmoor {

// The live sign of writing drawn by the status surfaces. Made by WriterVitality::flame.
struct FlameState {
    enum class Level { embers, steady, blazing };

    // 0 to 1.
    double intensity = 0.12;
    Level level = Level::embers;
    // Typing in an open session right now.
    bool isActive = false;
    // Part of today's word goal reached, 0 to 1 (0.4 with words but no goal).
    double goalFraction = 0;
    bool goalReached = false;

    // The flame shown before the first computation; also what nothing at all computes to.
    static const FlameState idle;

    friend bool operator==(const FlameState&, const FlameState&) = default;
};

inline constexpr FlameState FlameState::idle{};

// The display text is the level's title.
template <>
struct EnumTable<FlameState::Level> {
    using L = FlameState::Level;
    static constexpr std::array entries{
        EnumEntry<L>{L::embers, "embers", "Embers"},
        EnumEntry<L>{L::steady, "steady", "Steady"},
        EnumEntry<L>{L::blazing, "blazing", "Blazing"},
    };
};

inline std::string_view title(FlameState::Level level) {
    return displayName(level);
}

}  // namespace lexmoor
