#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fakes/ScriptedTransport.h"
#include "service-client/AccountService.h"
#include "service-client/InMemorySecretStore.h"

namespace lexmoor {
namespace {

using testing::ScriptedTransport;

constexpr const char* kBase = "https://api.example";

struct Harness {
    explicit Harness(ScriptedTransport::Answer answer = HTTPResponse{200, "{}"},
                     std::string base = kBase)
        : transport(std::make_shared<ScriptedTransport>(std::move(answer))),
          service(PlatformConfiguration{std::move(base), "1.0"}, transport,
                  std::make_shared<InMemorySecretStore>()) {}
    explicit Harness(std::function<ScriptedTransport::Answer(const HTTPRequest&)> script)
        : transport(std::make_shared<ScriptedTransport>(std::move(script))),
          service(PlatformConfiguration{kBase, "1.0"}, transport,
                  std::make_shared<InMemorySecretStore>()) {}

    std::shared_ptr<ScriptedTransport> transport;
    AccountService service;
};

std::string describe(const APIError& error) {
    return (error.statusCode ? std::to_string(*error.statusCode) : "-") + " " +
           error.code.value_or("-") + " " + error.message;
}

enum class Reply {
    decoded,   // an empty reply fails the call
    notRead,   // any 2xx, an empty one included, succeeds
    swallowed  // never throws
};

// One row per request shape: the call, a reply that fits it, and what must be sent.
struct Endpoint {
    const char* name;
    std::function<void(AccountService&)> call;
    std::string fittingReply;
    Reply reply;
    const char* method;
    std::string path;
    std::optional<std::string> body;
};

const std::string kPost =
    R"({"id":"p1","title":"T","author":{},"word_count":1,"likes":0,"comments":0,"views":0,)"
    R"("created_at":"2024-06-01T10:00:00Z"})";
const std::string kComment = R"({"id":"c1","author":{},"body":"Nice","created_at":"x"})";

std::vector<Endpoint> endpoints() {
    using S = AccountService;
    AuthorLink link{
        .remoteID = "l9", .label = "Site", .url = "https://ann.example", .kind = "website"};
    return {
        {"own profile", [](S& s) { s.myCommunityProfile(); }, R"({"profile":{}})", Reply::decoded,
         "GET", "/v1/me/profile", std::nullopt},
        {"profile change with nothing", [](S& s) { s.updateCommunityProfile({}); },
         R"({"profile":{}})", Reply::decoded, "PATCH", "/v1/me/profile", "{}"},
        {"profile change with no links",
         [](S& s) { s.updateCommunityProfile({.links = std::vector<AuthorLink>{}}); },
         R"({"profile":{}})", Reply::decoded, "PATCH", "/v1/me/profile", R"({"links":[]})"},
        {"profile change closing following",
         [](S& s) { s.updateCommunityProfile({.allowFollowing = false}); }, R"({"profile":{}})",
         Reply::decoded, "PATCH", "/v1/me/profile", R"({"allow_following":false})"},
        {"profile change with every member",
         [link](S& s) {
             s.updateCommunityProfile({.displayName = "Ann",
                                       .penName = "",
                                       .bio = "b",
                                       .avatarURL = "/a.png",
                                       .links = std::vector<AuthorLink>{link},
                                       .profileVisibility = "private",
                                       .statsVisibility = "followers",
                                       .leaderboardVisibility = "global",
                                       .allowFollowing = true,
                                       .analyticsEnabled = false});
         },
         R"({"profile":{}})", Reply::decoded, "PATCH", "/v1/me/profile",
         R"({"allow_following":true,"analytics_enabled":false,"avatar_url":"/a.png","bio":"b",)"
         R"("display_name":"Ann","leaderboard_visibility":"global",)"
         R"("links":[{"kind":"website","label":"Site","url":"https://ann.example"}],)"
         R"("pen_name":"","profile_visibility":"private","stats_visibility":"followers"})"},
        {"username", [](S& s) { s.changeUsername(" Ann/1 "); }, R"({"profile":{}})", Reply::decoded,
         "POST", "/v1/me/username", R"({"username":" Ann/1 "})"},
        {"public profile", [](S& s) { s.publicProfile("ann"); }, R"({"profile":{}})",
         Reply::decoded, "GET", "/v1/users/ann", std::nullopt},
        {"public profile that would climb", [](S& s) { s.publicProfile("../me"); },
         R"({"profile":{}})", Reply::decoded, "GET", "/v1/users/..%2Fme", std::nullopt},
        {"public profile named dot dot", [](S& s) { s.publicProfile(".."); }, R"({"profile":{}})",
         Reply::decoded, "GET", "/v1/users/%2E%2E", std::nullopt},
        {"analytics", [](S& s) { s.myAnalytics(); }, "{}", Reply::decoded, "GET",
         "/v1/me/analytics", std::nullopt},
        {"og-image upload", [](S& s) { s.uploadOGImage("iVBORw0KGgo="); }, "{}", Reply::decoded,
         "POST", "/v1/me/og-image", R"({"image_base64":"iVBORw0KGgo="})"},
        {"og-image removal", [](S& s) { s.clearOGImage(); }, "", Reply::notRead, "DELETE",
         "/v1/me/og-image", std::nullopt},
        {"profile view", [](S& s) { s.recordProfileView("ann"); }, R"({"recorded":true})",
         Reply::swallowed, "POST", "/v1/users/ann/view", std::nullopt},
        {"link click", [](S& s) { s.recordLinkClick("ann", "l1"); }, R"({"recorded":true})",
         Reply::swallowed, "POST", "/v1/users/ann/links/l1/click", std::nullopt},
        {"link click with a slash and dots", [](S& s) { s.recordLinkClick("a/b", ".."); },
         R"({"recorded":true})", Reply::swallowed, "POST", "/v1/users/a%2Fb/links/%2E%2E/click",
         std::nullopt},
        {"user posts", [](S& s) { s.userPosts("ann?x#y"); }, R"({"posts":[]})", Reply::decoded,
         "GET", "/v1/users/ann%3Fx%23y/posts", std::nullopt},
        {"own posts", [](S& s) { s.myPosts(); }, R"({"posts":[]})", Reply::decoded, "GET",
         "/v1/me/posts", std::nullopt},
        {"discover following", [](S& s) { s.discoverPosts(true); }, R"({"posts":[]})",
         Reply::decoded, "GET", "/v1/discover/posts?scope=following", std::nullopt},
        {"discover all", [](S& s) { s.discoverPosts(false); }, R"({"posts":[]})", Reply::decoded,
         "GET", "/v1/discover/posts?scope=all", std::nullopt},
        {"one post", [](S& s) { s.post("p 1"); }, R"({"post":)" + kPost + "}", Reply::decoded,
         "GET", "/v1/posts/p%201", std::nullopt},
        {"new post", [](S& s) { s.createPost(" T ", "<p>x</p>", "public"); },
         R"({"post":)" + kPost + "}", Reply::decoded, "POST", "/v1/me/posts",
         R"({"body":"<p>x</p>","title":" T ","visibility":"public"})"},
        {"post title change", [](S& s) { s.updatePost("p1", "New", std::nullopt, std::nullopt); },
         R"({"post":)" + kPost + "}", Reply::decoded, "PATCH", "/v1/me/posts/p1",
         R"({"title":"New"})"},
        {"post change with nothing",
         [](S& s) { s.updatePost("p1", std::nullopt, std::nullopt, std::nullopt); },
         R"({"post":)" + kPost + "}", Reply::decoded, "PATCH", "/v1/me/posts/p1", "{}"},
        {"post removal", [](S& s) { s.deletePost("p1"); }, "", Reply::notRead, "DELETE",
         "/v1/me/posts/p1", std::nullopt},
        {"like", [](S& s) { s.likePost("p1"); }, R"({"liked":true,"likes":3})", Reply::decoded,
         "POST", "/v1/posts/p1/like", std::nullopt},
        {"comments", [](S& s) { s.comments("p1"); }, R"({"comments":[]})", Reply::decoded, "GET",
         "/v1/posts/p1/comments", std::nullopt},
        {"new comment", [](S& s) { s.addComment("p1", "Nice"); }, R"({"comment":)" + kComment + "}",
         Reply::decoded, "POST", "/v1/posts/p1/comments", R"({"body":"Nice"})"},
        {"report", [](S& s) { s.reportPost("p1", "spam"); }, R"({"reported":true})", Reply::decoded,
         "POST", "/v1/posts/p1/report", R"({"reason":"spam"})"},
        {"own books", [](S& s) { s.myBooks(); }, R"({"books":[]})", Reply::decoded, "GET",
         "/v1/me/books", std::nullopt},
        {"writer's books", [](S& s) { s.publicBooks("ann"); }, R"({"books":[]})", Reply::decoded,
         "GET", "/v1/users/ann/books", std::nullopt},
        {"new book", [](S& s) { s.addBook(" 978-0-306-40615-7 "); },
         R"({"book":{"id":"b1","title":"T"}})", Reply::decoded, "POST", "/v1/me/books",
         R"({"source":" 978-0-306-40615-7 "})"},
        {"book removal", [](S& s) { s.deleteBook("b1"); }, "", Reply::notRead, "DELETE",
         "/v1/me/books/b1", std::nullopt},
        {"author search", [](S& s) { s.authors("  ann lee  "); }, R"({"authors":[]})",
         Reply::decoded, "GET", "/v1/authors?q=ann%20lee", std::nullopt},
        {"author search as written", [](S& s) { s.authors("c++ & co"); }, R"({"authors":[]})",
         Reply::decoded, "GET", "/v1/authors?q=c%2B%2B%20%26%20co", std::nullopt},
        {"author search keeps a line break", [](S& s) { s.authors("ann\n"); }, R"({"authors":[]})",
         Reply::decoded, "GET", "/v1/authors?q=ann%0A", std::nullopt},
        {"author search of blanks and tabs", [](S& s) { s.authors(" \t \t "); },
         R"({"authors":[]})", Reply::decoded, "GET", "/v1/authors", std::nullopt},
        {"suggested authors", [](S& s) { s.suggestedAuthors(); }, R"({"authors":[]})",
         Reply::decoded, "GET", "/v1/authors/suggested", std::nullopt},
    };
}

TEST(CommunityEndpoints, SendTheirRequestAsGiven) {
    for (const auto& row : endpoints()) {
        SCOPED_TRACE(row.name);
        Harness harness(HTTPResponse{200, row.fittingReply});
        harness.service.api().setAuthToken("t");
        ASSERT_NO_THROW(row.call(harness.service));
        const auto requests = harness.transport->requests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].method, row.method);
        EXPECT_EQ(requests[0].url, kBase + row.path);
        EXPECT_EQ(requests[0].body, row.body);
        EXPECT_EQ(requests[0].headers.contains("Content-Type"), row.body.has_value());
        EXPECT_EQ(requests[0].headers.at("Authorization"), "Bearer t");
    }
}

