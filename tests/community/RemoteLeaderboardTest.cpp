#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "WireTestSupport.h"
#include "analytics/GroupedNumberFormatter.h"
#include "community/CommunityBoard.h"
#include "community/RemoteLeaderboard.h"
#include "model/RecordChecks.h"

namespace lexmoor {
namespace {

using Board = CommunityBoard;
using namespace community_board;

TEST(CommunityBoard, TableOfBoards) {
    struct Row {
        Board board;
        const char* raw;
        const char* title;
        const char* metric;
        const char* period;
        bool time;
    };
    const Row rows[] = {
        {Board::wordsWeek, "wordsWeek", "Words this week", "net_words", "week", false},
        {Board::wordsMonth, "wordsMonth", "Words this month", "net_words", "month", false},
        {Board::wordsAllTime, "wordsAllTime", "All-time words", "net_words", "all_time", false},
        {Board::activeWeek, "activeWeek", "Active time this week", "active_seconds", "week", true},
        {Board::sessionsWeek, "sessionsWeek", "Sessions this week", "session_count", "week", false},
    };
    const auto cases = allCases<Board>();
    ASSERT_EQ(cases.size(), std::size(rows));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.raw);
        EXPECT_EQ(cases[i], row.board);
        EXPECT_EQ(rawValue(row.board), row.raw);
        EXPECT_EQ(enumFromRaw<Board>(row.raw), row.board);
        EXPECT_EQ(title(row.board), row.title);
        EXPECT_EQ(metric(row.board), row.metric);
        EXPECT_EQ(period(row.board), row.period);
        EXPECT_EQ(isTime(row.board), row.time);
    }
    EXPECT_EQ(enumFromRaw<Board>("ActiveWeek"), std::nullopt);
    EXPECT_EQ(enumFromRaw<Board>("activeweek"), std::nullopt);
    EXPECT_EQ(enumFromRaw<Board>("net_words"), std::nullopt);
}

TEST(CommunityBoard, FiguresAreDurationsOnlyOnTheActiveTimeBoard) {
    const std::pair<std::int64_t, const char*> durations[] = {
        {0, "0s"},    {45, "45s"},     {59, "59s"},      {60, "1m"},   {150, "2m"}, {3599, "59m"},
        {3600, "1h"}, {3660, "1h 1m"}, {5400, "1h 30m"}, {7200, "2h"}, {-5, "0s"},
    };
    for (const auto& [seconds, text] : durations) {
        SCOPED_TRACE(seconds);
        EXPECT_EQ(formatted(Board::activeWeek, seconds), text);
    }
    for (Board board :
         {Board::wordsWeek, Board::wordsMonth, Board::wordsAllTime, Board::sessionsWeek}) {
        SCOPED_TRACE(rawValue(board));
        for (std::int64_t value : {std::int64_t{0}, std::int64_t{12345}, std::int64_t{-7200}}) {
            EXPECT_EQ(formatted(board, value), GroupedNumberFormatter::current().format(value));
        }
    }
    EXPECT_EQ(formatted(Board::wordsWeek, 0), "0");
}

const char* const kBoardReply = R"({"next_cursor": "abc", "extra": 1, "entries": [
    {"rank": 1, "username": "writer42", "display_name": "W", "avatar_url": "a",
     "writer_title": "Owl", "dna_name": "Ember", "value": 900},
    {"rank": 3, "display_name": "Anon", "value": 10}]})";

