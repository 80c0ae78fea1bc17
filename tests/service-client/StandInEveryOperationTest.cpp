#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "community/AppNotification.h"
#include "community/BuddySprint.h"
#include "community/CommunityBoard.h"
#include "community/CommunityChallenge.h"
#include "community/CommunityDuo.h"
#include "community/GlobalGoal.h"
#include "community/GoogleDocsDocument.h"
#include "community/ISO8601.h"
#include "community/RemoteLeaderboard.h"
#include "model/Json.h"
#include "service-client/ScriptedAccountService.h"
#include "service-client/StandInAccount.h"
#include "support/StandInClient.h"

namespace lexmoor {
namespace {

using testing::StandInAccount;
using testing::StandInService;

// A 1×1 PNG as padded standard Base64.
constexpr const char* kPNG =
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNkYPhfDwAChwGA60e6kgAAAABJRU5ErkJg"
    "gg==";

std::int64_t count(StandInService& standIn, const std::string& sql,
                   const Database::Parameters& parameters = {}) {
    return standIn.database().scalar(sql, parameters)->intValue().value_or(-1);
}

// One figure of every metric for every period, as the statistics upload sends them on the
// stand-in's first day (Saturday 2025-03-01).
std::vector<StatisticAggregate> everyFigure(std::int64_t value) {
    using Metric = StatisticAggregate::Metric;
    using Period = StatisticAggregate::Period;
    std::vector<StatisticAggregate> aggregates;
    for (const Metric metric : {Metric::netWords, Metric::activeSeconds, Metric::sessionCount}) {
        aggregates.push_back({metric, Period::day, "2025-03-01", value});
        aggregates.push_back({metric, Period::week, "2025-02-24", value});
        aggregates.push_back({metric, Period::month, "2025-03-01", value});
        aggregates.push_back({metric, Period::allTime, std::nullopt, value});
    }
    return aggregates;
}

// Ann, signed in, finds a community already in use: Ben with a post, a book and a link, who
// has invited her to a buddy sprint and a duo and looked at her page; the two challenges of a
// new database; a Google Docs document her add-on has reported.
struct SeededStandIn {
    SeededStandIn() {
        ann.setUsername("ann");
        ann.updateProfile({{"analytics_enabled", true}});
        ben.setUsername("ben");
        ben.updateProfile({{"display_name", "Ben Ode"},
                           {"leaderboard_visibility", "global"},
                           {"links", json::Value::array({{{"label", "Site"},
                                                          {"url", "https://ben.example"},
                                                          {"kind", "website"}}})}});
        benLinkID = ben.service.myCommunityProfile().links.at(0).remoteID.value_or("");
        benPostID = ben.service.createPost("Morning pages", "<p>Ten words today.</p>", "public").id;
        ben.service.addBook("978-0-306-40615-7");
        ben.service.submitStatistics(everyFigure(900));
        ben.service.recordProfileView("ann");
        sprintID =
            ben.service.inviteBuddySprint("ann", Date(StandInService::kStartSeconds), 900).id;
        duoID = ben.service.inviteDuo("ann").id;

        const auto pairing = ann.service.api().perform(
            "POST", "/v1/integrations/google-docs/pairing", json::Value::object());
        const std::string code = json::parse(pairing).value("code", "");
        const auto paired = testing::sendRaw(standIn, "POST", "/addon/v1/pair",
                                             json::dump(json::Value{{"code", code}}),
                                             {{"Content-Type", "application/json"}});
        const std::string addOnToken = json::parse(paired.data).value("addon_token", "");
        const auto reported = testing::sendRaw(
            standIn, "POST", "/addon/v1/documents",
            json::dump(json::Value{{"document_id", "g-draft"},
                                   {"name", "Draft"},
                                   {"word_count", 1200},
                                   {"focused", true}}),
            {{"Content-Type", "application/json"}, {"Authorization", "Bearer " + addOnToken}});
        EXPECT_EQ(reported.statusCode, 200) << reported.data;
    }

