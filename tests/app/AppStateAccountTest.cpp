#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>

#include "app/AppStateHarness.h"
#include "fakes/FailingSecretStore.h"
#include "fakes/PromptingSecretStore.h"

namespace lexmoor::testing {
namespace {

using app::AppState;

std::string envelope(const std::string& code) {
    return R"({"error":{"code":")" + code + R"(","message":"Service says )" + code + R"(."}})";
}

std::string authorizationJSON(const std::string& userCode, std::int64_t interval,
                              bool withComplete = true) {
    std::string text = R"({"device_code":"device-)" + userCode + R"(","user_code":")" + userCode +
                       R"(","verification_uri":"https://service.example/device",)";
    if (withComplete) {
        text += R"("verification_uri_complete":"https://service.example/device?user_code=)" +
                userCode + R"(",)";
    }
    return text + R"("expires_in":600,"interval":)" + std::to_string(interval) + "}";
}

const HTTPResponse kToken{200, R"({"token":"fresh-token","token_type":"Bearer"})"};

// A gate a scripted request waits at until the test opens it, to stand for a reply still on
// its way.
class Gate {
  public:
    void wait() {
        std::unique_lock lock(mutex_);
        arrived_ = true;
        changed_.notify_all();
        changed_.wait(lock, [this] { return open_; });
    }
    void waitUntilArrived() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return arrived_; });
    }
    void open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool arrived_ = false;
    bool open_ = false;
};

// --- Restore at launch ---

struct RestoreCase {
    const char* name;
    std::optional<std::string> storedToken;
    std::optional<std::string> remembered;
    // The answer to GET /v1/me, or a network failure.
    std::optional<ScriptedTransport::Answer> me;
    bool signedOut;
    bool tokenKept;
    std::optional<std::string> scope;
    std::size_t meRequests;
};

TEST(AppStateAccountRestore, TheOutcomeChoosesTheScope) {
    const RestoreCase cases[] = {
        {"no token", std::nullopt, "acct-1", std::nullopt, true, false, std::nullopt, 0},
        {"refused", "old-token", "acct-1", HTTPResponse{401, envelope("unauthorized")}, true, false,
         std::nullopt, 1},
        {"offline, remembered", "old-token", "acct-1", std::string("no route to host"), false, true,
         "acct-1", 1},
        {"offline, none remembered", "old-token", std::nullopt, std::string("no route to host"),
         false, true, std::nullopt, 1},
        {"server error", "old-token", "acct-1", HTTPResponse{503, envelope("down")}, false, true,
         "acct-1", 1},
    };
    for (const RestoreCase& row : cases) {
        SCOPED_TRACE(row.name);
        AppStateHarness harness;
        if (row.storedToken) {
            harness.secrets->set(*row.storedToken, AccountService::kTokenKey);
        }
        if (row.remembered) {
            harness.preferences->set(AppState::kLastScopeKey, *row.remembered);
        }
        harness.accountTransport = std::make_shared<ScriptedTransport>(
            row.me.value_or(AppStateHarness::meReply("acct-1")));
        AppState& state = harness.make();
        EXPECT_FALSE(state.accountLoaded());
        state.start();
        harness.settle();

        EXPECT_TRUE(state.accountLoaded());
        EXPECT_EQ(state.accountState().isSignedOut(), row.signedOut);
        EXPECT_EQ(state.accountState().isError(), !row.signedOut);
        EXPECT_TRUE(state.hasActivatedDataScope());
        EXPECT_EQ(state.dataAccountKey(), row.scope);
        EXPECT_EQ(harness.secrets->string(AccountService::kTokenKey).has_value(), row.tokenKept);
        EXPECT_EQ(harness.accountTransport->requests().size(), row.meRequests);
        // Only an account that may come back is asked again.
        EXPECT_EQ(harness.scheduler->pendingCount(), row.signedOut ? 0u : 1u);
    }
}

