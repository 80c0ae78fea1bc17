#pragma once

#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <utility>

#include "app/AppStateHarness.h"
#include "community/SocialService.h"
#include "service-client/linux/CurlTransport.h"
#include "support/StandInService.h"

namespace lexmoor::testing {

// Turns sharing on (with this community name) through the settings path the screens use.
inline void enableSharing(app::AppState& state,
                          std::optional<std::string> displayName = std::nullopt,
                          bool enabled = true) {
    UserSettings settings = state.container().settings();
    settings.publishStatsEnabled = enabled;
    settings.communityDisplayName = std::move(displayName);
    ASSERT_FALSE(state.container().saveSettings(settings).has_value());
    state.refresh();
}

// The writer's own profile in the scope's community file, when there is one.
inline std::optional<CommunityProfile> ownLocalProfile(const app::AppState& state) {
    return state.container().social()->profile(SocialService::currentUserID);
}

// The application state signed in at the stand-in service over real HTTP, with its data scope
// active: everything else is the usual headless harness.
struct StandInAppState {
    explicit StandInAppState(const std::string& email = "ann@example.com")
        : writer(standIn.signIn(email)) {
        harness.secrets->set(writer.token, AccountService::kTokenKey);
        app::AppState::Environment environment = harness.makeEnvironment();
        environment.configuration = PlatformConfiguration{standIn.baseURL(), "1.0"};
        environment.accountTransport = std::make_shared<CurlTransport>();
        harness.state = std::make_unique<app::AppState>(std::move(environment));
        harness.state->start();
        harness.settle();
        EXPECT_TRUE(harness.state->accountState().isSignedIn());
    }

    app::AppState& state() const { return *harness.state; }

    std::size_t requestsTo(const std::string& method, const std::string& rawPath) const {
        std::size_t count = 0;
        for (const service::Request& request : standIn.requests()) {
            const std::string path = request.target.substr(0, request.target.find('?'));
            count += request.method == method && path == rawPath ? 1 : 0;
        }
        return count;
    }

    // Declared first, so the state is gone before the service stops.
    StandInService standIn;
    StandInService::Writer writer;
    AppStateHarness harness;
};

// Holds requests to one path in the transport until released, so a test can act while they
// are in flight. Thread-safe.
class RequestGate {
  public:
    explicit RequestGate(std::string pathEnd) : pathEnd_(std::move(pathEnd)) {}

    // True when `request` is one the gate holds; returns once released (or stopped).
    bool hold(const HTTPRequest& request, std::stop_token stop) {
        const std::string path = request.url.substr(0, request.url.find('?'));
        if (!path.ends_with(pathEnd_)) {
            return false;
        }
        std::unique_lock lock(mutex_);
        ++held_;
        arrived_.notify_all();
        released_.wait(lock, stop, [&] { return open_; });
        return true;
    }
    // Waits until `count` requests have reached the gate in all.
    void awaitHeld(int count) {
        std::unique_lock lock(mutex_);
        arrived_.wait(lock, [&] { return held_ >= count; });
    }
    int held() const {
        std::lock_guard lock(mutex_);
        return held_;
    }
    void release() {
        {
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        released_.notify_all();
    }

  private:
    const std::string pathEnd_;
    mutable std::mutex mutex_;
    std::condition_variable arrived_;
    std::condition_variable_any released_;
    int held_ = 0;       // guarded by mutex_
    bool open_ = false;  // guarded by mutex_
};

// The service as a script, installed as the harness's account transport: GET /v1/me answers
// with the current user (a 500 while there is none), other requests by method and path
// (query left off) from the table, or 200 "{}"; gates hold their requests first. Its table
// outlives the harness's threads, which share it.
class ScriptedService {
  public:
    using Answer = ScriptedTransport::Answer;

    explicit ScriptedService(AppStateHarness& harness, std::optional<std::string> user = "acct-1")
        : table_(std::make_shared<Table>()) {
        table_->user = std::move(user);
        harness.accountTransport = std::make_shared<
            ScriptedTransport>([table = table_](const HTTPRequest& request,
                                                std::stop_token stop) -> Answer {
            std::vector<std::shared_ptr<RequestGate>> gates;
            {
                std::lock_guard lock(table->mutex);
                gates = table->gates;
            }
            for (const auto& gate : gates) {
                gate->hold(request, stop);
            }
            const std::string path = pathOf(request.url);
            std::lock_guard lock(table->mutex);
            if (request.method == "GET" && path == "/v1/me") {
                return table->user ? AppStateHarness::meReply(*table->user)
                                   : Answer(HTTPResponse{500, "{}"});
            }
            const auto found = table->answers.find(request.method + " " + path);
            return found != table->answers.end() ? found->second : Answer(HTTPResponse{200, "{}"});
        });
        harness.secrets->set("stored-token", AccountService::kTokenKey);
    }

    // "/v1/x" of "https://service.example/v1/x?y".
    static std::string pathOf(const std::string& url) {
        const std::size_t start = url.find("/v1/");
        return url.substr(start, url.find('?') - start);
    }

    void answer(const std::string& method, const std::string& path, Answer answer) {
        std::lock_guard lock(table_->mutex);
        table_->answers.insert_or_assign(method + " " + path, std::move(answer));
    }
    // None: GET /v1/me fails with a 500.
    void setUser(std::optional<std::string> user) {
        std::lock_guard lock(table_->mutex);
        table_->user = std::move(user);
    }
    std::shared_ptr<RequestGate> gate(std::string pathEnd) {
        auto gate = std::make_shared<RequestGate>(std::move(pathEnd));
        std::lock_guard lock(table_->mutex);
        table_->gates.push_back(gate);
        return gate;
    }

  private:
    struct Table {
        std::mutex mutex;
        std::optional<std::string> user;                  // guarded by mutex
        std::map<std::string, Answer> answers;            // guarded by mutex
        std::vector<std::shared_ptr<RequestGate>> gates;  // guarded by mutex
    };
    std::shared_ptr<Table> table_;
};

// The requests with this method whose path (query left off) is `path`, in order.
inline std::vector<HTTPRequest> requestsTo(const AppStateHarness& harness,
                                           const std::string& method, const std::string& path) {
    std::vector<HTTPRequest> found;
    for (const HTTPRequest& request : harness.accountTransport->requests()) {
        if (request.method == method && ScriptedService::pathOf(request.url) == path) {
            found.push_back(request);
        }
    }
    return found;
}

// Runs engine work and main-thread work without waiting for service calls, for tests that
// hold one in flight.
inline void pump(AppStateHarness& harness) {
    for (int round = 0; round < 100; ++round) {
        if (harness.queue->advance(0) + harness.main->runAll() == 0) {
            return;
        }
    }
    ADD_FAILURE() << "the state never settled";
}

}  // namespace lexmoor::testing
