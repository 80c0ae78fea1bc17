#include <gtest/gtest.h>

#include <string>

#include "community/AppNotification.h"
#include "service-client/ScriptedAccountService.h"
#include "service-client/StandInAccount.h"
#include "service-client/linux/KeychainSecretStore.h"
#include "support/SecretServiceHarness.h"
#include "support/StandInService.h"

namespace lexmoor {
namespace {

using testing::StandInAccount;
using testing::StandInService;
using testing::thrownBy;

std::int64_t count(StandInService& standIn, const char* sql) {
    return standIn.database().scalar(sql)->intValue().value_or(-1);
}

TEST(StandInFollows, AFollowNotifiesTheOtherWriterAndUnfollowDeletes) {
    testing::SecretServiceHarness keyring;
    ASSERT_TRUE(keyring.startDaemon(true));
    StandInService standIn;
    StandInAccount ann(standIn, "ann@example.com",
                       std::make_shared<KeychainSecretStore>("com.quorvane.app"));
    StandInAccount ben(standIn, "ben@example.com");
    // Ann's sign-in went through the real Secret Service.
    EXPECT_EQ(KeychainSecretStore("com.quorvane.app").string(AccountService::kTokenKey),
              ann.writer.token);
    ann.setUsername("ann");
    ann.updateProfile({{"display_name", "Ann Lee"}});
    ben.setUsername("ben");

    ann.service.setFollowing("ben", true);
    ann.service.setFollowing("ben", true);  // a repeat changes nothing

    auto inbox = ben.service.notifications();
    EXPECT_EQ(inbox.unread, 1);
    ASSERT_EQ(inbox.items.size(), 1u);
    EXPECT_EQ(inbox.items[0].kind, "follow");
    EXPECT_FALSE(inbox.items[0].read);
    EXPECT_EQ(inbox.items[0].actorUsername, "ann");
    EXPECT_EQ(inbox.items[0].actorDisplayName, "Ann Lee");
    EXPECT_EQ(count(standIn, "SELECT COUNT(*) FROM follows;"), 1);

    ben.service.markNotificationsRead();
    inbox = ben.service.notifications();
    EXPECT_EQ(inbox.unread, 0);
    ASSERT_EQ(inbox.items.size(), 1u);
    EXPECT_TRUE(inbox.items[0].read);

    standIn.clearRequests();
    ann.service.setFollowing("ben", false);
    const auto requests = standIn.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "DELETE");
    EXPECT_EQ(requests[0].target, "/v1/users/ben/follow");
    EXPECT_EQ(count(standIn, "SELECT COUNT(*) FROM follows;"), 0);
}

TEST(StandInFollows, RefusedFollowsThrowTheServiceError) {
    StandInService standIn;
    StandInAccount ann(standIn, "ann@example.com");
    StandInAccount ben(standIn, "ben@example.com");
    ann.setUsername("ann");
    ben.setUsername("ben");
    ben.updateProfile({{"allow_following", false}});

    EXPECT_EQ(thrownBy([&] { ann.service.setFollowing("ben", true); }),
              APIError(403, "following_disabled", "This writer does not take followers."));
    EXPECT_EQ(thrownBy([&] { ann.service.setFollowing("ann", true); }),
              APIError(422, "cannot_follow_self", "You cannot follow yourself."));
    const auto unknown = thrownBy([&] { ann.service.setFollowing("nobody", true); });
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->statusCode, 404);
    EXPECT_EQ(unknown->code, "user_not_found");
    EXPECT_EQ(count(standIn, "SELECT COUNT(*) FROM follows;"), 0);
    EXPECT_EQ(ben.service.notifications().unread, 0);
}

TEST(StandInFollows, CheersGiveTheCountAndNotifyOnce) {
    StandInService standIn;
    StandInAccount ann(standIn, "ann@example.com");
    StandInAccount ben(standIn, "ben@example.com");
    StandInAccount cai(standIn, "cai@example.com");
    ben.setUsername("ben");

    EXPECT_EQ(ann.service.setCheer("ben", true), 1);
    EXPECT_EQ(ann.service.setCheer("ben", true), 1);
    EXPECT_EQ(cai.service.setCheer("ben", true), 2);
    EXPECT_EQ(ann.service.setCheer("ben", false), 1);
    EXPECT_EQ(ann.service.setCheer("nobody", true), std::nullopt);

    const auto inbox = ben.service.notifications();
    EXPECT_EQ(inbox.unread, 2);
    ASSERT_EQ(inbox.items.size(), 2u);
    EXPECT_EQ(inbox.items[0].kind, "cheer");
}

TEST(StandInFollows, ThePublicProfileCountsCheersAndKnowsWhetherTheViewerCheered) {
    StandInService standIn;
    StandInAccount ann(standIn, "ann@example.com");
    StandInAccount ben(standIn, "ben@example.com");
    StandInAccount cai(standIn, "cai@example.com");
    ben.setUsername("ben");
    ann.service.setCheer("ben", true);
    cai.service.setCheer("ben", true);
    cai.service.setCheer("ben", false);
    AccountService nobody(PlatformConfiguration{standIn.baseURL(), "1.0"},
                          std::make_shared<CurlTransport>(),
                          std::make_shared<InMemorySecretStore>());

    const struct {
        const char* viewer;
        AccountService& service;
        bool cheered;
    } rows[] = {
        {"a writer who cheered", ann.service, true},
        {"one who took the cheer back", cai.service, false},
        {"the writer", ben.service, false},
        {"nobody signed in", nobody, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.viewer);
        const auto profile = row.service.publicProfile("ben");
        EXPECT_EQ(profile.cheers, 1);
        EXPECT_EQ(profile.viewerCheered, row.cheered);
    }
}

TEST(StandInFollows, ACommentNotifiesThePostsWriterButNotForTheirOwn) {
    StandInService standIn;
    StandInAccount ann(standIn, "ann@example.com");
    StandInAccount ben(standIn, "ben@example.com");
    ann.setUsername("ann");
    ben.setUsername("ben");
    ben.updateProfile({{"display_name", "Ben Ode"}});
    const std::string postID = ann.service.createPost("Pages", "<p>One.</p>", "public").id;

    ben.service.addComment(postID, "<p>Good.</p>");
    ann.service.addComment(postID, "<p>Thanks.</p>");

    const auto inbox = ann.service.notifications();
    EXPECT_EQ(inbox.unread, 1);
    ASSERT_EQ(inbox.items.size(), 1u);
    EXPECT_EQ(inbox.items[0].kind, "comment");
    EXPECT_EQ(inbox.items[0].actorUsername, "ben");
    EXPECT_EQ(inbox.items[0].message, "Ben Ode commented on your post.");
    EXPECT_TRUE(ben.service.notifications().items.empty());
}

}  // namespace
}  // namespace lexmoor
