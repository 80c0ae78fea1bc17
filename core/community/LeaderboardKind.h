#pragma once

#include <array>
#include <string>
#include <string_view>

#include "analytics/GroupedNumberFormatter.h"
#include "community/PublicStats.h"
#include "model/EnumTable.h"

namespace lexmoor {

// The columns of the local leaderboards, in the order the community screen offers them.
// Stored and identified by the case name.
enum class LeaderboardKind {
    wordsThisWeek,
    wordsThisMonth,
    allTimeWords,
    activeTime,
    currentStreak,
    longestStreak,
};

template <>
struct EnumTable<LeaderboardKind> {
    static constexpr std::array entries{
        EnumEntry<LeaderboardKind>{LeaderboardKind::wordsThisWeek, "wordsThisWeek",
                                   "Words this week"},
        EnumEntry<LeaderboardKind>{LeaderboardKind::wordsThisMonth, "wordsThisMonth",
                                   "Words this month"},
        EnumEntry<LeaderboardKind>{LeaderboardKind::allTimeWords, "allTimeWords", "All-time words"},
        EnumEntry<LeaderboardKind>{LeaderboardKind::activeTime, "activeTime", "Active time"},
        EnumEntry<LeaderboardKind>{LeaderboardKind::currentStreak, "currentStreak",
                                   "Current streak"},
        EnumEntry<LeaderboardKind>{LeaderboardKind::longestStreak, "longestStreak",
                                   "Longest streak"},
    };
};

namespace leaderboardkind {

inline std::string_view title(LeaderboardKind kind) {
    return displayName(kind);
}
bool isTime(LeaderboardKind kind);
// The column's figure; integers convert exactly up to 2^53.
double value(LeaderboardKind kind, const PublicStats& stats);
// Word counts with the locale's grouping ("12,345"), active time as a short duration ("512h"),
// streaks as plain digits and " days" ("1234 days", "1 day"). Rounds halves away from
// zero; NaN reads as 0 and values beyond 64 bits saturate.
std::string formatted(LeaderboardKind kind, double value,
                      const GroupedNumberFormatter& numbers = GroupedNumberFormatter::current());

}  // namespace leaderboardkind
}  // namespace lexmoor
