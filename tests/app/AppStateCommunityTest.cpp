#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/CommunityHarness.h"
#include "fakes/CapturingLogSink.h"
#include "service-client/InMemorySecretStore.h"

namespace lexmoor::testing {
namespace {

using app::AppState;

// Another writer at the stand-in, signed in with a username of their own.
std::unique_ptr<AccountService> otherWriter(StandInService& standIn, const std::string& email,
                                            const std::string& username) {
    auto service = std::make_unique<AccountService>(PlatformConfiguration{standIn.baseURL(), "1.0"},
                                                    std::make_shared<CurlTransport>(),
                                                    std::make_shared<InMemorySecretStore>());
    service->completeSignIn(standIn.signIn(email).token);
    service->changeUsername(username);
    return service;
}

// The own profile with a username, as the profile screens have it.
void takeUsername(StandInAppState& app, const std::string& username) {
    std::optional<std::string> failure = "not called";
    app.state().changeUsername(username, [&](std::optional<std::string> text) { failure = text; });
    app.harness.settle();
    ASSERT_EQ(failure, std::nullopt);
    ASSERT_EQ(app.state().myProfile()->username, username);
}

template <class T>
std::optional<T> resultOf(AppStateHarness& harness,
                          const std::function<void(std::function<void(T)>)>& operation) {
    std::optional<T> result;
    operation([&](T value) { result = std::move(value); });
    harness.settle();
    return result;
}

TEST(AppStateCommunityLinks, EditsRunInTurnAndAMoveOutOfRangeSendsNothing) {
    StandInAppState app;
    takeUsername(app, "ann");
    AppState& state = app.state();
    std::vector<std::optional<std::string>> results;
    const auto record = [&](std::optional<std::string> text) { results.push_back(text); };

    // Started together: the second starts from the profile the first one returned.
    state.addAuthorLink("Site", "https://ann.example", "website", record);
    state.addAuthorLink("News", "https://news.example", "newsletter", record);
    app.harness.settle();
    EXPECT_EQ(results, (std::vector<std::optional<std::string>>{std::nullopt, std::nullopt}));
    const auto stored =
        app.standIn.database().scalar("SELECT COUNT(*) FROM profile_links WHERE user_id = ?",
                                      {SQLValue::text(app.writer.userID)});
    EXPECT_EQ(stored->int64Value(), 2);
    const std::vector<AuthorLink> links = state.myProfile()->links;
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[0].label, "Site");
    EXPECT_TRUE(links[0].remoteID.has_value());

    const std::size_t patches = app.requestsTo("PATCH", "/v1/me/profile");
    results.clear();
    state.moveAuthorLink(links[0], -1, record);
    state.moveAuthorLink(links[1], +1, record);
    state.updateAuthorLink(AuthorLink{"gone", "Old", "https://old.example", "website"}, "New",
                           "https://new.example", "website", record);
    // Answered at once, without a request.
    EXPECT_EQ(results.size(), 3u);
    app.harness.settle();
    EXPECT_EQ(app.requestsTo("PATCH", "/v1/me/profile"), patches);

    state.moveAuthorLink(links[1], -1, record);
    app.harness.settle();
    EXPECT_EQ(state.myProfile()->links[0].label, "News");
    EXPECT_EQ(app.requestsTo("PATCH", "/v1/me/profile"), patches + 1);
}

// Each save gives every link a new identifier: edits queued together still reach the links
// they were made on, not the identifiers those links had before the first save.
TEST(AppStateCommunityLinks, EditsQueuedTogetherFollowTheIdentifiersEachSaveRenews) {
    StandInAppState app;
    takeUsername(app, "ann");
    AppState& state = app.state();
    state.addAuthorLink("Site", "https://ann.example", "website");
    state.addAuthorLink("News", "https://news.example", "newsletter");
    state.addAuthorLink("Shop", "https://shop.example", "other");
    app.harness.settle();
    const std::vector<AuthorLink> links = state.myProfile()->links;
    ASSERT_EQ(links.size(), 3u);

    std::vector<std::optional<std::string>> results;
    const auto record = [&](std::optional<std::string> text) { results.push_back(text); };
    state.moveAuthorLink(links[1], -1, record);
    state.updateAuthorLink(links[0], "Home", "https://home.example", "website", record);
    state.removeAuthorLink(links[2], record);
    state.moveAuthorLink(links[1], +1, record);
    app.harness.settle();

    EXPECT_EQ(results, std::vector<std::optional<std::string>>(4, std::nullopt));
    std::vector<std::string> labels;
    for (const AuthorLink& link : state.myProfile()->links) {
        labels.push_back(link.label);
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"Home", "News"}));
}

