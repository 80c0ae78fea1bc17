// Every text that puts a count before its noun, rendered with 0, 1 and 2: one takes the
// singular, and no other word of the text changes.

#include <gtest/gtest.h>

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "analytics/GroupedNumberFormatter.h"
#include "community/LeaderboardKind.h"
#include "design/Format.h"
#include "live/BuddySprintsSection.h"
#include "model/NumberText.h"
#include "screens/ScreenPieces.h"
#include "screens/community/CommunityData.h"
#include "screens/profiles/AuthorPageModel.h"
#include "services/Achievement.h"

namespace lexmoor::app {
namespace {

const GroupedNumberFormatter& english() {
    static const GroupedNumberFormatter numbers("en_US.UTF-8");
    return numbers;
}

// An achievement of `unit` still `remaining` short of a target of `target`.
Achievement achievement(AchievementUnit unit, double target, double remaining) {
    Achievement result;
    result.unit = unit;
    result.threshold = target;
    result.currentValue = target - remaining;
    return result;
}

// The "to go" text of an achievement of `unit` and `target` that is n short of it.
std::function<std::optional<std::string>(std::int64_t)> toGo(AchievementUnit unit, double target) {
    return [unit, target](std::int64_t n) {
        return achievement(unit, target, static_cast<double>(n)).remainingText(english());
    };
}

std::optional<std::string> fromQt(const std::optional<QString>& text) {
    return text ? std::optional<std::string>(text->toStdString()) : std::nullopt;
}

TEST(CountedTexts, OneTakesTheSingularAndEveryOtherWordStays) {
    using Render = std::function<std::optional<std::string>(std::int64_t)>;
    const QString word = QStringLiteral("word");
    const QString words = QStringLiteral("words");
    const struct {
        const char* name;
        Render render;
        // For 0, 1 and 2; absent where the text is not shown.
        std::optional<std::string> expected[3];
    } cases[] = {
        {"a count in the interface",
         [&](std::int64_t n) { return design::Format::counted(n, word, words).toStdString(); },
         {"0 words", "1 word", "2 words"}},
        {"a plain count in running text",
         [&](std::int64_t n) { return screens::plainCounted(n, word, words).toStdString(); },
         {"0 words", "1 word", "2 words"}},
        {"a count in the engine's texts",
         [](std::int64_t n) { return text::counted(n, "session", "sessions"); },
         {"0 sessions", "1 session", "2 sessions"}},
        {"a streak on a leaderboard",
         [](std::int64_t n) {
             return leaderboardkind::formatted(LeaderboardKind::longestStreak,
                                               static_cast<double>(n), english());
         },
         {"0 days", "1 day", "2 days"}},
        {"words to go",
         toGo(AchievementUnit::words, 1000),
         {std::nullopt, "1 word to go", "2 words to go"}},
        {"days to go",
         toGo(AchievementUnit::days, 30),
         {std::nullopt, "1 day to go", "2 days to go"}},
        {"sessions to go",
         toGo(AchievementUnit::sessions, 100),
         {std::nullopt, "1 session to go", "2 sessions to go"}},
        {"projects to go",
         toGo(AchievementUnit::projects, 2),
         {std::nullopt, "1 project to go", "2 projects to go"}},
        {"synced sprints to go",
         toGo(AchievementUnit::synced, 2),
         {std::nullopt, "1 synced sprint to go", "2 synced sprints to go"}},
        {"an achievement's target",
         [](std::int64_t n) {
             return achievement(AchievementUnit::projects, static_cast<double>(n), 0)
                 .progressText(english());
         },
         {"0 / 0 projects", "1 / 1 project", "2 / 2 projects"}},
        {"an author's recent days",
         [](std::int64_t n) { return screens::AuthorPageModel::recentSubtitle(n); },
         {"Last 0 days", "Last 1 day", "Last 2 days"}},
        {"a link's clicks",
         [](std::int64_t n) { return screens::AuthorPageModel::topLinkLine("Site", n); },
         {"Site: 0 clicks", "Site: 1 click", "Site: 2 clicks"}},
        {"writers who joined a challenge",
         [](std::int64_t n) { return screens::participantLine(n); },
         {"0 writers joined", "1 writer joined", "2 writers joined"}},
        {"synchronised sprints completed",
         [](std::int64_t n) { return fromQt(BuddySprintsSection::completedText(n)); },
         {std::nullopt, "1 synchronized sprint completed", "2 synchronized sprints completed"}},
    };
    for (const auto& item : cases) {
        for (std::int64_t count = 0; count < 3; ++count) {
            SCOPED_TRACE(std::string(item.name) + " with " + std::to_string(count));
            EXPECT_EQ(item.render(count), item.expected[count]);
        }
    }
}

}  // namespace
}  // namespace lexmoor::app
