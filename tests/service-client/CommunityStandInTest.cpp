#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "service-client/AccountService.h"
#include "service-client/InMemorySecretStore.h"
#include "service-client/linux/CurlTransport.h"
#include "support/StandInClient.h"
#include "support/StandInService.h"

namespace lexmoor {
namespace {

using testing::StandInService;

// A 1×1 PNG as padded standard Base64.
constexpr const char* kPNG =
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNkYPhfDwAChwGA60e6kgAAAABJRU5ErkJg"
    "gg==";

std::string describe(const APIError& error) {
    return (error.statusCode ? std::to_string(*error.statusCode) : "-") + " " +
           error.code.value_or("-") + " " + error.message;
}

// The account service as the application builds it, over real libcurl, signed in with a token
// the stand-in handed out directly when `email` is given.
std::unique_ptr<AccountService> accountFor(StandInService& standIn,
                                           std::optional<std::string> email = std::nullopt) {
    auto service = std::make_unique<AccountService>(PlatformConfiguration{standIn.baseURL(), "1.0"},
                                                    std::make_shared<CurlTransport>(),
                                                    std::make_shared<InMemorySecretStore>());
    if (email) {
        service->completeSignIn(standIn.signIn(*email).token);
        EXPECT_TRUE(service->isSignedIn());
    }
    return service;
}

// The failure of a call, or a test failure when it succeeds.
template <class Call>
APIError failureOf(Call&& call) {
    try {
        call();
    } catch (const APIError& error) {
        return error;
    }
    ADD_FAILURE() << "succeeded";
    return APIError(std::nullopt, std::nullopt, "");
}

// The bodies the stand-in received for this method and target, in order.
std::vector<std::string> bodiesOf(const StandInService& standIn, const std::string& method,
                                  const std::string& target) {
    std::vector<std::string> bodies;
    for (const auto& request : standIn.requests()) {
        if (request.method == method && request.target == target) {
            bodies.push_back(request.body);
        }
    }
    return bodies;
}

std::vector<StatisticAggregate> twelveAggregates() {
    using Metric = StatisticAggregate::Metric;
    using Period = StatisticAggregate::Period;
    std::vector<StatisticAggregate> aggregates;
    std::int64_t value = -5;
    for (const Metric metric : {Metric::netWords, Metric::activeSeconds, Metric::sessionCount}) {
        aggregates.push_back({metric, Period::day, "2025-03-01", value++});
        aggregates.push_back({metric, Period::week, "2025-02-24", value++});
        aggregates.push_back({metric, Period::month, "2025-03-01", value++});
        aggregates.push_back({metric, Period::allTime, std::nullopt, value++});
    }
    return aggregates;
}

TEST(CommunityStandIn, IdentityAndAggregatesArriveWholeAndOnlyWhileSignedIn) {
    StandInService standIn;
    auto ann = accountFor(standIn, "ann@example.com");

    PublicIdentity identity;
    identity.seed = 18446744073709551615u;
    identity.timeOfDay = "time_of_day is kept";
    identity.title = "The Night Owl";
    EXPECT_TRUE(ann->publishIdentity(identity));
    EXPECT_EQ(ann->myCommunityProfile().identity, identity);
    EXPECT_TRUE(ann->publishIdentity(PublicIdentity{}));
    EXPECT_EQ(bodiesOf(standIn, "POST", "/v1/me/identity").back(), R"({"identity":{}})");

    EXPECT_TRUE(ann->submitStatistics(twelveAggregates()));
    EXPECT_EQ(standIn.database()
                  .scalar("SELECT COUNT(*) FROM statistic_aggregates WHERE period_start IS NULL"
                          " OR period IN ('day', 'week', 'month');")
                  ->intValue(),
              12);
    EXPECT_EQ(standIn.database()
                  .scalar("SELECT value FROM statistic_aggregates WHERE metric = 'net_words'"
                          " AND period = 'day';")
                  ->intValue(),
              -5);

    // One bad entry refuses the whole upload: nothing of it is kept.
    auto mixed = twelveAggregates();
    mixed[0].value = 100;
    mixed[11].periodStart = "2025-02-30";
    EXPECT_FALSE(ann->submitStatistics(mixed));
    EXPECT_EQ(standIn.database()
                  .scalar("SELECT value FROM statistic_aggregates WHERE metric = 'net_words'"
                          " AND period = 'day';")
                  ->intValue(),
              -5);

    auto nobody = accountFor(standIn);
    standIn.clearRequests();
    EXPECT_FALSE(nobody->publishIdentity(identity));
    EXPECT_FALSE(nobody->submitStatistics(twelveAggregates()));
    EXPECT_TRUE(standIn.requests().empty());
}

TEST(CommunityStandIn, ProfileChangesSendOnlyWhatIsGivenAndReadBack) {
    StandInService standIn;
    auto ann = accountFor(standIn, "ann@example.com");

    const std::vector<AuthorLink> links = {
        {.remoteID = "old", .label = "Site", .url = "https://ann.example", .kind = "website"}};
    const auto withLinks = ann->updateCommunityProfile({.links = links});
    ASSERT_EQ(withLinks.links.size(), 1u);
    EXPECT_NE(withLinks.links[0].remoteID, "old");
    EXPECT_EQ(withLinks.links[0].url, "https://ann.example");

    ann->updateCommunityProfile({.links = std::vector<AuthorLink>{}});
    ann->updateCommunityProfile({.allowFollowing = false});
    const auto unchanged = ann->updateCommunityProfile({});
    EXPECT_TRUE(unchanged.links.empty());
    EXPECT_FALSE(unchanged.allowFollowing);
    const auto bodies = bodiesOf(standIn, "PATCH", "/v1/me/profile");
    ASSERT_EQ(bodies.size(), 4u);
    EXPECT_EQ(bodies[0],
              R"({"links":[{"kind":"website","label":"Site","url":"https://ann.example"}]})");
    EXPECT_EQ(bodies[1], R"({"links":[]})");
    EXPECT_EQ(bodies[2], R"({"allow_following":false})");
    EXPECT_EQ(bodies[3], "{}");

    // The editor's choices are kept; a value it does not offer is refused.
    ann->updateCommunityProfile(
        {.statsVisibility = "followers", .leaderboardVisibility = "global"});
    const auto saved = ann->myCommunityProfile();
    EXPECT_EQ(saved.statsVisibility, "followers");
    EXPECT_EQ(saved.leaderboardVisibility, "global");
    EXPECT_EQ(saved.profileVisibility, "public");
    const APIError refused =
        failureOf([&] { ann->updateCommunityProfile({.leaderboardVisibility = "everyone"}); });
    EXPECT_EQ(refused.statusCode, 422) << describe(refused);
    EXPECT_EQ(refused.code, "invalid_visibility");
}

TEST(CommunityStandIn, UsernamesAreCheckedAndNoNameReachesAnotherPath) {
    StandInService standIn;
    auto ann = accountFor(standIn, "ann@example.com");
    auto bob = accountFor(standIn, "bob@example.com");

    EXPECT_EQ(ann->changeUsername("ann_1").username, "ann_1");
    const APIError taken = failureOf([&] { bob->changeUsername("ann_1"); });
    EXPECT_EQ(taken, APIError(409, "username_taken", "This username is taken.")) << describe(taken);
    for (const char* invalid : {"ab", "Ann_1", "ann-1", "a234567890123456789012345678901"}) {
        SCOPED_TRACE(invalid);
        const APIError error = failureOf([&] { bob->changeUsername(invalid); });
        EXPECT_EQ(error.statusCode, 422);
        EXPECT_EQ(error.code, "invalid_username");
    }

    EXPECT_EQ(bob->publicProfile("ann_1").username, "ann_1");
    for (const char* name : {"../me", "..", "ann_1/posts", "ann_1?x"}) {
        SCOPED_TRACE(name);
        const APIError missing = failureOf([&] { bob->publicProfile(name); });
        EXPECT_EQ(missing.statusCode, 404) << describe(missing);
        EXPECT_EQ(missing.code, "user_not_found");
    }

    // A private profile is its writer's alone.
    ann->updateCommunityProfile({.profileVisibility = "private"});
    EXPECT_EQ(failureOf([&] { bob->publicProfile("ann_1"); }).code, "user_not_found");
    EXPECT_EQ(ann->publicProfile("ann_1").username, "ann_1");
}

TEST(CommunityStandIn, TheLinkPreviewImageIsStoredAndServed) {
    StandInService standIn;
    auto ann = accountFor(standIn, "ann@example.com");

    ann->uploadOGImage(kPNG);
    const auto url = ann->myCommunityProfile().ogImageURL;
    ASSERT_TRUE(url);
    ASSERT_TRUE(url->starts_with(standIn.baseURL() + "/og/"));
    const HTTPResponse image =
        testing::sendRaw(standIn, "GET", url->substr(standIn.baseURL().size()));
    EXPECT_EQ(image.statusCode, 200);
    EXPECT_TRUE(image.data.starts_with("\x89PNG\r\n\x1a\n"));

    for (const char* bad : {"R0lGODlhAQABAAAAACw=", "iVBORw0KGgo", "iVBORw0KGgoAAAANSUhEUg==="}) {
        SCOPED_TRACE(bad);
        const APIError error = failureOf([&] { ann->uploadOGImage(bad); });
        EXPECT_EQ(error.statusCode, 422) << describe(error);
        EXPECT_EQ(error.code, "invalid_image");
    }

    ann->clearOGImage();
    EXPECT_EQ(ann->myCommunityProfile().ogImageURL, std::nullopt);
}

TEST(CommunityStandIn, PostsAreWrittenChangedLikedCommentedAndDeleted) {
    StandInService standIn;
    auto ann = accountFor(standIn, "ann@example.com");
    auto bob = accountFor(standIn, "bob@example.com");
    ann->changeUsername("ann");

    const Post created = ann->createPost("First", "<p>Two words</p>", "public");
    EXPECT_EQ(created.wordCount, 2);
    EXPECT_TRUE(created.viewerCanEdit);
    const Post renamed = ann->updatePost(created.id, "Renamed", std::nullopt, std::nullopt);
    EXPECT_EQ(renamed.title, "Renamed");
    EXPECT_EQ(renamed.html, "<p>Two words</p>");
    EXPECT_EQ(bodiesOf(standIn, "PATCH", "/v1/me/posts/" + created.id).back(),
              R"({"title":"Renamed"})");

    EXPECT_EQ(bob->likePost(created.id), (AccountService::LikeState{true, 1}));
    EXPECT_EQ(bob->likePost(created.id), (AccountService::LikeState{false, 0}));
    const PostComment comment = bob->addComment(created.id, "Nice");
    const auto comments = ann->comments(created.id);
    ASSERT_EQ(comments.size(), 1u);
    EXPECT_EQ(comments[0], comment);
    EXPECT_EQ(bob->userPosts("ann").size(), 1u);
    EXPECT_EQ(bob->discoverPosts(false).size(), 1u);

    // Reported twice: the second answers as the first did.
    EXPECT_NO_THROW(bob->reportPost(created.id, "spam"));
    EXPECT_NO_THROW(bob->reportPost(created.id, "spam"));
    EXPECT_EQ(standIn.database().scalar("SELECT COUNT(*) FROM post_reports;")->intValue(), 1);

    // Another writer's post cannot be changed; a private one is its writer's alone.
    EXPECT_EQ(failureOf([&] { bob->deletePost(created.id); }).code, "post_not_found");
    const Post hidden = ann->createPost("Draft", "", "private");
    EXPECT_EQ(failureOf([&] { bob->post(hidden.id); }).code, "post_not_found");
    EXPECT_EQ(ann->myPosts().size(), 2u);
    EXPECT_EQ(failureOf([&] { ann->createPost("T", "", "friends"); }).code, "invalid_visibility");

    ann->deletePost(created.id);
    const APIError gone = failureOf([&] { bob->post(created.id); });
    EXPECT_EQ(gone.statusCode, 404) << describe(gone);
    EXPECT_EQ(gone.code, "post_not_found");
}

TEST(CommunityStandIn, BooksAndAuthorSearchTakeTheTextAsWritten) {
    StandInService standIn;
    auto ann = accountFor(standIn, "ann@example.com");
    auto cy = accountFor(standIn, "cy@example.com");
    ann->changeUsername("ann_lee");
    ann->updateCommunityProfile({.displayName = "Ann Lee"});
    cy->changeUsername("cyd");
    cy->updateCommunityProfile({.displayName = "C++ & Co"});

    for (const char* source :
         {"978-0-306-40615-7", "0-306-40615-2", "080442957X", "https://books.example/b/1"}) {
        SCOPED_TRACE(source);
        EXPECT_NO_THROW(ann->addBook(source));
    }
    for (const char* source : {"978-0-306-40615-8", "ftp://books.example/b", "a good book"}) {
        SCOPED_TRACE(source);
        const APIError error = failureOf([&] { ann->addBook(source); });
        EXPECT_EQ(error.statusCode, 422) << describe(error);
        EXPECT_EQ(error.code, "unrecognized_source");
    }
    const auto books = cy->publicBooks("ann_lee");
    ASSERT_EQ(books.size(), 4u);
    ann->deleteBook(books[0].id);
    EXPECT_EQ(ann->myBooks().size(), 3u);

    standIn.clearRequests();
    const auto found = cy->authors(" ann lee ");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].username, "ann_lee");
    const auto company = ann->authors("c++ & co");
    ASSERT_EQ(company.size(), 1u);
    EXPECT_EQ(company[0].username, "cyd");
    EXPECT_EQ(ann->authors(" \t\t ").size(), 2u);
    const auto requests = standIn.requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].target, "/v1/authors?q=ann%20lee");
    EXPECT_EQ(requests[1].target, "/v1/authors?q=c%2B%2B%20%26%20co");
    EXPECT_EQ(requests[2].target, "/v1/authors");

    const auto suggested = ann->suggestedAuthors();
    ASSERT_EQ(suggested.size(), 1u);
    EXPECT_EQ(suggested[0].username, "cyd");
}