TEST(RemoteLeaderboard, BuiltFromTheReplies) {
    const auto reply = wire::decodeReply<LeaderboardResponseDTO>(kBoardReply);
    EXPECT_EQ(reply.nextCursor, "abc");

    const auto signedOut = RemoteLeaderboard::make(Board::wordsMonth, reply, std::nullopt);
    EXPECT_EQ(signedOut.board, Board::wordsMonth);
    ASSERT_EQ(signedOut.entries.size(), 2u);
    EXPECT_EQ(signedOut.entries[0],
              (RemoteLeaderboardEntry{1, "writer42", "W", "a", "Owl", "Ember", 900}));
    EXPECT_EQ(signedOut.entries[1].id(), "#3");
    EXPECT_EQ(signedOut.entries[0].id(), "writer42");
    EXPECT_EQ(signedOut.yourRank, std::nullopt);
    EXPECT_EQ(signedOut.yourValue, std::nullopt);
    EXPECT_FALSE(signedOut.eligible);

    struct Row {
        const char* standing;
        std::optional<std::int64_t> rank;
        std::optional<std::int64_t> value;
        bool eligible;
    };
    const Row rows[] = {
        {"{}", std::nullopt, std::nullopt, false},
        {R"({"eligible": true})", std::nullopt, std::nullopt, true},
        {R"({"eligible": null, "rank": 4, "value": 55})", 4, 55, false},
        {R"({"eligible": false, "rank": 1, "value": 0})", 1, 0, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.standing);
        const auto board = RemoteLeaderboard::make(
            Board::activeWeek, reply, wire::decodeReply<LeaderboardStandingDTO>(row.standing));
        EXPECT_EQ(board.yourRank, row.rank);
        EXPECT_EQ(board.yourValue, row.value);
        EXPECT_EQ(board.eligible, row.eligible);
        EXPECT_EQ(board.entries.size(), 2u);
    }
    EXPECT_TRUE(wire::decodeReply<LeaderboardResponseDTO>(R"({"entries": []})").entries.empty());
}

TEST(RemoteLeaderboard, MisfitsFailTheirReply) {
    const wiretest::ReplyCase rows[] = {
        {"no entries", R"({"next_cursor": "x"})", false},
        {"no rank", R"({"entries": [{"display_name": "A", "value": 1}]})", false},
        {"no display name", R"({"entries": [{"rank": 1, "value": 1}]})", false},
        {"null value", R"({"entries": [{"rank": 1, "display_name": "A", "value": null}]})", false},
        {"cursor number", R"({"entries": [], "next_cursor": 2})", false},
        {"fractional rank", R"({"entries": [{"rank": 1.5, "display_name": "A", "value": 1}]})",
         false},
    };
    for (const auto& row : rows) {
        wiretest::expectDecodes<LeaderboardResponseDTO>(row);
    }
    EXPECT_TRUE(wiretest::failsToDecode<LeaderboardStandingDTO>(R"({"eligible": "yes"})"));
    EXPECT_TRUE(wiretest::failsToDecode<LeaderboardStandingDTO>(R"({"rank": "1"})"));
}

TEST(RemoteLeaderboardEntry, EqualityAndHashCoverEveryField) {
    const RemoteLeaderboardEntry base{1, "w", "W", "a", "t", "d", 9};
    records::expectEachFieldChangeBreaksEquality<RemoteLeaderboardEntry>(
        base, {"rank", "username", "displayName", "avatarURL", "writerTitle", "dnaName", "value"},
        {{"rank", [](RemoteLeaderboardEntry& e) { e.rank = 2; }},
         {"username", [](RemoteLeaderboardEntry& e) { e.username.reset(); }},
         {"displayName", [](RemoteLeaderboardEntry& e) { e.displayName = "V"; }},
         {"avatarURL", [](RemoteLeaderboardEntry& e) { e.avatarURL.reset(); }},
         {"writerTitle", [](RemoteLeaderboardEntry& e) { e.writerTitle.reset(); }},
         {"dnaName", [](RemoteLeaderboardEntry& e) { e.dnaName.reset(); }},
         {"value", [](RemoteLeaderboardEntry& e) { e.value = 10; }}});
    RemoteLeaderboardEntry other = base;
    other.value = 10;
    EXPECT_EQ(other.id(), base.id());
}

}  // namespace
}  // namespace lexmoor
