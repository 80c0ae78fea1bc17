#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>

#include "analytics/FlameState.h"
#include "analytics/WriterVitality.h"
#include "model/SessionState.h"

namespace lexmoor {
namespace {

using Level = FlameState::Level;

TEST(WriterVitality, FlameCases) {
    struct Case {
        const char* name;
        bool open;
        SessionState state;
        std::optional<double> sinceActivity;
        std::int64_t todayWords;
        std::optional<std::int64_t> goal;
        std::int64_t streak;
        double intensity;
        Level level;
        bool isActive;
        double goalFraction;
        bool goalReached;
    };
    const std::optional<double> none;
    const std::optional<std::int64_t> noGoal;
    const Case cases[] = {
        {"nothing at all", false, SessionState::idle, none, 0, noGoal, 0, 0.12, Level::embers,
         false, 0, false},
        {"typing towards half the goal", true, SessionState::active, 1.0, 250, 500, 5, 0.75,
         Level::blazing, true, 0.5, false},
        {"goal passed, streak part capped", false, SessionState::idle, none, 600, 500, 20, 0.94,
         Level::blazing, false, 1, true},
        {"words without goal", false, SessionState::idle, none, 10, noGoal, 5, 0.37, Level::steady,
         false, 0.4, false},
        {"words without goal, no streak", false, SessionState::idle, none, 10, noGoal, 0, 0.32,
         Level::embers, false, 0.4, false},
        {"steady threshold reached exactly", false, SessionState::idle, none, 10, noGoal, 3, 0.35,
         Level::steady, false, 0.4, false},
        {"paused is never active", true, SessionState::paused, 0.0, 0, noGoal, 0, 0.12,
         Level::embers, false, 0, false},
        {"focused is never active", true, SessionState::focused, 0.0, 0, noGoal, 0, 0.12,
         Level::embers, false, 0, false},
        {"active without activity time", true, SessionState::active, none, 0, noGoal, 0, 0.45,
         Level::steady, true, 0, false},
        {"active at the window's edge", true, SessionState::active, 5.0, 0, noGoal, 0, 0.45,
         Level::steady, true, 0, false},
        {"input 6 seconds ago", true, SessionState::active, 6.0, 0, noGoal, 0, 0.12, Level::embers,
         false, 0, false},
        {"closed session never active", false, SessionState::active, 0.0, 0, noGoal, 0, 0.12,
         Level::embers, false, 0, false},
        {"goal of zero is no goal", false, SessionState::idle, none, 10, 0, 0, 0.32, Level::embers,
         false, 0.4, false},
        {"negative words against a goal", false, SessionState::idle, none, -40, 500, 0, 0.12,
         Level::embers, false, 0, false},
        {"negative streak counts as 0", false, SessionState::idle, none, 0, noGoal, -9, 0.12,
         Level::embers, false, 0, false},
        {"everything at its highest", true, SessionState::active, 0.5, 900, 500, 400, 1.0,
         Level::blazing, true, 1, true},
        {"extreme words", false, SessionState::idle, none, std::numeric_limits<std::int64_t>::max(),
         std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::max(), 0.94,
         Level::blazing, false, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FlameState flame =
            WriterVitality::flame(c.open, c.state, c.sinceActivity, c.todayWords, c.goal, c.streak);
        EXPECT_NEAR(flame.intensity, c.intensity, 1e-12);
        EXPECT_EQ(flame.level, c.level);
        EXPECT_EQ(flame.isActive, c.isActive);
        EXPECT_EQ(flame.goalFraction, c.goalFraction);
        EXPECT_EQ(flame.goalReached, c.goalReached);
    }
}

TEST(WriterVitality, IdleIsWhatNothingComputesTo) {
    EXPECT_EQ(WriterVitality::flame(false, SessionState::idle, std::nullopt, 0, std::nullopt, 0),
              FlameState::idle);
    EXPECT_EQ(FlameState::idle.intensity, 0.12);
    EXPECT_EQ(FlameState::idle.level, Level::embers);
    EXPECT_EQ(title(Level::steady), "Steady");
    EXPECT_EQ(rawValue(Level::blazing), "blazing");
}

}  // namespace
}  // namespace lexmoor