TEST(CommunityStandIn, AnUploadWithOneBadAggregateIsRefusedWhole) {
    StandInService standIn;
    const auto writer = standIn.signIn("ann@example.com");
    const std::string good =
        R"({"metric":"net_words","period":"all_time","value":9223372036854775807})";
    struct Row {
        const char* name;
        std::string bad;
        int status;
    };
    const std::vector<Row> rows = {
        {"unknown metric",
         R"({"metric":"words","period":"day","period_start":"2025-03-01","value":1})", 422},
        {"unknown period",
         R"({"metric":"net_words","period":"year","period_start":"2025-01-01","value":1})", 422},
        {"no period start", R"({"metric":"net_words","period":"week","value":1})", 422},
        {"a period start for all time",
         R"({"metric":"net_words","period":"all_time","period_start":"2025-03-01","value":1})",
         422},
        {"a start that is no date",
         R"({"metric":"net_words","period":"day","period_start":"2025-3-1","value":1})", 422},
        {"a fraction",
         R"({"metric":"net_words","period":"day","period_start":"2025-03-01","value":1.5})", 422},
        {"beyond 64 bits",
         R"({"metric":"net_words","period":"day","period_start":"2025-03-01","value":9223372036854775808})",
         422},
        {"a value as text",
         R"({"metric":"net_words","period":"day","period_start":"2025-03-01","value":"1"})", 422},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const HTTPResponse response = testing::sendRaw(
            standIn, "POST", "/v1/statistics/aggregates",
            R"({"app_version":"1.0","aggregates":[)" + good + "," + row.bad + "]}",
            {{"Content-Type", "application/json"}, {"Authorization", "Bearer " + writer.token}});
        EXPECT_EQ(response.statusCode, row.status) << response.data;
        EXPECT_EQ(
            standIn.database().scalar("SELECT COUNT(*) FROM statistic_aggregates;")->intValue(), 0);
    }
    const HTTPResponse stored = testing::sendRaw(
        standIn, "POST", "/v1/statistics/aggregates",
        R"({"app_version":"1.0","aggregates":[)" + good + "]}",
        {{"Content-Type", "application/json"}, {"Authorization", "Bearer " + writer.token}});
    EXPECT_EQ(stored.statusCode, 200) << stored.data;
    EXPECT_EQ(standIn.database().scalar("SELECT value FROM statistic_aggregates;")->intValue(),
              9223372036854775807);
}

