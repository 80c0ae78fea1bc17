#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "community/BuddySprint.h"
#include "community/CommunityChallenge.h"
#include "community/CommunityDuo.h"
#include "community/ISO8601.h"
#include "service-client/ScriptedAccountService.h"

namespace lexmoor {
namespace {

using testing::RequestRow;
using testing::ScriptedAccountService;
using testing::thrownBy;

const std::string kSprintReply =
    R"({"sprint":{"id":"s1","starts_at":"2025-03-01T10:15:30Z","duration_seconds":900,)"
    R"("status":"invited"}})";
const std::string kChallengeReply = R"({"challenge":{"id":"c1","title":"March"}})";
const std::string kDuoReply = R"({"duo":{"id":"d1","status":"invited"}})";

Date at(const char* text) {
    return *ISO8601::date(text);
}

TEST(AccountServiceSprints, EachCallSendsItsRequest) {
    const HTTPResponse sprint{200, kSprintReply};
    const HTTPResponse challenge{200, kChallengeReply};
    const HTTPResponse duo{200, kDuoReply};
    const std::vector<RequestRow> rows = {
        {"sprint list", [](AccountService& s) { s.buddySprints(); },
         HTTPResponse{200, R"({"sprints":[],"completed_count":0})"}, "GET", "/v1/sprints"},
        {"invite, fraction of a second dropped",
         [](AccountService& s) {
             s.inviteBuddySprint("mara", at("2025-03-01T10:15:30Z").addingSeconds(0.9), 1500);
         },
         sprint, "POST", "/v1/sprints",
         R"({"duration_seconds":1500,"starts_at":"2025-03-01T10:15:30Z","username":"mara"})"},
        {"accept", [](AccountService& s) { s.respondBuddySprint("s1", true); }, sprint, "POST",
         "/v1/sprints/s1/accept"},
        {"decline", [](AccountService& s) { s.respondBuddySprint("s1", false); }, sprint, "POST",
         "/v1/sprints/s1/decline"},
        {"complete", [](AccountService& s) { s.completeBuddySprint("s1"); }, sprint, "POST",
         "/v1/sprints/s1/complete"},
        {"an identifier that would climb stays one segment",
         [](AccountService& s) { s.completeBuddySprint("../me"); }, sprint, "POST",
         "/v1/sprints/..%2Fme/complete"},
        {"challenges", [](AccountService& s) { s.challenges(); },
         HTTPResponse{200, R"({"challenges":[]})"}, "GET", "/v1/challenges"},
        {"join", [](AccountService& s) { s.joinChallenge("c1"); }, challenge, "POST",
         "/v1/challenges/c1/join"},
        {"leave", [](AccountService& s) { s.leaveChallenge("c 1"); }, challenge, "POST",
         "/v1/challenges/c%201/leave"},
        {"duos", [](AccountService& s) { s.duos(); }, HTTPResponse{200, R"({"duos":[]})"}, "GET",
         "/v1/duos"},
        {"duo invite", [](AccountService& s) { s.inviteDuo("ben/x"); }, duo, "POST", "/v1/duos",
         R"({"username":"ben/x"})"},
        {"duo accept", [](AccountService& s) { s.respondDuo("d1", true); }, duo, "POST",
         "/v1/duos/d1/accept"},
        {"duo decline", [](AccountService& s) { s.respondDuo("d1", false); }, duo, "POST",
         "/v1/duos/d1/decline"},
        {"duo end", [](AccountService& s) { s.endDuo("d1"); }, duo, "POST", "/v1/duos/d1/end"},
    };
    for (const auto& row : rows) {
        testing::expectSingleRequest(row);
    }
}

TEST(AccountServiceSprints, ListLeavesOutUnreadableSprintsAndKeepsTheCount) {
    ScriptedAccountService account(HTTPResponse{200, R"({"completed_count":7,"sprints":[
        {"id":"a","starts_at":"2025-03-01T10:00:00.250Z","duration_seconds":600,"status":"accepted",
         "role":"guest","buddy_username":"mara"},
        {"id":"b","starts_at":"soon","duration_seconds":600,"status":"invited"},
        {"id":"c","starts_at":"2025-03-02T09:00:00Z","duration_seconds":1200,"status":"completed",
         "your_completed":true}]})"});

