#include <gtest/gtest.h>

#include <mutex>

#include "app/AppStateHarness.h"

namespace lexmoor::testing {
namespace {

using app::AppState;

constexpr double kDay = AppState::kUpdateCheckInterval;

// The service's latest version and where to get it, as the test sets them.
struct LatestVersion {
    std::mutex mutex;
    std::string version = "1.1";
    std::string downloadURL = "https://quorvane.example/download/1.1";

    void set(std::string newVersion, std::string url) {
        std::lock_guard lock(mutex);
        version = std::move(newVersion);
        downloadURL = std::move(url);
    }
    std::shared_ptr<ScriptedTransport> transport() {
        return std::make_shared<ScriptedTransport>([this](const HTTPRequest&) {
            std::lock_guard lock(mutex);
            return ScriptedTransport::Answer(HTTPResponse{
                200, R"({"version":")" + version + R"(","download_url":")" + downloadURL + "\"}"});
        });
    }
};

struct UpdateHarness {
    UpdateHarness() { harness.updateTransport = latest.transport(); }

    AppState& start() {
        AppState& state = harness.make();
        state.start();
        harness.settle();
        return state;
    }
    // The application comes back to the front after `seconds`.
    void activateAfter(double seconds) {
        harness.clock->advance(seconds);
        harness.state->applicationDidBecomeActive();
        harness.settle();
    }
    std::size_t checks() const {
        return harness.requestsTo(*harness.updateTransport, "/v1/app/latest").size();
    }

    LatestVersion latest;
    AppStateHarness harness;
};

struct LastCheckCase {
    const char* name;
    std::optional<json::Value> stored;
    bool checks;
};

TEST(AppStateUpdates, TheLastCheckThrottlesOnlyWithinADayEitherSide) {
    const double now = AppStateHarness::kStart;
    const LastCheckCase cases[] = {
        {"first launch", std::nullopt, true},
        {"an hour ago", json::Value(now - 3'600), false},
        {"25 hours ago", json::Value(now - 25 * 3'600), true},
        {"an hour ahead", json::Value(now + 3'600), false},
        {"two years ahead", json::Value(now + 2 * 365 * kDay), true},
        {"not a date", json::Value("yesterday"), true},
    };
    for (const LastCheckCase& test : cases) {
        SCOPED_TRACE(test.name);
        UpdateHarness updates;
        if (test.stored) {
            updates.harness.preferences->setValue(AppState::kUpdateLastCheckKey, *test.stored);
        }
        updates.start();
        EXPECT_EQ(updates.checks(), test.checks ? 1u : 0u);
        if (test.checks) {
            EXPECT_EQ(updates.harness.preferences->date(AppState::kUpdateLastCheckKey), Date(now));
        }
    }
}

TEST(AppStateUpdates, ADismissedVersionStaysHiddenAndAnOpenedOneReturns) {
    UpdateHarness updates;
    AppState& state = updates.start();
    ASSERT_TRUE(state.availableUpdate().has_value());
    EXPECT_EQ(state.availableUpdate()->version, "1.1");

    // Two activations within the day: still the one check.
    updates.activateAfter(3'600);
    updates.activateAfter(3'600);
    EXPECT_EQ(updates.checks(), 1u);

    state.dismissUpdate();
    EXPECT_FALSE(state.availableUpdate().has_value());
    EXPECT_EQ(updates.harness.preferences->string(AppState::kUpdateDismissedKey), "1.1");
    updates.activateAfter(kDay);
    EXPECT_EQ(updates.checks(), 2u);
    EXPECT_FALSE(state.availableUpdate().has_value());

    updates.latest.set("1.2", "https://quorvane.example/download/1.2");
    updates.activateAfter(kDay);
    ASSERT_TRUE(state.availableUpdate().has_value());
    EXPECT_EQ(state.availableUpdate()->version, "1.2");

    state.openUpdate();
    EXPECT_EQ(updates.harness.urlOpener->opened,
              std::vector<std::string>{"https://quorvane.example/download/1.2"});
    EXPECT_FALSE(state.availableUpdate().has_value());
    EXPECT_EQ(updates.harness.preferences->string(AppState::kUpdateDismissedKey), "1.1");
    updates.activateAfter(kDay);
    ASSERT_TRUE(state.availableUpdate().has_value());
    EXPECT_EQ(state.availableUpdate()->version, "1.2");
}

TEST(AppStateUpdates, NothingOfferedOpensOrStoresNothing) {
    UpdateHarness updates;
    updates.latest.set("1.1", "javascript:alert(1)");
    AppState& state = updates.start();
    EXPECT_EQ(updates.checks(), 1u);
    EXPECT_FALSE(state.availableUpdate().has_value());

    state.openUpdate();
    state.dismissUpdate();
    EXPECT_TRUE(updates.harness.urlOpener->opened.empty());
    EXPECT_FALSE(updates.harness.preferences->value(AppState::kUpdateDismissedKey).has_value());
    EXPECT_FALSE(state.availableUpdate().has_value());
}

}  // namespace
}  // namespace lexmoor::testing