TEST(CommunityStandIn, ViewsClicksAndFollowsReachTheWriter) {
    StandInService standIn;
    auto ann = accountFor(standIn, "ann@example.com");
    auto bob = accountFor(standIn, "bob@example.com");
    ann->changeUsername("ann");
    bob->changeUsername("bob");
    const auto profile = ann->updateCommunityProfile(
        {.links =
             std::vector<AuthorLink>{
                 {.label = "Site", .url = "https://a.example", .kind = "website"},
                 {.label = "Shop", .url = "https://s.example", .kind = "book"}},
         .analyticsEnabled = true});
    ASSERT_EQ(profile.links.size(), 2u);

    bob->recordProfileView("ann");
    standIn.clock().advance(31 * 86'400.0);
    bob->recordProfileView("ann");
    ann->recordProfileView("ann");  // the writer's own visit is no view
    bob->recordLinkClick("ann", *profile.links[1].remoteID);
    bob->recordLinkClick("ann", *profile.links[1].remoteID);
    bob->recordLinkClick("ann", *profile.links[0].remoteID);
    EXPECT_EQ(ann->myAnalytics(), (ProfileAnalytics{.enabled = true,
                                                    .totalViews = 2,
                                                    .viewsLast30 = 1,
                                                    .topLinks = {{"Shop", 2}, {"Site", 1}}}));

    // No follow route here: the row stands for one.
    standIn.database().execute(
        "INSERT INTO follows (follower_id, followee_id, created_at)"
        " SELECT b.user_id, a.user_id, 0 FROM profiles a, profiles b"
        " WHERE a.username = 'ann' AND b.username = 'bob';");
    EXPECT_EQ(bob->followingUsernames(), std::set<std::string>{"ann"});
    const auto seen = bob->publicProfile("ann");
    EXPECT_TRUE(seen.viewerFollowing);
    EXPECT_EQ(seen.followers, 1);
    EXPECT_TRUE(bob->suggestedAuthors().empty());
    ann->createPost("Hello", "<p>Hi</p>", "public");
    EXPECT_EQ(bob->discoverPosts(true).size(), 1u);
    EXPECT_TRUE(ann->discoverPosts(true).empty());
}

TEST(CommunityStandIn, WithTheServiceGoneTheQuietCallsReturn) {
    auto standIn = std::make_unique<StandInService>();
    auto ann = accountFor(*standIn, "ann@example.com");
    ann->changeUsername("ann");
    ASSERT_EQ(ann->followingUsernames(), std::set<std::string>{});
    standIn.reset();

    EXPECT_EQ(ann->followingUsernames(), std::nullopt);
    EXPECT_FALSE(ann->submitStatistics(twelveAggregates()));
    EXPECT_FALSE(ann->publishIdentity(PublicIdentity{}));
    ann->recordLinkClick("ann", "l1");
    ann->recordProfileView("ann");
}

}  // namespace
}  // namespace lexmoor