TEST(AppStateAccountRestore, AnOfflineStartSignsInOnRetryWithoutSwitching) {
    for (const bool byActivation : {false, true}) {
        SCOPED_TRACE(byActivation ? "the application became active" : "the timer");
        AppStateHarness harness;
        harness.secrets->set("old-token", AccountService::kTokenKey);
        harness.preferences->set(AppState::kLastScopeKey, std::string("acct-1"));
        std::atomic<bool> online{false};
        harness.accountTransport = std::make_shared<ScriptedTransport>(
            [&](const HTTPRequest&) -> ScriptedTransport::Answer {
                if (!online) {
                    return std::string("no route to host");
                }
                return AppStateHarness::meReply("acct-1");
            });
        AppState& state = harness.make();
        state.start();
        harness.settle();
        ASSERT_TRUE(state.accountState().isError());
        const std::uint64_t epoch = state.scopeEpoch();

        // Still offline: a minute later it asks again, and again after that.
        harness.scheduler->advance(AppState::kAccountRetryInterval - 1);
        harness.settle();
        EXPECT_EQ(harness.accountTransport->requests().size(), 1u);
        harness.scheduler->advance(1);
        harness.settle();
        EXPECT_EQ(harness.accountTransport->requests().size(), 2u);
        EXPECT_TRUE(state.accountState().isError());
        EXPECT_EQ(harness.scheduler->pendingCount(), 1u);

        online = true;
        if (byActivation) {
            state.applicationDidBecomeActive();
        } else {
            harness.scheduler->advance(AppState::kAccountRetryInterval);
        }
        harness.settle();
        ASSERT_TRUE(state.accountState().isSignedIn());
        EXPECT_EQ(state.scopeEpoch(), epoch) << "the remembered scope was switched";
        EXPECT_EQ(state.dataAccountKey(), "acct-1");
        EXPECT_EQ(harness.scheduler->pendingCount(), 0u);
        EXPECT_EQ(state.accountDisplayName(), "writer");

        // Signed in, becoming active asks nothing.
        const std::size_t sent = harness.accountTransport->requests().size();
        state.applicationDidBecomeActive();
        harness.settle();
        EXPECT_EQ(harness.accountTransport->requests().size(), sent);
    }
}

TEST(AppStateAccountRestore, ALockedKeyringRunsTheRememberedScopeUntilItOpens) {
    AppStateHarness harness;
    auto store = std::make_shared<FailingSecretStore>(
        std::map<std::string, std::string>{{AccountService::kTokenKey, "old-token"}});
    store->failWith(SecretStoreError::keychain(2, "the collection is locked"));
    harness.preferences->set(AppState::kLastScopeKey, std::string("acct-1"));
    AppState::Environment environment = harness.makeEnvironment();
    environment.secrets = store;
    harness.state = std::make_unique<AppState>(std::move(environment));
    AppState& state = *harness.state;
    state.start();
    harness.settle();

    EXPECT_TRUE(state.accountState().isError());
    EXPECT_EQ(state.dataAccountKey(), "acct-1");
    EXPECT_TRUE(harness.requestsTo(*harness.accountTransport, "/v1/me").empty());
    EXPECT_EQ(store->held(AccountService::kTokenKey), "old-token");
    const std::uint64_t epoch = state.scopeEpoch();

    // Still locked at the first retry: nothing sent, nothing removed.
    harness.scheduler->advance(AppState::kAccountRetryInterval);
    harness.settle();
    EXPECT_TRUE(state.accountState().isError());
    EXPECT_TRUE(harness.requestsTo(*harness.accountTransport, "/v1/me").empty());

    store->failWith(std::nullopt);
    harness.scheduler->advance(AppState::kAccountRetryInterval);
    harness.settle();
    EXPECT_TRUE(state.accountState().isSignedIn());
    EXPECT_EQ(state.scopeEpoch(), epoch);
    ASSERT_EQ(harness.requestsTo(*harness.accountTransport, "/v1/me").size(), 1u);
    EXPECT_EQ(
        harness.requestsTo(*harness.accountTransport, "/v1/me")[0].headers.at("Authorization"),
        "Bearer old-token");
}