    const auto list = account.service.buddySprints();

    EXPECT_EQ(list.completedCount, 7);
    ASSERT_EQ(list.sprints.size(), 2u);
    EXPECT_EQ(list.sprints[0].id, "a");
    EXPECT_FALSE(list.sprints[0].isHost);
    EXPECT_EQ(list.sprints[0].startsAt, at("2025-03-01T10:00:00Z").addingSeconds(0.25));
    EXPECT_EQ(list.sprints[1].id, "c");
    EXPECT_TRUE(list.sprints[1].yourCompleted);
}

TEST(AccountServiceSprints, ASprintAnswerWithoutAReadableStartFailsTheCall) {
    const std::string unreadable =
        R"({"sprint":{"id":"s1","starts_at":"soon","duration_seconds":900,"status":"accepted"}})";
    const APIError expected(std::nullopt, std::nullopt, "Unexpected response from the server.");
    const std::vector<std::pair<const char*, std::function<void(AccountService&)>>> calls = {
        {"invite", [](AccountService& s) { s.inviteBuddySprint("mara", Date(0), 600); }},
        {"respond", [](AccountService& s) { s.respondBuddySprint("s1", true); }},
        {"complete", [](AccountService& s) { s.completeBuddySprint("s1"); }},
    };
    for (const auto& [name, call] : calls) {
        SCOPED_TRACE(name);
        ScriptedAccountService account(HTTPResponse{200, unreadable});
        EXPECT_EQ(thrownBy([&] { call(account.service); }), expected);
    }
}

TEST(AccountServiceSprints, ServiceRefusalsComeBackUnchanged) {
    ScriptedAccountService account(HTTPResponse{
        409, R"({"error":{"code":"already_invited","message":"You already invited mara."}})"});
    EXPECT_EQ(thrownBy([&] { account.service.inviteBuddySprint("mara", Date(0), 600); }),
              APIError(409, "already_invited", "You already invited mara."));
    EXPECT_EQ(thrownBy([&] { account.service.inviteDuo("mara"); }),
              APIError(409, "already_invited", "You already invited mara."));
}

TEST(AccountServiceSprints, RepliesBecomeRecordsInReplyOrder) {
    ScriptedAccountService account(
        [](const HTTPRequest& request) -> testing::ScriptedTransport::Answer {
            if (request.url.ends_with("/v1/challenges")) {
                return HTTPResponse{200, R"({"challenges":[
                {"id":"c2","title":"B","joined":true,"your_value":40,
                 "board":[{"rank":1,"username":"mara","value":90}]},
                {"id":"c1","title":"A"}]})"};
            }
            if (request.url.ends_with("/v1/duos")) {
                return HTTPResponse{200, R"({"duos":[
                {"id":"d2","role":"partner","status":"active","target":20000,
                 "partner_username":"mara","your_week_words":10,"partner_week_words":30},
                {"id":"d1","status":"invited"}]})"};
            }
            return HTTPResponse{200, R"({"duo":{"id":"d3","status":"ended"}})"};
        });

    const auto challenges = account.service.challenges();
    ASSERT_EQ(challenges.size(), 2u);
    EXPECT_EQ(challenges[0].id, "c2");
    EXPECT_TRUE(challenges[0].joined);
    EXPECT_EQ(challenges[0].yourValue, 40);
    ASSERT_EQ(challenges[0].board.size(), 1u);
    EXPECT_EQ(challenges[0].board[0].displayName, "mara");
    EXPECT_EQ(challenges[1].id, "c1");

    const auto duos = account.service.duos();
    ASSERT_EQ(duos.size(), 2u);
    EXPECT_FALSE(duos[0].isRequester);
    EXPECT_EQ(duos[0].status, CommunityDuo::Status::active);
    EXPECT_EQ(duos[0].combinedWeekWords(), 40);
    EXPECT_EQ(duos[1].target, DuoDTO::kDefaultTarget);

    EXPECT_EQ(account.service.endDuo("d3").status, CommunityDuo::Status::ended);
}

}  // namespace
}  // namespace lexmoor
