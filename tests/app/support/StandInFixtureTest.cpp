#include <gtest/gtest.h>

#include <QObject>
#include <memory>

#include "app/AppStateHarness.h"
#include "app/support/StandInFixture.h"
#include "shell/ServiceCall.h"
#include "support/StandInService.h"

namespace lexmoor::testing {
namespace {

using app::ServiceReply;

auto fetchPost(std::string id) {
    return [id = std::move(id)](AccountService& service, std::stop_token stop) {
        return service.post(id, stop);
    };
}

TEST(StandInFixture, AnnIsSignedInWithHerProfileAndBobWritesByRawRequests) {
    StandInFixture ground;
    const app::AppState& state = ground.state();
    ASSERT_TRUE(state.accountState().isSignedIn());
    EXPECT_EQ(state.accountState().user()->email, "ann@example.com");
    ASSERT_TRUE(state.myProfile().has_value());
    EXPECT_EQ(state.myProfile()->username, "ann");
    EXPECT_EQ(ground.serviceText("SELECT username FROM profiles WHERE user_id = ?;",
                                 {SQLValue::text(ground.bob().userID)}),
              "bob");

    const std::string id = ground.postAsBob("Rain", "<p>Words here.</p>");
    EXPECT_EQ(ground.serviceText("SELECT body FROM posts WHERE id = ?;", {SQLValue::text(id)}),
              "<p>Words here.</p>");
}

// The call pattern: the reply reaches a living context on the main thread; a context gone
// meanwhile gets nothing, though the call itself went through.
TEST(ServiceCall, RepliesOnTheMainThreadOnlyWhileTheContextLives) {
    StandInFixture ground;
    const std::string id = ground.postAsBob("Rain", "<p>Words.</p>");
    QObject living;
    std::optional<ServiceReply<Post>> got;
    app::callService(ground.state(), &living, fetchPost(id),
                     [&](ServiceReply<Post> reply) { got = std::move(reply); });
    auto closed = std::make_unique<QObject>();
    bool closedWrote = false;
    app::callService(ground.state(), closed.get(), fetchPost(id),
                     [&](ServiceReply<Post>) { closedWrote = true; });
    closed.reset();
    ground.settle();

    ASSERT_TRUE(got.has_value());
    ASSERT_TRUE(got->value.has_value());
    EXPECT_EQ(got->value->title, "Rain");
    EXPECT_FALSE(closedWrote);
    EXPECT_EQ(ground.serviceCount("SELECT views FROM posts WHERE id = ?;", {SQLValue::text(id)}),
              2);
}

TEST(ServiceCall, AFailureGivesTheServiceMessage) {
    StandInFixture ground;
    const std::string id = ground.postAsBob("Rain", "<p>Words.</p>");
    ground.standIn().failNext("POST", "/v1/posts/" + id + "/like", 500, "boom", "Likes are off.");
    QObject context;
    std::optional<ServiceReply<AccountService::LikeState>> got;
    app::callService(
        ground.state(), &context,
        [id](AccountService& service, std::stop_token stop) { return service.likePost(id, stop); },
        [&](ServiceReply<AccountService::LikeState> reply) { got = std::move(reply); });
    ground.settle();
    ASSERT_TRUE(got.has_value());
    EXPECT_FALSE(got->succeeded());
    EXPECT_EQ(got->failureText("fallback"), "Likes are off.");
    EXPECT_EQ(ground.serviceCount("SELECT COUNT(*) FROM post_likes;"), 0);
}

// A held reply keeps the call open until the test lets it go; a reply that comes back under
// another data scope (ann signed out meanwhile) writes nothing.
TEST(ServiceCall, AHeldReplyWaitsAndAReplyUnderAnotherScopeWritesNothing) {
    StandInFixture ground;
    const std::string id = ground.postAsBob("Rain", "<p>Words.</p>");
    auto held = ground.standIn().holdNext("GET", "/v1/posts/" + id);
    QObject context;
    bool wrote = false;
    app::callService(ground.state(), &context, fetchPost(id),
                     [&](ServiceReply<Post>) { wrote = true; });
    ASSERT_TRUE(held->waitUntilArrived());
    ground.processEvents();
    EXPECT_FALSE(wrote);

    const std::uint64_t epoch = ground.state().scopeEpoch();
    ground.state().signOutAccount();
    ASSERT_TRUE(ground.waitUntil([&] { return ground.state().scopeEpoch() != epoch; }));
    held->release();
    ground.settle();
    EXPECT_FALSE(wrote);
    // The request itself went through to its route.
    EXPECT_EQ(ground.serviceCount("SELECT views FROM posts WHERE id = ?;", {SQLValue::text(id)}),
              1);
}

TEST(ServiceCall, AHeldRequestAnswersWithAFailureQueuedForItsRoute) {
    StandInFixture ground;
    const std::string id = ground.postAsBob("Rain", "<p>Words.</p>");
    auto held = ground.standIn().holdNext("GET", "/v1/posts/" + id);
    ground.standIn().failNext("GET", "/v1/posts/" + id, 503);
    QObject context;
    std::optional<ServiceReply<Post>> got;
    app::callService(ground.state(), &context, fetchPost(id),
                     [&](ServiceReply<Post> reply) { got = std::move(reply); });
    ASSERT_TRUE(held->waitUntilArrived());
    held->release();
    ground.settle();
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->message, "Failure injected by the test.");
}

}  // namespace
}  // namespace lexmoor::testing