// A sign-in stored in a keyring that is locked at launch: the launch screen stays while the
// keyring's prompt is open, and the writer's answer decides the account.
TEST(AppStateAccountRestore, ALockedKeyringHoldsTheLaunchScreenUntilItsPromptIsAnswered) {
    enum class Writer { answers, dismisses, quits };
    const std::pair<const char*, Writer> rows[] = {
        {"answered", Writer::answers},
        {"dismissed", Writer::dismisses},
        {"quit while open", Writer::quits},
    };
    for (const auto& [name, writer] : rows) {
        SCOPED_TRACE(name);
        AppStateHarness harness;
        harness.accountTransport =
            std::make_shared<ScriptedTransport>(AppStateHarness::meReply("acct-1"));
        // The run before: signed in, some words written in the account's scope.
        harness.secrets->set("old-token", AccountService::kTokenKey);
        harness.make().start();
        harness.settle();
        ASSERT_EQ(harness.state->dataAccountKey(), "acct-1");
        harness.writeWords(120);
        harness.state->shutdown();
        harness.state.reset();
        harness.main->runAll();

        auto store = std::make_shared<PromptingSecretStore>(
            std::map<std::string, std::string>{{AccountService::kTokenKey, "old-token"}});
        AppState::Environment environment = harness.makeEnvironment();
        environment.secrets = store;
        harness.state = std::make_unique<AppState>(std::move(environment));
        AppState& state = *harness.state;
        state.start();
        ASSERT_TRUE(store->waitUntilPrompting());
        harness.main->runAll();
        EXPECT_FALSE(state.accountLoaded()) << "the launch screen gave way during the prompt";

        if (writer == Writer::quits) {
            // Quitting withdraws the prompt: the shutdown returns without the writer.
            auto quit = std::async(std::launch::async, [&] { state.shutdown(); });
            const bool ended = quit.wait_for(kGenerousTimeout) == std::future_status::ready;
            if (!ended) {
                store->answer();
            }
            EXPECT_TRUE(ended) << "the shutdown waited for the prompt";
            quit.get();
            EXPECT_FALSE(state.accountLoaded());
            EXPECT_EQ(store->held(AccountService::kTokenKey), "old-token");
            continue;
        }
        if (writer == Writer::answers) {
            store->answer();
        } else {
            store->dismiss();
        }
        harness.settle();
        EXPECT_TRUE(state.accountLoaded());
        EXPECT_EQ(store->held(AccountService::kTokenKey), "old-token");
        if (writer == Writer::answers) {
            ASSERT_TRUE(state.accountState().isSignedIn());
            EXPECT_EQ(state.dataAccountKey(), "acct-1");
            EXPECT_EQ(state.tracking().snapshot().todayNetWords, 120) << "the data is not back";
            EXPECT_EQ(state.accountNotice(), std::nullopt);
        } else {
            EXPECT_TRUE(state.accountState().isSignedOut());
            EXPECT_EQ(state.dataAccountKey(), std::nullopt);
            EXPECT_EQ(state.accountNotice(), AccountService::kKeyringLockedMessage);
            // Nothing more is asked of the keyring this run: no retry, no second prompt.
            const std::size_t asked = store->calls();
            harness.scheduler->advance(AppState::kAccountRetryInterval * 5);
            harness.settle();
            EXPECT_EQ(store->calls(), asked);
        }
    }
}

TEST(AppStateAccountRestore, NoSecretServiceIsNoToken) {
    AppStateHarness harness;
    auto store = std::make_shared<FailingSecretStore>();
    store->failWith(SecretStoreError::unavailable());
    harness.preferences->set(AppState::kLastScopeKey, std::string("acct-1"));
    AppState::Environment environment = harness.makeEnvironment();
    environment.secrets = store;
    harness.state = std::make_unique<AppState>(std::move(environment));
    harness.state->start();
    harness.settle();
    EXPECT_TRUE(harness.state->accountState().isSignedOut());
    EXPECT_TRUE(harness.state->accountLoaded());
    EXPECT_EQ(harness.state->dataAccountKey(), std::nullopt);
    EXPECT_TRUE(harness.accountTransport->requests().empty());
    EXPECT_EQ(harness.scheduler->pendingCount(), 0u);
}

// --- Device sign-in ---

