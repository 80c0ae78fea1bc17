#pragma once

#include <cstdint>
#include <optional>

#include "model/Sprint.h"

namespace lexmoor {

// The live view of the running sprint that the sprint service republishes every second. The
// service computes every value; this is only its shape.
struct SprintSnapshot {
    bool isActive = false;
    // Absent when no sprint runs.
    std::optional<Sprint> sprint = std::nullopt;
    // Never negative.
    double elapsedSeconds = 0;
    // Planned length minus elapsed time, never negative.
    double remainingSeconds = 0;
    // Net words of the engine's open session so far; 0 when there is none.
    std::int64_t netWords = 0;
    // Fraction of the planned length that has passed, 0 to 1.
    double progress = 0;
    // Fraction of the word target reached, at most 1; absent when the sprint has no target.
    std::optional<double> targetProgress = std::nullopt;

    // The snapshot while no sprint runs: inactive, no sprint, every figure 0, no target
    // progress. Made once, on first use.
    static const SprintSnapshot& idle() {
        static const SprintSnapshot snapshot{};
        return snapshot;
    }
};

}  // namespace lexmoor
