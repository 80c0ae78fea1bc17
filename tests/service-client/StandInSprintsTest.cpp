#include <gtest/gtest.h>

#include <string>

#include "community/AppNotification.h"
#include "community/BuddySprint.h"
#include "community/CommunityChallenge.h"
#include "community/CommunityDuo.h"
#include "community/ISO8601.h"
#include "service-client/ScriptedAccountService.h"
#include "service-client/StandInAccount.h"
#include "support/StandInService.h"

namespace lexmoor {
namespace {

using testing::StandInAccount;
using testing::StandInService;
using testing::thrownBy;

struct TwoWriters {
    TwoWriters() {
        ann.setUsername("ann");
        ben.setUsername("ben");
    }
    StandInService standIn;
    StandInAccount ann{standIn, "ann@example.com"};
    StandInAccount ben{standIn, "ben@example.com"};
};

TEST(StandInSprints, InviteAnswerAndCompleteABuddySprint) {
    TwoWriters writers;
    auto& [standIn, ann, ben] = writers;
    const Date start = ISO8601::date("2025-03-01T10:15:30Z")->addingSeconds(0.9);

    const BuddySprint invited = ann.service.inviteBuddySprint("ben", start, 1500);
    EXPECT_TRUE(invited.isHost);
    EXPECT_EQ(invited.buddyUsername, "ben");
    EXPECT_EQ(invited.status, BuddySprint::Status::invited);
    EXPECT_EQ(invited.startsAt, *ISO8601::date("2025-03-01T10:15:30Z"));
    const auto sent = standIn.requests().back();
    ASSERT_EQ(sent.target, "/v1/sprints");
    EXPECT_NE(sent.body.find(R"("starts_at":"2025-03-01T10:15:30Z")"), std::string::npos)
        << sent.body;

    // One open invitation per pair, whichever side asks.
    const APIError twice(409, "already_invited",
                         "There is already an open sprint invitation between you two.");
    EXPECT_EQ(thrownBy([&] { ann.service.inviteBuddySprint("ben", start, 600); }), twice);
    EXPECT_EQ(thrownBy([&] { ben.service.inviteBuddySprint("ann", start, 600); }), twice);

    const BuddySprint accepted = ben.service.respondBuddySprint(invited.id, true);
    EXPECT_FALSE(accepted.isHost);
    EXPECT_EQ(accepted.status, BuddySprint::Status::accepted);
    EXPECT_EQ(ann.service.completeBuddySprint(invited.id).yourCompleted, true);
    const BuddySprint done = ben.service.completeBuddySprint(invited.id);
    EXPECT_TRUE(done.yourCompleted);
    EXPECT_TRUE(done.theirCompleted);
    EXPECT_EQ(done.status, BuddySprint::Status::completed);

    const auto list = ann.service.buddySprints();
    EXPECT_EQ(list.completedCount, 1);
    ASSERT_EQ(list.sprints.size(), 1u);
    EXPECT_EQ(list.sprints[0].id, invited.id);
    // Ben was told of the invitation.
    EXPECT_EQ(ben.service.notifications().items.at(0).kind, "sprint");
}

TEST(StandInSprints, ASprintWhoseStartDoesNotReadDropsFromTheListCountKept) {
    TwoWriters writers;
    auto& [standIn, ann, ben] = writers;
    const auto sprint = ann.service.inviteBuddySprint("ben", Date(1740830400), 600);
    ben.service.respondBuddySprint(sprint.id, true);
    ann.service.completeBuddySprint(sprint.id);
    standIn.database().execute(
        "INSERT INTO buddy_sprints (id, host_id, guest_id, starts_at, duration_seconds, status,"
        " host_completed, guest_completed, created_at)"
        " VALUES ('soon-1', ?, ?, 'soon', 600, 'accepted', 1, 0, 0);",
        {SQLValue::text(ann.writer.userID), SQLValue::text(ben.writer.userID)});

    const auto list = ann.service.buddySprints();

    ASSERT_EQ(list.sprints.size(), 1u);
    EXPECT_EQ(list.sprints[0].id, sprint.id);
    EXPECT_EQ(list.completedCount, 2);
}

TEST(StandInSprints, InvitationsOutsideTheRulesAreRefused) {
    TwoWriters writers;
    auto& [standIn, ann, ben] = writers;
    const struct {
        const char* name;
        const char* username;
        std::int64_t duration;
        int status;
        const char* code;
    } rows[] = {
        {"unknown buddy", "nobody", 600, 404, "user_not_found"},
        {"too short", "ben", 59, 422, "invalid_duration"},
        {"too long", "ben", 7201, 422, "invalid_duration"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto error =
            thrownBy([&] { ann.service.inviteBuddySprint(row.username, Date(0), row.duration); });
        ASSERT_TRUE(error);
        EXPECT_EQ(error->statusCode, row.status);
        EXPECT_EQ(error->code, row.code);
    }
    // The shortest and the longest sprint are allowed.
    EXPECT_NO_THROW(ann.service.inviteBuddySprint("ben", Date(0), 60));
    const auto guestOnly = thrownBy(
        [&] { ann.service.respondBuddySprint(ann.service.buddySprints().sprints.at(0).id, true); });
    ASSERT_TRUE(guestOnly);
    EXPECT_EQ(guestOnly->statusCode, 403);
}

TEST(StandInDuos, OneDuoPerPairAnsweredByThePartnerWithWeekWords) {
    TwoWriters writers;
    auto& [standIn, ann, ben] = writers;
    ann.upload("net_words", "week", 4200);
    ben.upload("net_words", "week", 800);

    const CommunityDuo invited = ann.service.inviteDuo("ben");
    EXPECT_TRUE(invited.isRequester);
    EXPECT_EQ(invited.target, 15000);
    const auto again = thrownBy([&] { ben.service.inviteDuo("ann"); });
    ASSERT_TRUE(again);
    EXPECT_EQ(again->statusCode, 409);
    EXPECT_EQ(again->code, "duo_exists");

    const CommunityDuo active = ben.service.respondDuo(invited.id, true);
    EXPECT_FALSE(active.isRequester);
    EXPECT_EQ(active.status, CommunityDuo::Status::active);
    EXPECT_EQ(active.yourWeekWords, 800);
    EXPECT_EQ(active.partnerWeekWords, 4200);
    EXPECT_EQ(active.partnerUsername, "ann");

    EXPECT_EQ(ann.service.endDuo(invited.id).status, CommunityDuo::Status::ended);
    // Once ended, the pair may start again.
    EXPECT_NO_THROW(ben.service.inviteDuo("ann"));
    EXPECT_EQ(ann.service.duos().size(), 2u);
}

TEST(StandInChallenges, TwoSeededJoinedLeftAndRankedFromTheAggregates) {
    TwoWriters writers;
    auto& [standIn, ann, ben] = writers;
    ann.upload("net_words", "week", 3000);
    ben.upload("net_words", "week", 5000);

    const auto challenges = ann.service.challenges();
    ASSERT_EQ(challenges.size(), 2u);
    const std::string id = challenges[0].id;
    EXPECT_FALSE(challenges[0].joined);

    ann.service.joinChallenge(id);
    const CommunityChallenge joined = ben.service.joinChallenge(id);
    EXPECT_TRUE(joined.joined);
    EXPECT_EQ(joined.participantCount, 2);
    EXPECT_EQ(joined.yourValue, 5000);
    ASSERT_EQ(joined.board.size(), 2u);
    EXPECT_EQ(joined.board[0].username, "ben");
    EXPECT_EQ(joined.board[0].rank, 1);
    EXPECT_EQ(joined.board[1].value, 3000);

    const CommunityChallenge left = ann.service.leaveChallenge(id);
    EXPECT_FALSE(left.joined);
    EXPECT_EQ(left.participantCount, 1);
    EXPECT_EQ(left.yourValue, 0);
}

}  // namespace
}  // namespace lexmoor