// The service side of a sign-in: start answers from `starts` in turn, polls from `polls`
// (pending once they run out), GET /v1/me the user.
struct SignInScript {
    std::mutex mutex;
    std::deque<HTTPResponse> starts;
    std::deque<HTTPResponse> polls;

    ScriptedTransport::Answer answer(const HTTPRequest& request) {
        std::lock_guard lock(mutex);
        if (request.url.ends_with("/v1/auth/device/start")) {
            HTTPResponse next = starts.front();
            if (starts.size() > 1) {
                starts.pop_front();
            }
            return next;
        }
        if (request.url.ends_with("/v1/auth/device/token")) {
            if (polls.empty()) {
                return HTTPResponse{400, envelope("authorization_pending")};
            }
            HTTPResponse next = polls.front();
            polls.pop_front();
            return next;
        }
        return AppStateHarness::meReply("acct-9");
    }
};

struct SignInHarness : AppStateHarness {
    SignInHarness() {
        accountTransport = std::make_shared<ScriptedTransport>(
            [this](const HTTPRequest& request) { return script.answer(request); });
        make().start();
        settle();
    }
    std::size_t polls() const {
        return requestsTo(*accountTransport, "/v1/auth/device/token").size();
    }
    // Advances by `wait` and checks that the poll came exactly then, not a second earlier.
    void expectPollAfter(double wait) {
        const std::size_t before = polls();
        scheduler->advance(wait - 1);
        settle();
        ASSERT_EQ(polls(), before) << "polled before " << wait << " s";
        scheduler->advance(1);
        settle();
        ASSERT_EQ(polls(), before + 1) << "no poll after " << wait << " s";
    }

    SignInScript script;
};

struct WaitCase {
    const char* name;
    std::int64_t interval;
    std::vector<const char*> answers;  // the poll answers' codes, in turn
    std::vector<double> waits;         // before each poll
};

TEST(AppStateDeviceSignIn, ThePollWaitsFollowTheAnswers) {
    const WaitCase cases[] = {
        {"interval 0 waits a second", 0, {"authorization_pending"}, {1, 1}},
        {"slow-downs add five up to thirty",
         5,
         {"slow_down", "slow_down", "slow_down", "slow_down", "slow_down", "authorization_pending",
          "slow_down"},
         {5, 10, 15, 20, 25, 30, 30, 30}},
        {"a long interval slowed becomes thirty", 60, {"slow_down"}, {60, 30}},
    };
    for (const WaitCase& row : cases) {
        SCOPED_TRACE(row.name);
        SignInHarness harness;
        harness.script.starts = {HTTPResponse{200, authorizationJSON("BCDF-GHJK", row.interval)}};
        for (const char* code : row.answers) {
            harness.script.polls.push_back(HTTPResponse{400, envelope(code)});
        }
        harness.state->beginDeviceSignIn();
        harness.settle();
        ASSERT_TRUE(harness.state->isDeviceSignInPresented());
        for (const double wait : row.waits) {
            harness.expectPollAfter(wait);
        }
        EXPECT_EQ(harness.scheduler->pendingCount(), 1u);
    }
}

