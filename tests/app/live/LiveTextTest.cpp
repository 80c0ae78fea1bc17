// The live surfaces' texts: the tray label's session summary and today line, and the sprint
// clock every surface shares.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/support/ZoneAndLocale.h"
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

// A tray icon carries no text: its tool tip and the menu's first line say the label in words.
TEST(LiveText, TheTraySaysTheLabelInWordsWithTheStreakAndTheRunningSprint) {
    testing::ZoneAndLocale english("UTC", QStringLiteral("en_US"));
    UserSettings on;
    on.menuBarShowsWordCount = true;
    SprintSnapshot sprint;
    sprint.isActive = true;
    sprint.remainingSeconds = 11 * 60 + 5;
    sprint.netWords = 1;
    const struct {
        const char* name;
        TrackingSnapshot snapshot;
        std::int64_t today;
        std::int64_t streak;
        bool sprinting;
        const char* spoken;
        const char* toolTip;
    } cases[] = {
        {"nothing yet", TrackingSnapshot::idle(), 0, 0, false, "0 words today", "0 words today"},
        {"one word", TrackingSnapshot::idle(), 1, 1, false, "1 word today",
         "1 word today\n1 day streak"},
        {"grouped", TrackingSnapshot::idle(), 12345, 3, false, "12,345 words today",
         "12,345 words today\n3 day streak"},
        {"session", sessionSnapshot(SessionState::active, 754, 1234), 0, 0, false,
         "+1,234 words in 12m this session", "+1,234 words in 12m this session"},
        {"one-word session", sessionSnapshot(SessionState::paused, 42, 1), 0, 0, false,
         "+1 word in 42s this session", "+1 word in 42s this session"},
        {"count unknown", sessionSnapshot(SessionState::focused, 30, std::nullopt), 0, 0, true,
         "30s this session", "30s this session\nSprint: 12 min left · +1 word"},
        {"losing words", sessionSnapshot(SessionState::active, 60, -2), 0, 0, false,
         "-2 words in 1m this session", "-2 words in 1m this session"},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.name);
        TrackingSnapshot snapshot = item.snapshot;
        snapshot.todayNetWords = item.today;
        const SprintSnapshot& running = item.sprinting ? sprint : SprintSnapshot::idle();
        EXPECT_EQ(MenuBarLabel::spokenText(on, snapshot), QString::fromUtf8(item.spoken));
        EXPECT_EQ(MenuBarLabel::toolTipText(on, snapshot, item.streak, running),
                  QString::fromUtf8(item.toolTip));
        UserSettings off = on;
        off.menuBarShowsWordCount = false;
        EXPECT_EQ(MenuBarLabel::spokenText(off, snapshot), std::nullopt);
        EXPECT_EQ(MenuBarLabel::toolTipText(off, snapshot, item.streak, running), "Quorvane");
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