TEST(CommunityEndpoints, AnEmptySuccessFailsEveryCallThatReadsItsReply) {
    const APIError empty(std::nullopt, std::nullopt, "The server returned an empty response.");
    for (const auto& row : endpoints()) {
        SCOPED_TRACE(row.name);
        Harness harness(HTTPResponse{204, ""});
        try {
            row.call(harness.service);
            EXPECT_NE(row.reply, Reply::decoded) << "succeeded";
        } catch (const APIError& error) {
            EXPECT_EQ(row.reply, Reply::decoded) << describe(error);
            EXPECT_EQ(error, empty) << describe(error);
        }
    }
}

TEST(CommunityEndpoints, FailuresReachTheCallerUnchangedOrAreSwallowed) {
    const APIError refused(404, "user_not_found", "No such writer.");
    for (const auto& row : endpoints()) {
        SCOPED_TRACE(row.name);
        Harness harness(HTTPResponse{
            404, R"({"error":{"code":"user_not_found","message":"No such writer."}})"});
        try {
            row.call(harness.service);
            EXPECT_EQ(row.reply, Reply::swallowed) << "succeeded";
        } catch (const APIError& error) {
            EXPECT_NE(row.reply, Reply::swallowed) << describe(error);
            EXPECT_EQ(error, refused) << describe(error);
        }
        Harness unreachable(std::string("Could not connect to server"));
        if (row.reply == Reply::swallowed) {
            EXPECT_NO_THROW(row.call(unreachable.service));
        } else {
            EXPECT_THROW(row.call(unreachable.service), APIError);
        }
    }
}

