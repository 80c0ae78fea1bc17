#include "analytics/WriterVitality.h"

#include <algorithm>

namespace lexmoor::WriterVitality {

namespace {

// Below `low` (or NaN) becomes `low`, above `high` becomes `high`.
double limited(double value, double low, double high) {
    if (!(value >= low)) {
        return low;
    }
    return value > high ? high : value;
}

}  // namespace

FlameState flame(bool isSessionOpen, SessionState sessionState,
                 std::optional<double> secondsSinceActivity, std::int64_t todayWords,
                 std::optional<std::int64_t> dailyGoalWords, std::int64_t streak) {
    FlameState state;
    state.isActive = isSessionOpen && sessionState == SessionState::active &&
                     (!secondsSinceActivity || *secondsSinceActivity <= activeWindow);

    if (dailyGoalWords && *dailyGoalWords > 0) {
        state.goalFraction = limited(
            static_cast<double>(todayWords) / static_cast<double>(*dailyGoalWords), 0.0, 1.0);
        state.goalReached = todayWords >= *dailyGoalWords;
    } else {
        state.goalFraction = todayWords > 0 ? 0.4 : 0.0;
        state.goalReached = false;
    }

    const double streakPart =
        std::min(0.12, 0.01 * static_cast<double>(std::max<std::int64_t>(streak, 0)));
    // Summed in this order so the same figures give the same bits everywhere.
    double raw = 0.5 * state.goalFraction + 0.12 + streakPart;
    if (state.isActive) {
        raw += 0.33;
    }
    if (state.goalReached) {
        raw += 0.2;
    }
    state.intensity = limited(raw, 0.0, 1.0);
    state.level = state.intensity >= 0.7    ? FlameState::Level::blazing
                  : state.intensity >= 0.35 ? FlameState::Level::steady
                                            : FlameState::Level::embers;
    return state;
}

}  // namespace lexmoor::WriterVitality
