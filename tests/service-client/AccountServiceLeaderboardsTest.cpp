#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "community/AppNotification.h"
#include "community/CommunityBoard.h"
#include "community/GlobalGoal.h"
#include "community/RemoteLeaderboard.h"
#include "service-client/ScriptedAccountService.h"

namespace lexmoor {
namespace {

using testing::RequestRow;
using testing::ScriptedAccountService;
using testing::thrownBy;

const std::string kEntries =
    R"({"entries":[{"rank":1,"username":"mara","display_name":"Mara","value":5400},)"
    R"({"rank":2,"display_name":"Ben","value":3600,"dna_name":"Night Owl"}],"next_cursor":"x"})";

TEST(AccountServiceLeaderboards, EachCallSendsItsRequest) {
    const HTTPResponse entries{200, kEntries};
    const std::vector<RequestRow> rows = {
        {"active week, signed out: the rows only",
         [](AccountService& s) { s.communityLeaderboard(CommunityBoard::activeWeek, 50); }, entries,
         "GET", "/v1/leaderboards/active_seconds?period=week&limit=50"},
        {"words all time",
         [](AccountService& s) { s.communityLeaderboard(CommunityBoard::wordsAllTime, 10); },
         entries, "GET", "/v1/leaderboards/net_words?period=all_time&limit=10"},
        {"global goal", [](AccountService& s) { s.globalGoal(); },
         HTTPResponse{200, R"({"total_words":1,"current_milestone":1000000,"user_words":1,)"
                           R"("user_share_percent":100,"progress":0.000001})"},
         "GET", "/v1/community/global-goal"},
        {"notifications", [](AccountService& s) { s.notifications(); },
         HTTPResponse{200, R"({"notifications":[],"unread":0})"}, "GET", "/v1/notifications"},
        {"mark read", [](AccountService& s) { s.markNotificationsRead(); },
         HTTPResponse{200, R"({"unread":0})"}, "POST", "/v1/notifications/read"},
        {"follow", [](AccountService& s) { s.setFollowing("mara", true); }, HTTPResponse{204, ""},
         "POST", "/v1/users/mara/follow"},
        {"unfollow", [](AccountService& s) { s.setFollowing("mara", false); },
         HTTPResponse{204, ""}, "DELETE", "/v1/users/mara/follow"},
        {"a user name is one segment", [](AccountService& s) { s.setFollowing("a b/..", true); },
         HTTPResponse{204, ""}, "POST", "/v1/users/a%20b%2F../follow"},
        {"cheer", [](AccountService& s) { s.setCheer("mara", true); },
         HTTPResponse{200, R"({"cheered":true,"count":1})"}, "POST", "/v1/users/mara/cheer"},
        {"take the cheer back", [](AccountService& s) { s.setCheer("..", false); },
         HTTPResponse{200, R"({"cheered":false,"count":0})"}, "DELETE", "/v1/users/%2E%2E/cheer"},
    };
    for (const auto& row : rows) {
        testing::expectSingleRequest(row);
    }
}

TEST(AccountServiceLeaderboards, SignedOutBoardHasRowsButNoStanding) {
    ScriptedAccountService account(HTTPResponse{200, kEntries});

    const auto board = account.service.communityLeaderboard(CommunityBoard::activeWeek, 50);

    EXPECT_EQ(account.transport->requests().size(), 1u);
    EXPECT_EQ(board.board, CommunityBoard::activeWeek);
    ASSERT_EQ(board.entries.size(), 2u);
    EXPECT_EQ(board.entries[0].username, "mara");
    EXPECT_EQ(board.entries[0].value, 5400);
    EXPECT_EQ(board.entries[1].username, std::nullopt);
    EXPECT_EQ(board.entries[1].dnaName, "Night Owl");
    EXPECT_FALSE(board.eligible);
    EXPECT_EQ(board.yourRank, std::nullopt);
    EXPECT_EQ(board.yourValue, std::nullopt);
}

TEST(AccountServiceLeaderboards, SignedInStandingNeverFailsTheBoard) {
    const struct {
        const char* name;
        testing::ScriptedTransport::Answer standing;
        std::optional<std::int64_t> rank;
        std::optional<std::int64_t> value;
        bool eligible;
    } rows[] = {
        {"full standing", HTTPResponse{200, R"({"rank":2,"value":3600,"eligible":true})"}, 2, 3600,
         true},
        {"rank only", HTTPResponse{200, R"({"rank":3})"}, 3, std::nullopt, false},
        {"500", HTTPResponse{500, R"({"error":{"code":"internal","message":"Oops."}})"},
         std::nullopt, std::nullopt, false},
        {"empty 200", HTTPResponse{200, ""}, std::nullopt, std::nullopt, false},
        {"ill-fitting", HTTPResponse{200, R"({"rank":"first","eligible":true})"}, std::nullopt,
         std::nullopt, false},
        {"no network", std::string("Could not connect to server"), std::nullopt, std::nullopt,
         false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ScriptedAccountService account(
            [&](const HTTPRequest& request) -> testing::ScriptedTransport::Answer {
                const auto target = testing::targetOf(request);
                if (target == "/v1/me") {
                    return HTTPResponse{200, R"({"user":{"id":"u1","email":"a@example.org",)"
                                             R"("status":"active","email_verified":true}})"};
                }
                if (target.find("/me?") != std::string::npos) {
                    return row.standing;
                }
                return HTTPResponse{200, kEntries};
            });
        account.service.completeSignIn("token-1");
        ASSERT_TRUE(account.service.isSignedIn());

        const auto board = account.service.communityLeaderboard(CommunityBoard::activeWeek, 50);

        EXPECT_EQ(board.entries.size(), 2u);
        EXPECT_EQ(board.yourRank, row.rank);
        EXPECT_EQ(board.yourValue, row.value);
        EXPECT_EQ(board.eligible, row.eligible);
        const auto requests = account.transport->requests();
        ASSERT_EQ(requests.size(), 3u);
        EXPECT_EQ(testing::targetOf(requests[2]), "/v1/leaderboards/active_seconds/me?period=week");
        EXPECT_EQ(requests[2].headers.at("Authorization"), "Bearer token-1");
    }
}

TEST(AccountServiceLeaderboards, AFailedBoardRequestFailsTheCall) {
    ScriptedAccountService account(std::string("Could not connect to server"));
    EXPECT_EQ(thrownBy([&] { account.service.communityLeaderboard(CommunityBoard::wordsWeek, 5); }),
              APIError(std::nullopt, std::nullopt, "Could not connect to server"));
}

TEST(AccountServiceLeaderboards, NotificationsAndUnreadCountAsSent) {
    // The count is the service's: it disagrees with the read flags on purpose.
    ScriptedAccountService account(HTTPResponse{200, R"({"unread":5,"notifications":[
        {"id":"n2","kind":"cheer","message":"Mara cheered you","read":false,
         "created_at":"2025-03-02T08:00:00Z","actor":{"username":"mara","display_name":"Mara"}},
        {"id":"n1","kind":"milestone","message":"1,000 words","read":true,
         "created_at":"yesterday","url":"https://example.org/m"}]})"});

    const auto inbox = account.service.notifications();

    EXPECT_EQ(inbox.unread, 5);
    ASSERT_EQ(inbox.items.size(), 2u);
    EXPECT_EQ(inbox.items[0].id, "n2");
    EXPECT_EQ(inbox.items[0].actorUsername, "mara");
    EXPECT_EQ(inbox.items[0].actorDisplayName, "Mara");
    EXPECT_EQ(inbox.items[1].createdAt, "yesterday");
    EXPECT_EQ(inbox.items[1].actorUsername, std::nullopt);
    EXPECT_EQ(inbox.items[1].actorDisplayName, std::nullopt);
}

TEST(AccountServiceLeaderboards, MarkingReadNeedsTheUnreadCountBack) {
    const struct {
        const char* name;
        HTTPResponse reply;
        std::optional<APIError> expected;
    } rows[] = {
        {"count", {200, R"({"unread":0})"}, std::nullopt},
        {"empty 204",
         {204, ""},
         APIError(std::nullopt, std::nullopt, "The server returned an empty response.")},
        {"no count",
         {200, "{}"},
         APIError(std::nullopt, std::nullopt, "Unexpected response from the server.")},
        {"refused",
         {401, R"({"error":{"code":"unauthorized","message":"Sign in."}})"},
         APIError(401, "unauthorized", "Sign in.")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ScriptedAccountService account(row.reply);
        EXPECT_EQ(thrownBy([&] { account.service.markNotificationsRead(); }), row.expected);
    }
}

TEST(AccountServiceLeaderboards, FollowingThrowsTheFailureItGot) {
    const struct {
        const char* name;
        testing::ScriptedTransport::Answer answer;
        std::optional<APIError> expected;
    } rows[] = {
        {"204", HTTPResponse{204, ""}, std::nullopt},
        {"200 with any body", HTTPResponse{200, "not json"}, std::nullopt},
        {"following disabled",
         HTTPResponse{403, R"({"error":{"code":"following_disabled","message":"No followers."}})"},
         APIError(403, "following_disabled", "No followers.")},
        {"oneself",
         HTTPResponse{422, R"({"error":{"code":"cannot_follow_self","message":"That's you."}})"},
         APIError(422, "cannot_follow_self", "That's you.")},
        {"no network", std::string("Could not connect to server"),
         APIError(std::nullopt, std::nullopt, "Could not connect to server")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        for (const bool following : {true, false}) {
            ScriptedAccountService account(row.answer);
            EXPECT_EQ(thrownBy([&] { account.service.setFollowing("mara", following); }),
                      row.expected);
        }
    }
}

TEST(AccountServiceLeaderboards, CheerGivesTheCountOrNothing) {
    const struct {
        const char* name;
        testing::ScriptedTransport::Answer answer;
        std::optional<std::int64_t> expected;
    } rows[] = {
        {"count", HTTPResponse{200, R"({"cheered":true,"count":12})"}, 12},
        {"cheer taken back", HTTPResponse{200, R"({"cheered":false,"count":0})"}, 0},
        {"204 empty", HTTPResponse{204, ""}, std::nullopt},
        {"no cheered", HTTPResponse{200, R"({"count":12})"}, std::nullopt},
        {"cheered as text", HTTPResponse{200, R"({"cheered":"true","count":12})"}, std::nullopt},
        {"fractional count", HTTPResponse{200, R"({"cheered":true,"count":1.5})"}, std::nullopt},
        {"an array", HTTPResponse{200, R"([12])"}, std::nullopt},
        {"not JSON", HTTPResponse{200, "twelve"}, std::nullopt},
        {"refused", HTTPResponse{404, R"({"error":{"code":"user_not_found","message":"No."}})"},
         std::nullopt},
        {"no network", std::string("Could not connect to server"), std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ScriptedAccountService account(row.answer);
        EXPECT_EQ(account.service.setCheer("mara", true), row.expected);
    }
}

}  // namespace
}  // namespace lexmoor