TEST(CommunityEndpoints, RepliesBecomeTheCommunityRecords) {
    const auto answer = [](const HTTPRequest& request) -> ScriptedTransport::Answer {
        const std::string path = request.url.substr(std::string(kBase).size());
        if (path == "/v1/me/profile") {
            return HTTPResponse{200, R"({"profile":{"username":"ann","links":[)"
                                     R"({"id":"l1","label":"Site","url":"https://a.example",)"
                                     R"("kind":"website"}],"og_image_url":"/og/u1.png",)"
                                     R"("identity":{"seed":18446744073709551615,)"
                                     R"("time_of_day":"night"}}})"};
        }
        if (path == "/v1/users/bob") {
            return HTTPResponse{200, R"({"profile":{"display_name":"Bob","followers":4,)"
                                     R"("viewer_following":true}})"};
        }
        if (path == "/v1/me/analytics") {
            return HTTPResponse{200, R"({"enabled":true,"views_last_30":5,)"
                                     R"("top_links":[{"label":"Site","clicks":2}]})"};
        }
        if (path == "/v1/me/posts") {
            return HTTPResponse{200, R"({"posts":[)" + kPost + "," +
                                         R"({"id":"p0","title":"Old","author":{"username":"ann"},)"
                                         R"("word_count":2,"likes":1,"comments":0,"views":9,)"
                                         R"("viewer_can_edit":true,"created_at":"y"}]})"};
        }
        if (path == "/v1/posts/p1/like") {
            return HTTPResponse{200, R"({"liked":false,"likes":2})"};
        }
        if (path == "/v1/posts/p1/comments") {
            return HTTPResponse{200, R"({"comments":[)" + kComment + "]}"};
        }
        if (path == "/v1/posts/p1/report") {
            return HTTPResponse{200, R"({"reported":false})"};
        }
        if (path == "/v1/me/books") {
            return HTTPResponse{200, R"({"books":[{"id":"b1","title":"T","cover_url":"/c/1.jpg"},)"
                                     R"({"id":"b2","title":"U"}]})"};
        }
        if (path == "/v1/authors/suggested") {
            return HTTPResponse{200, R"({"authors":[{"username":"cy"},{"pen_name":"P"}]})"};
        }
        return HTTPResponse{404, ""};
    };
    Harness harness{std::function<ScriptedTransport::Answer(const HTTPRequest&)>(answer)};
    AccountService& service = harness.service;

    const MyCommunityProfile own = service.myCommunityProfile();
    EXPECT_EQ(own.username, "ann");
    EXPECT_EQ(own.displayName, "ann");
    ASSERT_EQ(own.links.size(), 1u);
    EXPECT_EQ(own.links[0].remoteID, "l1");
    EXPECT_EQ(own.ogImageURL, "/og/u1.png");
    ASSERT_TRUE(own.identity);
    EXPECT_EQ(own.identity->seed, 18446744073709551615u);
    EXPECT_EQ(own.identity->timeOfDay, "night");
    EXPECT_EQ(own.profileVisibility, "public");

    const CommunityPublicProfile bob = service.publicProfile("bob");
    EXPECT_EQ(bob.displayName, "Bob");
    EXPECT_EQ(bob.followers, 4);
    EXPECT_TRUE(bob.viewerFollowing);

    EXPECT_EQ(service.myAnalytics(),
              (ProfileAnalytics{
                  .enabled = true, .totalViews = 0, .viewsLast30 = 5, .topLinks = {{"Site", 2}}}));

    const auto posts = service.myPosts();
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(posts[0].id, "p1");
    EXPECT_EQ(posts[1].id, "p0");
    EXPECT_EQ(posts[1].author.displayName, "ann");
    EXPECT_TRUE(posts[1].viewerCanEdit);
    EXPECT_FALSE(posts[0].viewerLiked);

    EXPECT_EQ(service.likePost("p1"), (AccountService::LikeState{false, 2}));
    const auto comments = service.comments("p1");
    ASSERT_EQ(comments.size(), 1u);
    EXPECT_EQ(comments[0].author.displayName, "");
    EXPECT_EQ(comments[0].body, "Nice");
    // Whatever its value, a boolean "reported" is success.
    EXPECT_NO_THROW(service.reportPost("p1", "spam"));

    const auto books = service.myBooks();
    ASSERT_EQ(books.size(), 2u);
    EXPECT_EQ(books[0].coverPath, "/c/1.jpg");
    EXPECT_EQ(books[1].coverPath, std::nullopt);

    const auto authors = service.suggestedAuthors();
    ASSERT_EQ(authors.size(), 2u);
    EXPECT_EQ(authors[0].displayName, "cy");
    EXPECT_EQ(authors[1].displayName, "");
    EXPECT_EQ(authors[1].penName, "P");
}

