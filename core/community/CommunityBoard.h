#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "analytics/GroupedNumberFormatter.h"
#include "model/EnumTable.h"

namespace lexmoor {

// The online leaderboards, with the metric and period words that address them on the
// service (the same words the statistics upload uses). The raw value is also the id.
enum class CommunityBoard { wordsWeek, wordsMonth, wordsAllTime, activeWeek, sessionsWeek };

template <>
struct EnumTable<CommunityBoard> {
    static constexpr std::array entries{
        EnumEntry<CommunityBoard>{CommunityBoard::wordsWeek, "wordsWeek", "Words this week"},
        EnumEntry<CommunityBoard>{CommunityBoard::wordsMonth, "wordsMonth", "Words this month"},
        EnumEntry<CommunityBoard>{CommunityBoard::wordsAllTime, "wordsAllTime", "All-time words"},
        EnumEntry<CommunityBoard>{CommunityBoard::activeWeek, "activeWeek",
                                  "Active time this week"},
        EnumEntry<CommunityBoard>{CommunityBoard::sessionsWeek, "sessionsWeek",
                                  "Sessions this week"},
    };
};

namespace community_board {

// "Words this week", ...: the board's display name.
std::string_view title(CommunityBoard board);
// "net_words", "active_seconds" or "session_count".
std::string_view metric(CommunityBoard board);
// "week", "month" or "all_time".
std::string_view period(CommunityBoard board);
// Values are seconds on the active-time board only.
bool isTime(CommunityBoard board);
// A figure of the board as shown: a short duration ("1h 30m") on the active-time board, a
// whole number with the grouping of `numbers` ("12,345") elsewhere. Screens pass one made for
// the interface's locale, which need not be the process's.
std::string formatted(CommunityBoard board, std::int64_t value,
                      const GroupedNumberFormatter& numbers = GroupedNumberFormatter::current());

}  // namespace community_board

}  // namespace lexmoor
