#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "WireTestSupport.h"
#include "community/CommunityChallenge.h"
#include "model/RecordChecks.h"

namespace lexmoor {
namespace {

using Row = CommunityChallenge::BoardRow;

TEST(CommunityChallenge, ObjectsConvertWithDefaults) {
    struct Case {
        const char* object;
        CommunityChallenge expected;
    };
    const Case cases[] = {
        {R"({"id": "c", "title": "T"})",
         CommunityChallenge{"c", "T", "", std::nullopt, 0, false, 0, {}}},
        {R"({"id": "c", "title": "T", "description": null, "target": null,
             "participant_count": null, "joined": null, "your_value": null, "board": null})",
         CommunityChallenge{"c", "T", "", std::nullopt, 0, false, 0, {}}},
        {R"({"id": "c", "title": "T", "description": "D", "target": 1000,
             "participant_count": 12, "joined": true, "your_value": 250,
             "board": [{"rank": 2, "username": "bob", "value": 90, "writer_title": "Owl"},
                       {"rank": 1, "display_name": "Ann", "username": "ann", "value": 100},
                       {"rank": 3, "value": 5}]})",
         CommunityChallenge{
             "c",
             "T",
             "D",
             1000,
             12,
             true,
             250,
             {Row{2, "bob", "bob", "Owl", 90}, Row{1, "ann", "Ann", std::nullopt, 100},
              Row{3, std::nullopt, "", std::nullopt, 5}}}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.object);
        EXPECT_EQ(wire::decodeReply<ChallengeDTO>(row.object).model(), row.expected);
    }
}

TEST(CommunityChallenge, OneMisfitFailsTheWholeReply) {
    const wiretest::ReplyCase rows[] = {
        {"list", R"({"challenges": [{"id": "a", "title": "A"}, {"id": "b", "title": "B"}]})", true},
        {"empty", R"({"challenges": []})", true},
        {"no list", "{}", false},
        {"no title", R"({"challenges": [{"id": "a", "title": "A"}, {"id": "b"}]})", false},
        {"row without value",
         R"({"challenges": [{"id": "a", "title": "A", "board": [{"rank": 1}]}]})", false},
        {"row without rank",
         R"({"challenges": [{"id": "a", "title": "A", "board": [{"value": 1}]}]})", false},
        {"fractional target", R"({"challenges": [{"id": "a", "title": "A", "target": 10.5}]})",
         false},
        {"joined as text", R"({"challenges": [{"id": "a", "title": "A", "joined": "no"}]})", false},
    };
    for (const auto& row : rows) {
        wiretest::expectDecodes<ChallengesResponseDTO>(row);
    }
    EXPECT_EQ(wire::decodeReply<ChallengeResponseDTO>(R"({"challenge": {"id": "a", "title": "A"}})")
                  .challenge.model()
                  .id,
              "a");
    EXPECT_TRUE(wiretest::failsToDecode<ChallengeResponseDTO>(R"({"challenge": null})"));
}

TEST(CommunityChallenge, ProgressAndCompletion) {
    struct Case {
        std::optional<std::int64_t> target;
        std::int64_t value;
        double progress;
        bool complete;
    };
    const Case cases[] = {
        {std::nullopt, 500, 0.0, false},
        {1000, 250, 0.25, false},
        {1000, 1000, 1.0, true},
        {1000, 1500, 1.0, true},
        {0, 0, 0.0, true},
        {0, -1, 0.0, false},
        {-5, -5, 0.0, true},
        {100, -10, -0.1, false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.value);
        const CommunityChallenge challenge{"c", "T", "", row.target, 0, true, row.value, {}};
        EXPECT_DOUBLE_EQ(challenge.progress(), row.progress);
        EXPECT_EQ(challenge.isComplete(), row.complete);
    }
}

TEST(CommunityChallenge, RowsAreIdentifiedByUserNameElseRank) {
    EXPECT_EQ((Row{3, std::nullopt, "", std::nullopt, 0}).id(), "#3");
    EXPECT_EQ((Row{-2, std::nullopt, "", std::nullopt, 0}).id(), "#-2");
    EXPECT_EQ((Row{3, "writer42", "", std::nullopt, 0}).id(), "writer42");
    EXPECT_EQ((Row{3, "", "", std::nullopt, 0}).id(), "");
}

TEST(CommunityChallenge, EqualityAndHashCoverEveryField) {
    const CommunityChallenge base{"c", "T", "D", 10, 2, true, 5, {Row{1, "a", "A", "t", 5}}};
    records::expectEachFieldChangeBreaksEquality<CommunityChallenge>(
        base,
        {"id", "title", "description", "target", "participantCount", "joined", "yourValue",
         "board"},
        {{"id", [](CommunityChallenge& c) { c.id = "d"; }},
         {"title", [](CommunityChallenge& c) { c.title = "U"; }},
         {"description", [](CommunityChallenge& c) { c.description = ""; }},
         {"target", [](CommunityChallenge& c) { c.target.reset(); }},
         {"participantCount", [](CommunityChallenge& c) { c.participantCount = 3; }},
         {"joined", [](CommunityChallenge& c) { c.joined = false; }},
         {"yourValue", [](CommunityChallenge& c) { c.yourValue = 6; }},
         {"board", [](CommunityChallenge& c) { c.board.clear(); }},
         {"board", [](CommunityChallenge& c) { c.board[0].rank = 2; }},
         {"board", [](CommunityChallenge& c) { c.board[0].username.reset(); }},
         {"board", [](CommunityChallenge& c) { c.board[0].displayName = "B"; }},
         {"board", [](CommunityChallenge& c) { c.board[0].writerTitle.reset(); }},
         {"board", [](CommunityChallenge& c) { c.board[0].value = 6; }}});
}

}  // namespace
}  // namespace lexmoor
