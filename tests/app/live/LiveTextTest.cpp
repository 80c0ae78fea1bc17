// The live surfaces' texts: the tray label's session summary and today line, and the sprint
// clock every surface shares.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "live/MenuBarLabel.h"
#include "live/SprintCountdownRing.h"

namespace lexmoor::app {
namespace {

TrackingSnapshot sessionSnapshot(SessionState state, double activeSeconds,
                                 std::optional<std::int64_t> netWords) {
    TrackingSnapshot snapshot = TrackingSnapshot::idle();
    snapshot.state = state;
    snapshot.currentSessionActiveSeconds = activeSeconds;
    snapshot.currentSessionNetWords = netWords;
    return snapshot;
}

TEST(LiveText, SessionSummarySignsTheCountAndAddsTheActiveTime) {
    const struct {
        std::optional<std::int64_t> netWords;
        double seconds;
        const char* expected;
    } cases[] = {
        {1234, 754, "+1.2k · 12m"},
        {0, 42, "0 · 42s"},
        {-15, 3700, "-15 · 1h 1m"},
        {std::nullopt, 30, "30s"},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.expected);
        EXPECT_EQ(MenuBarLabel::liveSessionText(
                      sessionSnapshot(SessionState::active, item.seconds, item.netWords)),
                  QString::fromUtf8(item.expected));
    }
}

TEST(LiveText, TodayLineShowsTheDayUnlessASessionIsOpenAndNothingWhenTurnedOff) {
    UserSettings on;
    on.menuBarShowsWordCount = true;
    const struct {
        const char* name;
        SessionState state;
        std::int64_t today;
        const char* expected;
    } cases[] = {
        {"none", SessionState::idle, 0, "0"},
        {"thousands", SessionState::idle, 1500, "1.5k"},
        {"millions", SessionState::idle, 2'500'000, "2.50M"},
        {"negative", SessionState::idle, -20, "-20"},
        // An ended session still carries its figures; the day is shown all the same.
        {"ended", SessionState::ended, 1500, "1.5k"},
        {"paused counts as open", SessionState::paused, 1500, "+250 · 5m"},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.name);
        TrackingSnapshot snapshot = sessionSnapshot(item.state, 300, 250);
        snapshot.todayNetWords = item.today;
        EXPECT_EQ(MenuBarLabel::text(on, snapshot), QString::fromUtf8(item.expected));
        UserSettings off = on;
        off.menuBarShowsWordCount = false;
        EXPECT_EQ(MenuBarLabel::text(off, snapshot), std::nullopt);
    }
}

TEST(LiveText, ClockFloorsRoundsHalfAwayAndNeverWrapsMinutes) {
    const struct {
        double seconds;
        const char* expected;
    } cases[] = {
        {-3, "00:00"},
        {0.4, "00:00"},
        {0.5, "00:01"},
        {59.4, "00:59"},
        {59.5, "01:00"},
        {1500, "25:00"},
        {3600, "60:00"},
        {5999.6, "100:00"},
        {std::nan(""), "00:00"},
        {std::numeric_limits<double>::infinity(), "00:00"},
        {-std::numeric_limits<double>::infinity(), "00:00"},
        {1e300, "00:00"},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.seconds);
        EXPECT_EQ(SprintCountdownRing::clock(item.seconds), QString::fromUtf8(item.expected));
    }
}

}  // namespace
}  // namespace lexmoor::app
