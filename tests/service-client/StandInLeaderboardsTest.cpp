#include <gtest/gtest.h>

#include <string>

#include "community/CommunityBoard.h"
#include "community/GlobalGoal.h"
#include "community/RemoteLeaderboard.h"
#include "service-client/ScriptedAccountService.h"
#include "service-client/StandInAccount.h"
#include "support/StandInService.h"

namespace lexmoor {
namespace {

using testing::StandInAccount;
using testing::StandInService;

TEST(StandInLeaderboards, GlobalWritersAreListedAndEligibleFollowersOnesAreNot) {
    StandInService standIn;
    StandInAccount ann(standIn, "ann@example.com");
    StandInAccount ben(standIn, "ben@example.com");
    StandInAccount cai(standIn, "cai@example.com");
    ann.setUsername("ann");
    ben.setUsername("ben");
    cai.setUsername("cai");
    ann.updateProfile({{"leaderboard_visibility", "global"}});
    ben.updateProfile({{"leaderboard_visibility", "followers"}});
    cai.updateProfile({{"leaderboard_visibility", "global"}});
    ann.upload("active_seconds", "week", 3600);
    ben.upload("active_seconds", "week", 9000);
    cai.upload("active_seconds", "week", 3600);  // a tie: by username

    standIn.clearRequests();
    const RemoteLeaderboard annBoard =
        ann.service.communityLeaderboard(CommunityBoard::activeWeek, 50);
    EXPECT_EQ(standIn.requests().at(0).target,
              "/v1/leaderboards/active_seconds?period=week&limit=50");
    ASSERT_EQ(annBoard.entries.size(), 2u);
    EXPECT_EQ(annBoard.entries[0].username, "ann");
    EXPECT_EQ(annBoard.entries[1].username, "cai");
    EXPECT_TRUE(annBoard.eligible);
    EXPECT_EQ(annBoard.yourRank, 1);
    EXPECT_EQ(annBoard.yourValue, 3600);

    const RemoteLeaderboard benBoard =
        ben.service.communityLeaderboard(CommunityBoard::activeWeek, 1);
    ASSERT_EQ(benBoard.entries.size(), 1u);
    EXPECT_FALSE(benBoard.eligible);
    EXPECT_EQ(benBoard.yourRank, std::nullopt);
    EXPECT_EQ(benBoard.yourValue, 9000);
}

TEST(StandInLeaderboards, SignedOutOneRequestAndAFailedStandingKeepsTheRows) {
    StandInService standIn;
    StandInAccount ann(standIn, "ann@example.com");
    ann.setUsername("ann");
    ann.updateProfile({{"leaderboard_visibility", "global"}});
    ann.upload("net_words", "month", 12000, "2025-03-01");

    AccountService signedOut(PlatformConfiguration{standIn.baseURL(), "1.0"},
                             std::make_shared<CurlTransport>(),
                             std::make_shared<InMemorySecretStore>());
    standIn.clearRequests();
    const auto board = signedOut.communityLeaderboard(CommunityBoard::wordsMonth, 10);
    EXPECT_EQ(standIn.requests().size(), 1u);
    ASSERT_EQ(board.entries.size(), 1u);
    EXPECT_FALSE(board.eligible);

    standIn.failNext("GET", "/v1/leaderboards/net_words/me", 500);
    const auto failed = ann.service.communityLeaderboard(CommunityBoard::wordsMonth, 10);
    ASSERT_EQ(failed.entries.size(), 1u);
    EXPECT_FALSE(failed.eligible);
    EXPECT_EQ(failed.yourRank, std::nullopt);
}

TEST(StandInLeaderboards, LimitOutsideOneToAHundredIsRefused) {
    StandInService standIn;
    StandInAccount ann(standIn, "ann@example.com");
    for (const char* limit : {"0", "101", "ten", "1.5"}) {
        SCOPED_TRACE(limit);
        const auto error = testing::thrownBy([&] {
            ann.service.api().perform(
                "GET", std::string("/v1/leaderboards/net_words?period=week&limit=") + limit);
        });
        ASSERT_TRUE(error);
        EXPECT_EQ(error->statusCode, 400);
        EXPECT_EQ(error->code, "invalid_request");
    }
    EXPECT_NO_THROW(
        ann.service.api().perform("GET", "/v1/leaderboards/net_words?period=week&limit=100"));
}

TEST(StandInGlobalGoal, EveryWritersAllTimeWordsTowardsTheNextMillion) {
    StandInService standIn;
    StandInAccount ann(standIn, "ann@example.com");
    StandInAccount ben(standIn, "ben@example.com");

    const GlobalGoal empty = ann.service.globalGoal();
    EXPECT_EQ(empty.totalWords, 0);
    EXPECT_EQ(empty.currentMilestone, 1000000);
    EXPECT_EQ(empty.previousMilestone, std::nullopt);
    EXPECT_EQ(empty.userSharePercent, 0);

    ann.upload("net_words", "all_time", 250000);
    ben.upload("net_words", "all_time", 1000000);
    const GlobalGoal goal = ann.service.globalGoal();
    EXPECT_EQ(goal.totalWords, 1250000);
    EXPECT_EQ(goal.previousMilestone, 1000000);
    EXPECT_EQ(goal.currentMilestone, 2000000);
    EXPECT_EQ(goal.userWords, 250000);
    EXPECT_DOUBLE_EQ(goal.userSharePercent, 20);
    EXPECT_DOUBLE_EQ(goal.progress, 0.25);
}

}  // namespace
}  // namespace lexmoor