TEST(AppStateDeviceSignIn, AnApprovedCodeSignsInAndAFailureLowersTheCode) {
    SignInHarness harness;
    AppState& state = *harness.state;
    harness.script.starts = {HTTPResponse{200, authorizationJSON("BCDF-GHJK", 5, false)}};
    harness.script.polls = {HTTPResponse{400, envelope("authorization_pending")}, kToken};
    state.beginDeviceSignIn();
    harness.settle();
    ASSERT_TRUE(state.deviceAuthorization().has_value());
    EXPECT_EQ(state.deviceAuthorization()->userCode, "BCDF-GHJK");
    EXPECT_EQ(harness.urlOpener->opened,
              std::vector<std::string>{"https://service.example/device"});
    harness.expectPollAfter(5);
    harness.expectPollAfter(5);
    EXPECT_TRUE(state.accountState().isSignedIn());
    EXPECT_EQ(state.dataAccountKey(), "acct-9");
    EXPECT_FALSE(state.isDeviceSignInPresented());
    EXPECT_FALSE(state.deviceAuthorization().has_value());
    EXPECT_EQ(harness.secrets->string(AccountService::kTokenKey), "fresh-token");
    EXPECT_TRUE(state.accountDetails().installationID.has_value());

    // A code the service no longer takes ends the poll with its message; the sign-in button
    // comes back, and the next press clears the message at once.
    state.signOutAccount();
    harness.settle();
    EXPECT_EQ(state.dataAccountKey(), std::nullopt);
    EXPECT_FALSE(state.accountDetails().installationID.has_value());
    harness.script.polls = {HTTPResponse{400, envelope("expired_token")}};
    state.beginDeviceSignIn();
    harness.settle();
    harness.expectPollAfter(5);
    EXPECT_EQ(state.deviceSignInError(), "Service says expired_token.");
    EXPECT_FALSE(state.isDeviceSignInPresented());
    EXPECT_EQ(harness.scheduler->pendingCount(), 0u);
    state.beginDeviceSignIn();
    EXPECT_FALSE(state.deviceSignInError().has_value());
    harness.settle();
}

TEST(AppStateDeviceSignIn, AStartFailureShowsItsMessageAndPresentsNothing) {
    SignInHarness harness;
    harness.script.starts = {HTTPResponse{503, envelope("maintenance")}};
    harness.state->beginDeviceSignIn();
    harness.settle();
    EXPECT_EQ(harness.state->deviceSignInError(), "Service says maintenance.");
    EXPECT_FALSE(harness.state->isDeviceSignInPresented());
    EXPECT_TRUE(harness.urlOpener->opened.empty());
    EXPECT_EQ(harness.scheduler->pendingCount(), 0u);
}

TEST(AppStateDeviceSignIn, OnlyAWebAddressIsOpened) {
    SignInHarness harness;
    harness.script.starts = {HTTPResponse{
        200,
        R"({"device_code":"d","user_code":"BCDF-GHJK","verification_uri":"file:///etc/passwd",)"
        R"("expires_in":600,"interval":5})"}};
    harness.state->beginDeviceSignIn();
    harness.settle();
    EXPECT_TRUE(harness.state->isDeviceSignInPresented());
    EXPECT_TRUE(harness.urlOpener->opened.empty());
    EXPECT_FALSE(harness.state->openVerificationPage());
    EXPECT_EQ(harness.scheduler->pendingCount(), 1u) << "the poll runs all the same";
}

// A poll already on its way when the sign-in is cancelled, or the user signs out, answers
// that the code was approved: the answer is dropped whole, and its token, which the service
// would otherwise keep live, is signed out of.
TEST(AppStateDeviceSignIn, AnApprovalArrivingAfterCancelOrSignOutIsDropped) {
    for (const bool signOut : {false, true}) {
        SCOPED_TRACE(signOut ? "sign-out" : "cancel");
        AppStateHarness harness;
        Gate poll;
        harness.accountTransport = std::make_shared<ScriptedTransport>(
            [&](const HTTPRequest& request) -> ScriptedTransport::Answer {
                if (request.url.ends_with("/v1/auth/device/start")) {
                    return HTTPResponse{200, authorizationJSON("BCDF-GHJK", 5)};
                }
                if (request.url.ends_with("/v1/auth/device/token")) {
                    poll.wait();
                    return kToken;
                }
                return AppStateHarness::meReply("acct-9");
            });
        AppState& state = harness.make();
        state.start();
        harness.settle();
        state.beginDeviceSignIn();
        harness.settle();
        const AccountState before = state.accountState();
        harness.scheduler->advance(5);
        poll.waitUntilArrived();

        if (signOut) {
            state.signOutAccount();
        } else {
            state.cancelDeviceSignIn();
        }
        EXPECT_FALSE(state.isDeviceSignInPresented());
        EXPECT_FALSE(state.deviceAuthorization().has_value());
        poll.open();
        harness.settle();

        EXPECT_TRUE(harness.requestsTo(*harness.accountTransport, "/v1/me").empty());
        EXPECT_FALSE(harness.secrets->string(AccountService::kTokenKey).has_value());
        EXPECT_EQ(state.accountState(), before);
        EXPECT_FALSE(state.deviceSignInError().has_value());
        EXPECT_EQ(state.dataAccountKey(), std::nullopt);
        EXPECT_EQ(harness.scheduler->pendingCount(), 0u);
        const auto revokes = harness.requestsTo(*harness.accountTransport, "/v1/me/tokens/current");
        ASSERT_EQ(revokes.size(), 1u) << "the unused token is signed out of";
        EXPECT_EQ(revokes.front().method, "DELETE");
        EXPECT_EQ(revokes.front().headers.at("Authorization"), "Bearer fresh-token");
    }
}