TEST(CommunityEndpoints, RepliesThatDoNotFitFailTheWholeCall) {
    const APIError unexpected(std::nullopt, std::nullopt, "Unexpected response from the server.");
    struct Row {
        const char* name;
        std::string reply;
        std::function<void(AccountService&)> call;
    };
    const std::vector<Row> rows = {
        {"a like without its count", R"({"liked":true})",
         [](AccountService& s) { s.likePost("p1"); }},
        {"a book without a title", R"({"books":[{"id":"b1","title":"T"},{"id":"b2"}]})",
         [](AccountService& s) { s.myBooks(); }},
        {"a report without a boolean", R"({"reported":"yes"})",
         [](AccountService& s) { s.reportPost("p1", "spam"); }},
        {"an upload answered with an array", "[]",
         [](AccountService& s) { s.uploadOGImage("AA=="); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Harness harness(HTTPResponse{200, row.reply});
        try {
            row.call(harness.service);
            ADD_FAILURE() << "succeeded";
        } catch (const APIError& error) {
            EXPECT_EQ(error, unexpected) << describe(error);
        }
    }
}

TEST(CommunityEndpoints, SignedOutTheUploadsAndTheFollowingListSendNothing) {
    Harness harness;
    EXPECT_FALSE(harness.service.publishIdentity(PublicIdentity{}));
    EXPECT_FALSE(
        harness.service.submitStatistics({{StatisticAggregate::Metric::netWords,
                                           StatisticAggregate::Period::allTime, std::nullopt, 5}}));
    EXPECT_FALSE(harness.service.submitStatistics({}));
    EXPECT_EQ(harness.service.followingUsernames(), std::set<std::string>{});
    EXPECT_TRUE(harness.transport->requests().empty());
}

// A service signed in over the script; every later request is answered by `answer`.
struct SignedIn {
    explicit SignedIn(std::function<ScriptedTransport::Answer(const HTTPRequest&)> answer)
        : harness(std::function<ScriptedTransport::Answer(const HTTPRequest&)>(
              [answer =
                   std::move(answer)](const HTTPRequest& request) -> ScriptedTransport::Answer {
                  if (request.url == std::string(kBase) + "/v1/me") {
                      return HTTPResponse{200, R"({"user":{"id":"u1","email":"a@example.com",)"
                                               R"("status":"active","email_verified":true}})"};
                  }
                  return answer(request);
              })) {
        harness.service.completeSignIn("tok");
        EXPECT_TRUE(harness.service.isSignedIn());
    }

    // The requests after signing in.
    std::vector<HTTPRequest> requests() const {
        auto all = harness.transport->requests();
        all.erase(all.begin());
        return all;
    }

    Harness harness;
};

ScriptedTransport::Answer reply(int status, std::string body) {
    return HTTPResponse{status, std::move(body)};
}

TEST(CommunityEndpoints, UploadsSendOnlyWhileSignedInAndSayWhetherTheyArrived) {
    using Metric = StatisticAggregate::Metric;
    using Period = StatisticAggregate::Period;
    const std::vector<StatisticAggregate> aggregates = {
        {Metric::netWords, Period::day, "2024-06-09", -3},
        {Metric::sessionCount, Period::allTime, std::nullopt, 2},
    };
    const std::string statisticsBody =
        R"({"aggregates":[{"metric":"net_words","period":"day","period_start":"2024-06-09",)"
        R"("value":-3},{"metric":"session_count","period":"all_time","value":2}],)"
        R"("app_version":")" +
        PlatformConfiguration::currentAppVersion() + R"("})";
    PublicIdentity identity;
    identity.seed = 18446744073709551615u;
    identity.timeOfDay = "night";

    struct Row {
        const char* name;
        ScriptedTransport::Answer answer;
        bool sent;
    };
    const std::vector<Row> rows = {
        {"200", reply(200, R"({"ok":true})"), true},
        {"204 without a body", reply(204, ""), true},
        {"a refusal", reply(422, R"({"error":{"code":"invalid_aggregate"}})"), false},
        {"no connection", std::string("Could not connect to server"), false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SignedIn signedIn([&row](const HTTPRequest&) { return row.answer; });
        AccountService& service = signedIn.harness.service;
        EXPECT_EQ(service.publishIdentity(PublicIdentity{}), row.sent);
        EXPECT_EQ(service.publishIdentity(identity), row.sent);
        EXPECT_EQ(service.submitStatistics(aggregates), row.sent);
        // Nothing to send is nothing lost.
        EXPECT_TRUE(service.submitStatistics({}));
        const auto requests = signedIn.requests();
        ASSERT_EQ(requests.size(), 3u);
        EXPECT_EQ(requests[0].url, std::string(kBase) + "/v1/me/identity");
        EXPECT_EQ(requests[0].body, R"({"identity":{}})");
        EXPECT_EQ(requests[1].body,
                  R"({"identity":{"seed":18446744073709551615,"time_of_day":"night"}})");
        EXPECT_EQ(requests[2].method, "POST");
        EXPECT_EQ(requests[2].url, std::string(kBase) + "/v1/statistics/aggregates");
        EXPECT_EQ(requests[2].body, statisticsBody);
        EXPECT_TRUE(service.isSignedIn());
    }
}