    StandInService standIn;
    StandInAccount ann{standIn, "ann@example.com"};
    StandInAccount ben{standIn, "ben@example.com"};
    std::string benLinkID;
    std::string benPostID;
    std::string sprintID;
    std::string duoID;
};

TEST(StandInEveryOperation, EachCommunityCallSucceedsOnceAgainstASeededStandIn) {
    SeededStandIn seeded;
    StandInService& standIn = seeded.standIn;
    AccountService& ann = seeded.ann.service;
    const std::string& benLinkID = seeded.benLinkID;
    const std::string& benPostID = seeded.benPostID;
    const std::string& sprintID = seeded.sprintID;
    const std::string& duoID = seeded.duoID;

    PublicIdentity identity;
    identity.title = "The Night Owl";
    identity.seed = 7;
    std::string postID;
    std::string bookID;

    // In an order in which each call finds what it needs: the sprint and duo are answered
    // before new ones are asked for, a post is written before it is changed.
    struct Step {
        const char* operation;
        std::function<void()> call;
    };
    const Step steps[] = {
        // Identity and statistics.
        {"publishIdentity", [&] { EXPECT_TRUE(ann.publishIdentity(identity)); }},
        {"submitStatistics", [&] { EXPECT_TRUE(ann.submitStatistics(everyFigure(100))); }},

        // Profiles.
        {"myCommunityProfile", [&] { EXPECT_EQ(ann.myCommunityProfile().identity, identity); }},
        {"updateCommunityProfile",
         [&] {
             const auto profile = ann.updateCommunityProfile(
                 {.displayName = "Ann Lee", .leaderboardVisibility = "global"});
             EXPECT_EQ(profile.displayName, "Ann Lee");
             EXPECT_TRUE(profile.onPublicLeaderboard());
         }},
        {"changeUsername", [&] { EXPECT_EQ(ann.changeUsername("ann_lee").username, "ann_lee"); }},
        {"publicProfile",
         [&] {
             const auto ben = ann.publicProfile("ben");
             EXPECT_EQ(ben.displayName, "Ben Ode");
             ASSERT_EQ(ben.links.size(), 1u);
             EXPECT_EQ(ben.links[0].remoteID, benLinkID);
         }},
        {"myAnalytics",
         [&] {
             const auto analytics = ann.myAnalytics();
             EXPECT_TRUE(analytics.enabled);
             EXPECT_EQ(analytics.totalViews, 1);
         }},
        {"uploadOGImage", [&] { ann.uploadOGImage(kPNG); }},
        {"clearOGImage", [&] { ann.clearOGImage(); }},
        {"recordProfileView", [&] { ann.recordProfileView("ben"); }},
        {"recordLinkClick", [&] { ann.recordLinkClick("ben", benLinkID); }},

        // Posts.
        {"userPosts",
         [&] {
             const auto posts = ann.userPosts("ben");
             ASSERT_EQ(posts.size(), 1u);
             EXPECT_EQ(posts[0].id, benPostID);
         }},
        {"post", [&] { EXPECT_EQ(ann.post(benPostID).title, "Morning pages"); }},
        {"likePost",
         [&] {
             EXPECT_EQ(ann.likePost(benPostID), (AccountService::LikeState{true, 1}));
         }},
        {"addComment",
         [&] { EXPECT_EQ(ann.addComment(benPostID, "<p>Lovely.</p>").body, "<p>Lovely.</p>"); }},
        {"comments", [&] { EXPECT_EQ(ann.comments(benPostID).size(), 1u); }},
        {"reportPost", [&] { ann.reportPost(benPostID, "spam"); }},
        {"createPost",
         [&] {
             const Post post = ann.createPost("Draft", "<p>Hello</p>", "private");
             EXPECT_TRUE(post.viewerCanEdit);
             postID = post.id;
         }},
        {"updatePost",
         [&] { EXPECT_EQ(ann.updatePost(postID, "Second draft", {}, {}).title, "Second draft"); }},
        {"myPosts",
         [&] {
             const auto posts = ann.myPosts();
             ASSERT_EQ(posts.size(), 1u);
             EXPECT_EQ(posts[0].title, "Second draft");
         }},
        {"deletePost", [&] { ann.deletePost(postID); }},

        // Books and authors.
        {"publicBooks", [&] { EXPECT_EQ(ann.publicBooks("ben").size(), 1u); }},
        {"addBook", [&] { bookID = ann.addBook("https://books.example/b/1").id; }},
        {"myBooks",
         [&] {
             const auto books = ann.myBooks();
             ASSERT_EQ(books.size(), 1u);
             EXPECT_EQ(books[0].id, bookID);
         }},
        {"deleteBook", [&] { ann.deleteBook(bookID); }},
        {"absoluteURL",
         [&] { EXPECT_EQ(ann.absoluteURL("/covers/7.jpg"), standIn.baseURL() + "/covers/7.jpg"); }},
        {"authors",
         [&] {
             const auto found = ann.authors("Ben");
             ASSERT_EQ(found.size(), 1u);
             EXPECT_EQ(found[0].username, "ben");
         }},
        {"suggestedAuthors",
         [&] {
             const auto suggested = ann.suggestedAuthors();
             ASSERT_EQ(suggested.size(), 1u);
             EXPECT_EQ(suggested[0].username, "ben");
         }},

        // Follows, cheers and what they open up.
        {"setFollowing", [&] { ann.setFollowing("ben", true); }},
        {"followingUsernames",
         [&] { EXPECT_EQ(ann.followingUsernames(), (std::set<std::string>{"ben"})); }},
        {"discoverPosts", [&] { EXPECT_EQ(ann.discoverPosts(true).size(), 1u); }},
        {"setCheer", [&] { EXPECT_EQ(ann.setCheer("ben", true), 1); }},

        // Buddy sprints, challenges and duos.
        {"buddySprints",
         [&] {
             const auto list = ann.buddySprints();
             ASSERT_EQ(list.sprints.size(), 1u);
             EXPECT_TRUE(list.sprints[0].isIncomingInvite());
         }},
        {"respondBuddySprint",
         [&] {
             EXPECT_EQ(ann.respondBuddySprint(sprintID, true).status,
                       BuddySprint::Status::accepted);
         }},
        {"completeBuddySprint",
         [&] { EXPECT_TRUE(ann.completeBuddySprint(sprintID).yourCompleted); }},
        {"inviteBuddySprint",
         [&] {
             const auto sprint =
                 ann.inviteBuddySprint("ben", Date(StandInService::kStartSeconds + 3600), 1800);
             EXPECT_TRUE(sprint.isHost);
             EXPECT_EQ(sprint.status, BuddySprint::Status::invited);
         }},
        {"challenges", [&] { EXPECT_EQ(ann.challenges().size(), 2u); }},
        {"joinChallenge",
         [&] {
             const auto challenge = ann.joinChallenge(ann.challenges().at(0).id);
             EXPECT_TRUE(challenge.joined);
             EXPECT_EQ(challenge.participantCount, 1);
         }},
        {"leaveChallenge",
         [&] { EXPECT_FALSE(ann.leaveChallenge(ann.challenges().at(0).id).joined); }},
        {"duos",
         [&] {
             const auto duos = ann.duos();
             ASSERT_EQ(duos.size(), 1u);
             EXPECT_TRUE(duos[0].isIncomingInvite());
         }},
        {"respondDuo",
         [&] {
             const auto duo = ann.respondDuo(duoID, true);
             EXPECT_EQ(duo.status, CommunityDuo::Status::active);
             EXPECT_EQ(duo.yourWeekWords, 100);
             EXPECT_EQ(duo.partnerWeekWords, 900);
         }},
        {"endDuo", [&] { EXPECT_EQ(ann.endDuo(duoID).status, CommunityDuo::Status::ended); }},
        {"inviteDuo", [&] { EXPECT_TRUE(ann.inviteDuo("ben").isRequester); }},

        // Leaderboards, the global goal and notifications.
        {"communityLeaderboard",
         [&] {
             for (const CommunityBoard board :
                  {CommunityBoard::wordsWeek, CommunityBoard::wordsMonth,
                   CommunityBoard::wordsAllTime, CommunityBoard::activeWeek,
                   CommunityBoard::sessionsWeek}) {
                 SCOPED_TRACE(community_board::title(board));
                 const RemoteLeaderboard leaderboard = ann.communityLeaderboard(board, 50);
                 ASSERT_EQ(leaderboard.entries.size(), 2u);
                 EXPECT_EQ(leaderboard.entries[0].username, "ben");
                 EXPECT_TRUE(leaderboard.eligible);
                 EXPECT_EQ(leaderboard.yourRank, 2);
                 EXPECT_EQ(leaderboard.yourValue, 100);
             }
         }},
        {"globalGoal",
         [&] {
             const GlobalGoal goal = ann.globalGoal();
             EXPECT_EQ(goal.totalWords, 1000);
             EXPECT_EQ(goal.userWords, 100);
             EXPECT_EQ(goal.currentMilestone, 1000000);
         }},
        {"notifications",
         [&] {
             const auto inbox = ann.notifications();
             EXPECT_EQ(inbox.unread, 2);  // Ben's sprint and duo invitations
             ASSERT_EQ(inbox.items.size(), 2u);
             EXPECT_EQ(inbox.items[0].actorUsername, "ben");
         }},
        {"markNotificationsRead",
         [&] {
             ann.markNotificationsRead();
             EXPECT_EQ(ann.notifications().unread, 0);
         }},

        // Google Docs.
        {"googleDocsDocuments",
         [&] {
             const auto documents = ann.googleDocsDocuments();
             ASSERT_EQ(documents.size(), 1u);
             EXPECT_EQ(documents[0].documentID, "g-draft");
             EXPECT_EQ(documents[0].wordCount, 1200);
         }},
        {"requestGoogleDocsPairing",
         [&] { EXPECT_EQ(ann.requestGoogleDocsPairing().code.size(), 6u); }},
        {"disconnectGoogleDocs", [&] { ann.disconnectGoogleDocs(); }},
    };

    for (const Step& step : steps) {
        SCOPED_TRACE(step.operation);
        if (const auto error = testing::thrownBy(step.call)) {
            ADD_FAILURE() << step.operation << " threw " << testing::describe(*error);
        }
    }

    // What the calls that report nothing left behind.
    const SQLValue annUser = SQLValue::text(seeded.ann.writer.userID);
    const SQLValue benUser = SQLValue::text(seeded.ben.writer.userID);
    const struct {
        const char* operation;
        std::string sql;
        Database::Parameters parameters;
        std::int64_t rows;
    } left[] = {
        {"publishIdentity",
         "SELECT COUNT(*) FROM profiles WHERE user_id = ? AND json_extract(identity, '$.seed') = "
         "7;",
         {annUser},
         1},
        {"submitStatistics",
         "SELECT COUNT(*) FROM statistic_aggregates WHERE user_id = ?;",
         {annUser},
         12},
        {"recordProfileView",
         "SELECT COUNT(*) FROM profile_views WHERE user_id = ?;",
         {benUser},
         1},
        {"recordLinkClick",
         "SELECT COUNT(*) FROM link_clicks WHERE link_id = ?;",
         {SQLValue::text(benLinkID)},
         1},
        {"setFollowing",
         "SELECT COUNT(*) FROM follows WHERE follower_id = ? AND followee_id = ?;",
         {annUser, benUser},
         1},
        {"setCheer",
         "SELECT COUNT(*) FROM cheers WHERE cheerer_id = ? AND cheered_id = ?;",
         {annUser, benUser},
         1},
        {"reportPost", "SELECT COUNT(*) FROM post_reports WHERE user_id = ?;", {annUser}, 1},
    };
    for (const auto& row : left) {
        SCOPED_TRACE(row.operation);
        EXPECT_EQ(count(standIn, row.sql, row.parameters), row.rows);
    }
}

}  // namespace
}  // namespace lexmoor