TEST(AppStateDeviceSignIn, CancelVoidsAStartInFlight) {
    AppStateHarness harness;
    Gate start;
    harness.accountTransport = std::make_shared<ScriptedTransport>(
        [&](const HTTPRequest& request) -> ScriptedTransport::Answer {
            if (request.url.ends_with("/v1/auth/device/start")) {
                start.wait();
                return HTTPResponse{200, authorizationJSON("BCDF-GHJK", 5)};
            }
            return HTTPResponse{400, envelope("authorization_pending")};
        });
    AppState& state = harness.make();
    state.start();
    harness.settle();
    state.beginDeviceSignIn();
    start.waitUntilArrived();
    state.cancelDeviceSignIn();
    start.open();
    harness.settle();
    EXPECT_FALSE(state.deviceAuthorization().has_value());
    EXPECT_FALSE(state.isDeviceSignInPresented());
    EXPECT_TRUE(harness.urlOpener->opened.empty());
    EXPECT_EQ(harness.scheduler->pendingCount(), 0u);
}

TEST(AppStateDeviceSignIn, TwoQuickPressesShowTheLastAnswerAndPollOnce) {
    SignInHarness harness;
    AppState& state = *harness.state;
    harness.script.starts = {HTTPResponse{200, authorizationJSON("AAAA-AAAA", 5)},
                             HTTPResponse{200, authorizationJSON("BBBB-BBBB", 5)}};
    state.beginDeviceSignIn();
    state.beginDeviceSignIn();
    harness.settle();

    // Each answer opened its own page; whichever came last is the code shown and polled.
    ASSERT_EQ(harness.urlOpener->opened.size(), 2u);
    ASSERT_TRUE(state.deviceAuthorization().has_value());
    const std::string shown = state.deviceAuthorization()->userCode;
    EXPECT_TRUE(harness.urlOpener->opened.back().ends_with(shown));
    EXPECT_EQ(harness.scheduler->pendingCount(), 1u);
    harness.expectPollAfter(5);
    const auto polls = harness.requestsTo(*harness.accountTransport, "/v1/auth/device/token");
    ASSERT_EQ(polls.size(), 1u);
    EXPECT_NE(polls[0].body->find("device-" + shown), std::string::npos);
}

TEST(AppStateDeviceSignIn, ShutdownEndsThePoll) {
    SignInHarness harness;
    harness.script.starts = {HTTPResponse{200, authorizationJSON("BCDF-GHJK", 5)}};
    harness.state->beginDeviceSignIn();
    harness.settle();
    ASSERT_EQ(harness.scheduler->pendingCount(), 1u);
    harness.state->shutdown();
    EXPECT_EQ(harness.scheduler->pendingCount(), 0u);
    harness.scheduler->advance(60);
    harness.settle();
    EXPECT_EQ(harness.polls(), 0u);
}

TEST(AppStateAccountNames, TheDisplayNameIsTheFirstPieceBeforeAnAt) {
    const std::pair<const char*, const char*> cases[] = {
        {"ann@x", "ann"}, {"@b@c", "b"}, {"plain", "plain"}, {"", ""}, {"@@", "@@"}};
    for (const auto& [email, name] : cases) {
        SCOPED_TRACE(email);
        EXPECT_EQ(AppState::displayName(email), name);
    }
    AppStateHarness harness;
    EXPECT_EQ(harness.make().accountDisplayName(), std::nullopt);
}

}  // namespace
}  // namespace lexmoor::testing
