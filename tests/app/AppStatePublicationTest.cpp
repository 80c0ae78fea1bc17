#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/CommunityHarness.h"

namespace lexmoor::testing {
namespace {

using app::AppState;

constexpr const char* kAggregates = "/v1/statistics/aggregates";
constexpr const char* kIdentity = "/v1/me/identity";

// The all-time net words the stand-in holds for `userID`, or -1.
std::int64_t storedAllTimeWords(StandInService& standIn, const std::string& userID) {
    const auto value = standIn.database().scalar(
        "SELECT value FROM statistic_aggregates WHERE user_id = ? AND metric = 'net_words' AND "
        "period = 'all_time'",
        {SQLValue::text(userID)});
    return value ? value->int64Value().value_or(-1) : -1;
}

// The all-time net words in an upload's body.
std::int64_t uploadedAllTimeWords(const HTTPRequest& request) {
    const auto body = nlohmann::json::parse(request.body.value_or("{}"));
    for (const auto& aggregate : body.at("aggregates")) {
        if (aggregate.at("metric") == "net_words" && aggregate.at("period") == "all_time") {
            return aggregate.at("value").get<std::int64_t>();
        }
    }
    return -1;
}

// One finished session of `words`; the engine reports it and the state refreshes.
void writeSession(AppStateHarness& harness, std::int64_t words) {
    harness.writeWords(words);
    harness.engine().stopSession();
    harness.settle();
}

// The same, while a service call is held in flight: nothing waits for the call's thread.
void writeSessionWhileHeld(AppStateHarness& harness, std::int64_t words) {
    harness.engine().startManualSession(std::nullopt, SessionType::drafting, std::nullopt);
    harness.report(1'000);
    harness.queue->advance(5);
    harness.report(1'000 + words);
    harness.queue->advance(5);
    harness.engine().stopSession();
    pump(harness);
}

std::int64_t localAllTimeWords(const AppState& state) {
    const auto profile = ownLocalProfile(state);
    return profile ? profile->stats.allTimeWords : -1;
}

TEST(AppStatePublication, SharingGatesTheWriteAndTheNameIsTrimmed) {
    struct Case {
        const char* name;
        bool sharing;
        bool signedIn;
        std::optional<std::string> displayName;
        std::optional<std::string> expectedName;  // none: no local profile
    };
    const Case cases[] = {
        {"off, signed in", false, true, "Ann", std::nullopt},
        {"on, signed out", true, false, std::nullopt, "You"},
        {"blank name", true, false, "  \n", "You"},
        {"padded name", true, false, " Ann ", "Ann"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppStateHarness harness;
        ScriptedService service(harness,
                                c.signedIn ? std::optional<std::string>("acct-1") : std::nullopt);
        if (!c.signedIn) {
            harness.secrets->remove(AccountService::kTokenKey);
        }
        AppState& state = harness.make();
        state.start();
        harness.settle();
        ASSERT_EQ(state.accountState().isSignedIn(), c.signedIn);
        enableSharing(state, c.displayName, c.sharing);
        writeSession(harness, 30);
        harness.scheduler->advance(60);
        harness.settle();

        const auto profile = ownLocalProfile(state);
        ASSERT_EQ(profile.has_value(), c.expectedName.has_value());
        if (profile) {
            EXPECT_EQ(profile->displayName, *c.expectedName);
            EXPECT_EQ(profile->stats.allTimeWords, 30);
        } else {
            EXPECT_FALSE(std::filesystem::exists(*state.container().social()->storageURL()));
        }
        EXPECT_TRUE(requestsTo(harness, "POST", kAggregates).empty());
        EXPECT_TRUE(requestsTo(harness, "POST", kIdentity).empty());
    }
}

TEST(AppStatePublication, ABurstGoesOutAtOnceAndOnceMoreAtTheIntervalsEnd) {
    StandInAppState app;
    AppState& state = app.state();
    AppStateHarness& harness = app.harness;
    enableSharing(state, "Ann");
    harness.settle();
    // Nothing held back: the interval closes without a second publication.
    harness.scheduler->advance(60);
    harness.settle();
    ASSERT_EQ(app.requestsTo("POST", kAggregates), 1u);

    for (int change = 1; change <= 20; ++change) {
        writeSession(harness, 10);
        state.refresh();
        harness.scheduler->advance(0.5);
        harness.settle();
        // The first change went out at once; the others wait.
        EXPECT_EQ(app.requestsTo("POST", kAggregates), 2u);
        EXPECT_EQ(app.requestsTo("POST", kIdentity), 2u);
        EXPECT_EQ(localAllTimeWords(state), 10);
    }
    EXPECT_EQ(storedAllTimeWords(app.standIn, app.writer.userID), 10);

    harness.scheduler->advance(50);
    harness.settle();
    EXPECT_EQ(app.requestsTo("POST", kAggregates), 3u);
    EXPECT_EQ(storedAllTimeWords(app.standIn, app.writer.userID), 200);
    EXPECT_EQ(localAllTimeWords(state), 200);

    // Unchanged figures: the file keeps its stamp and nothing is sent.
    const Date written = ownLocalProfile(state)->stats.updatedAt;
    harness.clock->advance(120);
    for (int call = 0; call < 3; ++call) {
        state.refresh();
        harness.scheduler->advance(60);
        harness.settle();
    }
    EXPECT_EQ(app.requestsTo("POST", kAggregates), 3u);
    EXPECT_EQ(app.requestsTo("POST", kIdentity), 3u);
    EXPECT_EQ(ownLocalProfile(state)->stats.updatedAt, written);
}

TEST(AppStatePublication, OneUploadInFlightAndOnlyTheNewestWaits) {
    AppStateHarness harness;
    ScriptedService service(harness);
    const auto gate = service.gate(kIdentity);
    AppState& state = harness.make();
    state.start();
    harness.settle();

    enableSharing(state);
    gate->awaitHeld(1);
    for (int change = 1; change <= 2; ++change) {
        writeSessionWhileHeld(harness, 10);
        harness.scheduler->advance(60);
        pump(harness);
    }
    EXPECT_EQ(gate->held(), 1);
    EXPECT_TRUE(requestsTo(harness, "POST", kAggregates).empty());

    gate->release();
    harness.settle();
    const auto uploads = requestsTo(harness, "POST", kAggregates);
    ASSERT_EQ(uploads.size(), 2u);
    EXPECT_EQ(uploadedAllTimeWords(uploads[0]), 0);
    // The figures of the first change were replaced while they waited.
    EXPECT_EQ(uploadedAllTimeWords(uploads[1]), 20);
}

TEST(AppStatePublication, AFailedUploadGoesAgainAtTheNextIntervalsEnd) {
    StandInAppState app;
    app.standIn.failNext("POST", kAggregates, 500);
    enableSharing(app.state());
    app.harness.settle();
    EXPECT_EQ(app.requestsTo("POST", kAggregates), 1u);
    EXPECT_EQ(storedAllTimeWords(app.standIn, app.writer.userID), -1);

    app.harness.scheduler->advance(60);
    app.harness.settle();
    EXPECT_EQ(app.requestsTo("POST", kAggregates), 2u);
    EXPECT_EQ(storedAllTimeWords(app.standIn, app.writer.userID), 0);

    // Confirmed now: the next interval's end sends nothing.
    app.harness.scheduler->advance(120);
    app.harness.settle();
    EXPECT_EQ(app.requestsTo("POST", kAggregates), 2u);
}

TEST(AppStatePublication, FiguresHeldBackWhileOfflineGoAtOnceWhenSignedInAgain) {
    AppStateHarness harness;
    ScriptedService service(harness);
    AppState& state = harness.make();
    state.start();
    harness.settle();
    enableSharing(state);
    harness.settle();
    ASSERT_EQ(requestsTo(harness, "POST", kAggregates).size(), 1u);

    service.setUser(std::nullopt);
    state.accountService().refreshAccount();
    harness.settle();
    ASSERT_TRUE(state.accountState().isError());
    ASSERT_EQ(state.dataAccountKey(), "acct-1");
    writeSession(harness, 25);
    for (int call = 0; call < 3; ++call) {
        state.refresh();
        harness.scheduler->advance(30);
        harness.settle();
    }
    harness.scheduler->advance(120);
    harness.settle();
    ASSERT_EQ(requestsTo(harness, "POST", kAggregates).size(), 1u);

    service.setUser("acct-1");
    state.accountService().refreshAccount();
    harness.settle();
    ASSERT_TRUE(state.accountState().isSignedIn());
    const auto uploads = requestsTo(harness, "POST", kAggregates);
    ASSERT_EQ(uploads.size(), 2u);
    EXPECT_EQ(uploadedAllTimeWords(uploads[1]), 25);
}

TEST(AppStatePublication, RepliesBegunBeforeAnAccountSwitchWriteNothing) {
    AppStateHarness harness;
    ScriptedService service(harness);
    service.answer("GET", "/v1/sprints",
                   HTTPResponse{200, R"({"sprints":[],"completed_count":3})"});
    service.answer("GET", "/v1/me/profile",
                   HTTPResponse{200, R"({"profile":{"username":"ann","display_name":"Ann"}})"});
    AppState& state = harness.make();
    state.start();
    harness.settle();

    const auto identity = service.gate(kIdentity);
    const auto sprints = service.gate("/v1/sprints");
    const auto profile = service.gate("/v1/me/profile");
    enableSharing(state);
    state.refreshBuddySprints();
    state.refreshCommunityProfile();
    identity->awaitHeld(1);
    sprints->awaitHeld(1);
    profile->awaitHeld(1);

    service.setUser("acct-2");
    state.accountService().refreshAccount();
    pump(harness);
    ASSERT_EQ(state.dataAccountKey(), "acct-2");
    identity->release();
    sprints->release();
    profile->release();
    harness.settle();
    harness.scheduler->advance(120);
    harness.settle();

    EXPECT_TRUE(requestsTo(harness, "POST", kAggregates).empty());
    EXPECT_FALSE(state.settings().completedBuddySprints.has_value());
    EXPECT_FALSE(state.container().settings().completedBuddySprints.has_value());
    EXPECT_FALSE(state.myProfile().has_value());
}

TEST(AppStatePublication, ShutdownWritesTheFiguresTheIntervalHeldBack) {
    AppStateHarness harness;
    AppState& state = harness.make();
    state.start();
    harness.settle();
    enableSharing(state);
    harness.settle();
    ASSERT_EQ(localAllTimeWords(state), 0);
    writeSession(harness, 40);
    ASSERT_EQ(localAllTimeWords(state), 0);

    state.shutdown();
    EXPECT_EQ(localAllTimeWords(state), 40);
    EXPECT_EQ(harness.scheduler->pendingCount(), 0u);
}

}  // namespace
}  // namespace lexmoor::testing
