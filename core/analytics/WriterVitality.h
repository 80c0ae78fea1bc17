#pragma once

#include <cstdint>
#include <optional>

#include "analytics/FlameState.h"
#include "model/SessionState.h"

namespace lexmoor::WriterVitality {

// How recent the last input must be, in seconds, for an open active session to count.
inline constexpr double activeWindow = 5;

// The flame from the live figures. No seconds since activity means "no activity time known",
// which does not stop an active session from counting; a daily goal of 0 or less is no goal.
FlameState flame(bool isSessionOpen, SessionState sessionState,
                 std::optional<double> secondsSinceActivity, std::int64_t todayWords,
                 std::optional<std::int64_t> dailyGoalWords, std::int64_t streak);

}  // namespace lexmoor::WriterVitality