TEST(AppStateCommunityCaches, BooksAndPostsAreCachedPerWriterButNeverAFailure) {
    StandInAppState app;
    takeUsername(app, "ann");
    AppState& state = app.state();
    AppStateHarness& harness = app.harness;
    const auto bea = otherWriter(app.standIn, "bea@example.com", "bea");
    bea->createPost("Hello", "<p>Hi</p>", "public");
    const auto books = [&](std::optional<std::string> name) {
        return resultOf<std::vector<BookLink>>(
            harness, [&](auto done) { state.books(name, std::move(done)); });
    };
    const auto posts = [&](std::optional<std::string> name) {
        return resultOf<std::vector<Post>>(harness,
                                           [&](auto done) { state.posts(name, std::move(done)); });
    };

    app.standIn.failNext("GET", "/v1/users/bea/books", 500);
    EXPECT_EQ(books("bea"), std::vector<BookLink>());
    EXPECT_EQ(books("bea"), std::vector<BookLink>());
    EXPECT_EQ(books("bea"), std::vector<BookLink>());
    EXPECT_EQ(app.requestsTo("GET", "/v1/users/bea/books"), 2u);
    EXPECT_TRUE(books("ann").has_value());
    EXPECT_TRUE(books(std::nullopt).has_value());
    EXPECT_EQ(app.requestsTo("GET", "/v1/users/ann/books"), 0u);

    struct Step {
        const char* what;
        std::function<void()> before;
        std::size_t requests;  // to bea's posts, in all, after the step
        std::size_t posts;
    };
    const Step steps[] = {
        {"first ask", [] {}, 1, 1},
        {"cached", [] {}, 1, 1},
        {"one writer invalidated", [&] { state.invalidateAuthorPosts("bea"); }, 2, 1},
        {"cached again", [] {}, 2, 1},
        {"all invalidated", [&] { state.invalidateAuthorPosts(std::nullopt); }, 3, 1},
        {"a failure is not kept",
         [&] {
             state.invalidateAuthorPosts("bea");
             app.standIn.failNext("GET", "/v1/users/bea/posts", 500);
         },
         4, 0},
        {"asked again", [] {}, 5, 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.before();
        EXPECT_EQ(posts("bea")->size(), step.posts);
        EXPECT_EQ(app.requestsTo("GET", "/v1/users/bea/posts"), step.requests);
    }
    // The own posts are fetched every time and never cached.
    posts("ann");
    posts("ann");
    EXPECT_EQ(app.requestsTo("GET", "/v1/me/posts"), 2u);
    EXPECT_EQ(app.requestsTo("GET", "/v1/users/ann/posts"), 0u);
}

TEST(AppStateCommunityFailures, AFailedCallChangesNothingAndSaysWhy) {
    StandInAppState app;
    takeUsername(app, "ann");
    AppState& state = app.state();
    AppStateHarness& harness = app.harness;
    const auto bea = otherWriter(app.standIn, "bea@example.com", "bea");
    bea->setFollowing("ann", true);
    const std::string postID = bea->createPost("Hello", "<p>Hi</p>", "public").id;
    state.loadNotifications();
    harness.settle();
    ASSERT_EQ(state.notifications().size(), 1u);
    ASSERT_EQ(state.unreadNotifications(), 1);

    app.standIn.failNext("POST", "/v1/notifications/read", 503);
    state.markNotificationsRead();
    harness.settle();
    EXPECT_EQ(state.unreadNotifications(), 1);
    EXPECT_FALSE(state.notifications()[0].read);

    app.standIn.failNext("POST", "/v1/posts/" + postID + "/report", 503, "unavailable",
                         "The service is down.");
    state.reportPost(postID);
    harness.settle();
    EXPECT_EQ(state.alertMessage(), "The service is down.");

    const auto follow = [&](const std::string& name) {
        return resultOf<std::optional<std::string>>(
            harness, [&](auto done) { state.setFollowing(name, true, std::move(done)); });
    };
    app.standIn.failNext("POST", "/v1/users/bea/follow", 503);
    EXPECT_EQ(follow("bea"), std::optional<std::string>("Failure injected by the test."));
    AccountService::ProfileChanges closed;
    closed.allowFollowing = false;
    bea->updateCommunityProfile(closed);
    EXPECT_EQ(follow("bea"), std::optional<std::string>("This writer does not take followers."));
    EXPECT_TRUE(state.followingUsernames().empty());

    // Taken by the service: now it shows.
    closed.allowFollowing = true;
    bea->updateCommunityProfile(closed);
    EXPECT_EQ(follow("bea"), std::optional<std::optional<std::string>>(std::in_place));
    EXPECT_EQ(state.followingUsernames(), std::set<std::string>{"bea"});
    state.reportPost(postID);
    harness.settle();
    EXPECT_EQ(state.alertMessage(), "Thanks — your report was sent for review.");
    state.markNotificationsRead();
    harness.settle();
    EXPECT_EQ(state.unreadNotifications(), 0);
    EXPECT_TRUE(state.notifications()[0].read);
}

// Signed in at a scripted service that reports `completed` buddy sprints.
struct BuddyCountFixture {
    BuddyCountFixture() : service(harness) {
        harness.make();
        harness.state->start();
        harness.settle();
    }
    void reportCompleted(std::int64_t completed) {
        service.answer("GET", "/v1/sprints",
                       HTTPResponse{200, R"({"sprints":[],"completed_count":)" +
                                             std::to_string(completed) + "}"});
        harness.state->refreshBuddySprints();
        harness.settle();
    }
    void storeCount(std::optional<std::int64_t> count) {
        UserSettings settings = harness.state->container().settings();
        settings.completedBuddySprints = count;
        ASSERT_FALSE(harness.state->container().saveSettings(settings).has_value());
        harness.state->refresh();
    }
    std::optional<std::int64_t> storedCount() const {
        return harness.state->container().settingsRepository().load().completedBuddySprints;
    }

    AppStateHarness harness;
    ScriptedService service;
};

TEST(AppStateBuddySprints, TheCompletedCountIsStoredThroughTheContainer) {
    struct Case {
        const char* name;
        std::optional<std::int64_t> stored;
        std::int64_t reported;
        std::optional<std::int64_t> expected;
    };
    const Case cases[] = {
        {"absent, 3 reported", std::nullopt, 3, 3},
        {"absent, 0 reported", std::nullopt, 0, std::nullopt},
        {"-1 reads as 0", -1, 0, -1},
        {"-1, 2 reported", -1, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BuddyCountFixture fixture;
        fixture.storeCount(c.stored);
        fixture.reportCompleted(c.reported);
        EXPECT_EQ(fixture.storedCount(), c.expected);
        EXPECT_EQ(fixture.harness.state->settings().completedBuddySprints, c.expected);
        EXPECT_EQ(fixture.harness.state->container().settings().completedBuddySprints, c.expected);
    }

    BuddyCountFixture fixture;
    AppState& state = *fixture.harness.state;
    fixture.reportCompleted(3);
    // Neither a refresh nor an unrelated settings save brings the old count back.
    state.refresh();
    UserSettings renamed = state.container().settings();
    renamed.communityDisplayName = "Ann";
    ASSERT_FALSE(state.container().saveSettings(renamed).has_value());
    state.refresh();
    fixture.harness.settle();
    EXPECT_EQ(state.settings().completedBuddySprints, 3);
    EXPECT_EQ(fixture.storedCount(), 3);

    fakes::CapturingLogSink::Scope log;
    state.container().database()->execute(
        "CREATE TRIGGER refuse BEFORE UPDATE ON user_settings BEGIN SELECT RAISE(ABORT, "
        "'refused'); END");
    fixture.reportCompleted(5);
    EXPECT_EQ(state.settings().completedBuddySprints, 3);
    EXPECT_EQ(fixture.storedCount(), 3);
    bool logged = false;
    for (const auto& entry : log.sink().entries()) {
        logged = logged || (entry.level == LogLevel::error &&
                            entry.message.find("buddy sprints") != std::string::npos);
    }
    EXPECT_TRUE(logged);
    // The next refresh tries again.
    state.container().database()->execute("DROP TRIGGER refuse");
    fixture.reportCompleted(5);
    EXPECT_EQ(fixture.storedCount(), 5);
}

TEST(AppStateBuddySprints, AnInvitationOnItsWayIsNotSentTwiceAndARefusalIsShown) {
    AppStateHarness harness;
    ScriptedService service(harness);
    service.answer(
        "POST", "/v1/sprints",
        HTTPResponse{422, R"({"error":{"code":"unknown_user","message":"No such writer."}})"});
    AppState& state = harness.make();
    state.start();
    harness.settle();

    std::vector<bool> sent;
    state.inviteBuddySprint("bea", Date(AppStateHarness::kStart + 600), 900,
                            [&](bool ok) { sent.push_back(ok); });
    state.inviteBuddySprint("bea", Date(AppStateHarness::kStart + 600), 900,
                            [&](bool ok) { sent.push_back(ok); });
    harness.settle();
    EXPECT_EQ(sent, (std::vector<bool>{false, false}));
    EXPECT_EQ(requestsTo(harness, "POST", "/v1/sprints").size(), 1u);
    EXPECT_EQ(state.alertMessage(), "No such writer.");
    EXPECT_TRUE(requestsTo(harness, "GET", "/v1/sprints").empty());

    // Once answered, the same writer can be invited again.
    state.inviteDuo("bea");
    state.inviteDuo("bea");
    state.inviteBuddySprint("bea", Date(AppStateHarness::kStart + 600), 900);
    harness.settle();
    EXPECT_EQ(requestsTo(harness, "POST", "/v1/duos").size(), 1u);
    EXPECT_EQ(requestsTo(harness, "POST", "/v1/sprints").size(), 2u);
}

TEST(AppStateChallenges, LeavingSendsLeaveThenReloads) {
    AppStateHarness harness;
    ScriptedService service(harness);
    service.answer("GET", "/v1/challenges", HTTPResponse{200, R"({"challenges":[]})"});
    service.answer("POST", "/v1/challenges/c%201/leave", HTTPResponse{503, "{}"});
    AppState& state = harness.make();
    state.start();
    harness.settle();

    CommunityChallenge challenge;
    challenge.id = "c 1";
    bool done = false;
    state.setChallengeJoined(challenge, false, [&] { done = true; });
    harness.settle();
    EXPECT_TRUE(done);
    std::vector<std::string> sent;
    for (const HTTPRequest& request : harness.accountTransport->requests()) {
        const std::string path = ScriptedService::pathOf(request.url);
        if (path.starts_with("/v1/challenges")) {
            sent.push_back(request.method + " " + path);
        }
    }
    EXPECT_EQ(sent,
              (std::vector<std::string>{"POST /v1/challenges/c%201/leave", "GET /v1/challenges"}));
    EXPECT_EQ(state.alertMessage(), std::nullopt);
}

TEST(AppStateCommunityLinks, OnlyWebAddressesOpenAndEveryClickIsRecorded) {
    struct Case {
        const char* name;
        AuthorLink link;
        bool opens;
        bool recorded;
    };
    const Case cases[] = {
        {"web address", {"l1", "Site", "https://ann.example", "website"}, true, true},
        {"not an address", {"l2", "Bad", "not a url", "website"}, false, true},
        {"script", {"l3", "Bad", "javascript:alert(1)", "other"}, false, true},
        {"not stored yet", {std::nullopt, "New", "http://new.example", "other"}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppStateHarness harness;
        ScriptedService service(harness);
        AppState& state = harness.make();
        state.start();
        harness.settle();
        state.openAuthorLink("ann lee", c.link);
        harness.settle();
        EXPECT_EQ(harness.urlOpener->opened.size(), c.opens ? 1u : 0u);
        const auto clicks =
            c.link.remoteID ? requestsTo(harness, "POST",
                                         "/v1/users/ann%20lee/links/" + *c.link.remoteID + "/click")
                            : std::vector<HTTPRequest>();
        EXPECT_EQ(clicks.size(), c.recorded ? 1u : 0u);
    }
}

TEST(AppStateCommunityLoads, SignedOutTheListsEmptyWithoutARequestButTheGoalIsAsked) {
    AppStateHarness harness;
    ScriptedService service(harness, std::nullopt);
    harness.secrets->remove(AccountService::kTokenKey);
    AppState& state = harness.make();
    state.start();
    harness.settle();
    ASSERT_TRUE(state.accountState().isSignedOut());

    int completed = 0;
    const auto count = [&] { ++completed; };
    state.refreshCommunityProfile(count);
    state.loadMyBooks(count);
    state.loadAnalytics(count);
    state.loadMyPosts(count);
    state.searchAuthors("ann", count);
    state.loadSuggestedAuthors(count);
    state.loadDiscoverPosts(count);
    state.loadNotifications(count);
    state.markNotificationsRead(count);
    state.refreshBuddySprints(count);
    state.refreshChallenges(count);
    state.refreshDuos(count);
    state.loadGlobalGoal(count);
    harness.settle();
    EXPECT_EQ(completed, 13);
    std::vector<std::string> sent;
    for (const HTTPRequest& request : harness.accountTransport->requests()) {
        sent.push_back(request.method + " " + ScriptedService::pathOf(request.url));
    }
    EXPECT_EQ(sent, std::vector<std::string>{"GET /v1/community/global-goal"});
}

TEST(AppStateCommunityLoads, TheDiscoverSwitchAndAFailedGoal) {
    AppStateHarness harness;
    ScriptedService service(harness);
    service.answer("GET", "/v1/community/global-goal",
                   HTTPResponse{200, R"({"total_words":900,"current_milestone":1000,)"
                                     R"("user_words":90,"user_share_percent":10,"progress":0.9})"});
    AppState& state = harness.make();
    state.start();
    harness.settle();

    state.setDiscoverFollowingOnly(true);
    state.loadDiscoverPosts();
    state.loadGlobalGoal();
    harness.settle();
    const auto discover = requestsTo(harness, "GET", "/v1/discover/posts");
    ASSERT_EQ(discover.size(), 1u);
    EXPECT_TRUE(discover[0].url.ends_with("?scope=following"));
    ASSERT_TRUE(state.globalGoal().has_value());

    service.answer("GET", "/v1/community/global-goal", HTTPResponse{500, "{}"});
    state.loadGlobalGoal();
    harness.settle();
    EXPECT_FALSE(state.globalGoal().has_value());
}

TEST(AppStateCommunityLoads, AnUnreadFollowingListKeepsTheKnownSet) {
    AppStateHarness harness;
    ScriptedService service(harness);
    service.answer("GET", "/v1/me/profile",
                   HTTPResponse{200, R"({"profile":{"username":"ann","display_name":"Ann"}})"});
    service.answer("GET", "/v1/users/ann/following",
                   HTTPResponse{200, R"({"following":[{"username":"bea"}]})"});
    AppState& state = harness.make();
    state.start();
    harness.settle();
    state.refreshCommunityProfile();
    harness.settle();
    ASSERT_EQ(state.followingUsernames(), std::set<std::string>{"bea"});

    service.answer("GET", "/v1/users/ann/following", std::string("offline"));
    state.refreshCommunityProfile();
    harness.settle();
    EXPECT_EQ(state.followingUsernames(), std::set<std::string>{"bea"});
    EXPECT_EQ(state.myProfile()->username, "ann");
}

// Every write the writer asks for is on its way from the ask, queued behind another too, until
// its answer came back; one the service refused says so with the service's words.
TEST(AppStateWritesOnTheirWay, CountedFromTheAskUntilTheAnswerAndAFailureIsSaid) {
    StandInAppState app;
    takeUsername(app, "ann");
    const auto bob = otherWriter(app.standIn, "bob@example.com", "bob");
    AppState& state = app.state();
    using Write = AppState::OutgoingWrite;
    std::vector<std::pair<Write, std::string>> failed;
    QObject::connect(&state, &AppState::writeFailed, [&](Write kind, const QString& failure) {
        failed.emplace_back(kind, failure.toStdString());
    });
    app.standIn.failNext("POST", "/v1/me/posts", 500, "server_error", "Try later.");

    state.addAuthorLink("Site", "https://ann.example", "website");
    state.addAuthorLink("News", "https://news.example", "newsletter");
    state.inviteDuo("bob");
    state.createPost("Notes", "<p>Night.</p>", "public");
    state.changeUsername("ann_writes");
    AccountService::ProfileChanges changes;
    changes.bio = "Nights, mostly.";
    state.saveCommunityProfile({std::nullopt, changes});
    state.disconnectGoogleDocs();
    EXPECT_EQ(state.writesOnTheirWay(),
              (std::vector<Write>{Write::linkEdit, Write::linkEdit, Write::invitation, Write::post,
                                  Write::usernameChange, Write::profileSave, Write::other}));

    app.harness.settle();
    EXPECT_FALSE(state.hasWritesOnTheirWay());
    EXPECT_EQ(failed, (std::vector<std::pair<Write, std::string>>{{Write::post, "Try later."}}));
    EXPECT_EQ(state.myProfile()->links.size(), 2u);
}

// A profile save still on its way when the data scope changes belongs to the account left: the
// next one's editor does not start from it, and its refresh is not held back for it.
TEST(AppStateCommunityLifecycle, AProfileSaveOfTheScopeLeftIsNoneOfTheNextOnes) {
    StandInAppState app;
    AppState& state = app.state();
    const auto held = app.standIn.holdNext("PATCH", "/v1/me/profile");
    AccountService::ProfileChanges changes;
    changes.bio = "Written before the switch.";
    state.saveCommunityProfile({std::nullopt, changes});
    ASSERT_TRUE(held->waitUntilArrived());
    ASSERT_TRUE(state.profileSaveUnderWay());

    state.activateDataScope("another-account");
    EXPECT_FALSE(state.profileSaveUnderWay());
    EXPECT_FALSE(state.pendingProfileSave().has_value());
    // Its call goes on all the same: a quit still waits for it.
    EXPECT_EQ(state.writesOnTheirWay(),
              std::vector<AppState::OutgoingWrite>{AppState::OutgoingWrite::profileSave});
    const auto elsewhere = otherWriter(app.standIn, "ann@example.com", "ann");
    AccountService::ProfileChanges fresh;
    fresh.bio = "Stored meanwhile.";
    elsewhere->updateCommunityProfile(fresh);
    // settle() would wait for the held call too: the main thread's work is run until the
    // refresh has ended.
    bool refreshed = false;
    state.refreshCommunityProfile([&] { refreshed = true; });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!refreshed && std::chrono::steady_clock::now() < deadline) {
        app.harness.queue->advance(0);
        if (app.harness.main->runAll() == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    ASSERT_TRUE(refreshed);
    ASSERT_TRUE(state.myProfile().has_value());
    EXPECT_EQ(state.myProfile()->bio, std::optional<std::string>("Stored meanwhile."));

    held->release();
    app.harness.settle();
    EXPECT_FALSE(state.profileSaveUnderWay());
    EXPECT_FALSE(state.hasWritesOnTheirWay())
        << "a reply dropped for the scope left stayed on its way";
}

TEST(AppStateCommunityLifecycle, DestroyingTheStateMidRequestIsClean) {
    AppStateHarness harness;
    ScriptedService service(harness);
    const auto gate = service.gate("/v1/me/profile");
    AppState& state = harness.make();
    state.start();
    harness.settle();

    bool completed = false;
    state.refreshCommunityProfile([&] { completed = true; });
    state.addAuthorLink("Site", "https://ann.example", "website");
    gate->awaitHeld(2);
    harness.state.reset();
    harness.main->runAll();
    EXPECT_FALSE(completed);
}

}  // namespace
}  // namespace lexmoor::testing