TEST(CommunityEndpoints, FollowingIsAbsentWhenARequestFails) {
    using Set = std::set<std::string>;
    struct Row {
        const char* name;
        ScriptedTransport::Answer profile;
        ScriptedTransport::Answer following;
        std::optional<Set> expected;
        std::size_t requests;
    };
    const auto ann = reply(200, R"({"profile":{"username":"a/n"}})");
    const std::vector<Row> rows = {
        {"follows two", ann,
         reply(200, R"({"following":[{"username":"bo"},{},{"username":"cy"},{"username":"bo"}]})"),
         Set{"bo", "cy"}, 2},
        {"follows nobody", ann, reply(200, R"({"following":[]})"), Set{}, 2},
        {"no username", reply(200, R"({"profile":{}})"), reply(500, ""), Set{}, 1},
        {"the profile fails", reply(503, ""), reply(200, R"({"following":[]})"), std::nullopt, 1},
        {"the list fails", ann, std::string("Could not connect to server"), std::nullopt, 2},
        {"the list does not fit", ann, reply(200, R"({"following":{}})"), std::nullopt, 2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SignedIn signedIn([&row](const HTTPRequest& request) {
            return request.url.ends_with("/v1/me/profile") ? row.profile : row.following;
        });
        EXPECT_EQ(signedIn.harness.service.followingUsernames(), row.expected);
        const auto requests = signedIn.requests();
        ASSERT_EQ(requests.size(), row.requests);
        EXPECT_EQ(requests[0].url, std::string(kBase) + "/v1/me/profile");
        if (row.requests == 2) {
            EXPECT_EQ(requests[1].url, std::string(kBase) + "/v1/users/a%2Fn/following");
        }
    }
}

TEST(CommunityEndpoints, AbsoluteURLResolvesAgainstTheServiceAddressWithoutSending) {
    struct Row {
        const char* base;
        const char* text;
        std::optional<std::string> url;
    };
    const std::vector<Row> rows = {
        {"http://127.0.0.1:8787", "/covers/7.jpg", "http://127.0.0.1:8787/covers/7.jpg"},
        {"https://api.example/base/", "/covers/7.jpg", "https://api.example/covers/7.jpg"},
        // Another origin stays as it is: this is an address to load, not a request.
        {"http://127.0.0.1:8787", "https://cdn.example/c.jpg", "https://cdn.example/c.jpg"},
        {"not an address", "/covers/7.jpg", std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.base) + " + " + row.text);
        Harness harness(HTTPResponse{200, "{}"}, row.base);
        EXPECT_EQ(harness.service.absoluteURL(row.text), row.url);
        EXPECT_TRUE(harness.transport->requests().empty());
    }
}

}  // namespace
}  // namespace lexmoor
