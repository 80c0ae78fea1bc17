#include <gtest/gtest.h>

#include "app/AppStateHarness.h"
#include "service-client/linux/CurlTransport.h"
#include "support/StandInClient.h"
#include "support/StandInService.h"

namespace lexmoor::testing {
namespace {

using app::AppState;

// The whole sign-in against the stand-in on the loopback address, approved through its form
// as the writer's browser would, then the sign-out.
TEST(AppStateStandIn, SignInFillsTheAccountFolderAndSignOutKeepsTheLocalRows) {
    StandInService standIn;
    AppStateHarness harness;
    harness.accountTransport = nullptr;
    AppState::Environment environment = harness.makeEnvironment();
    environment.configuration = PlatformConfiguration{standIn.baseURL(), "1.0"};
    environment.accountTransport = std::make_shared<CurlTransport>();
    harness.state = std::make_unique<AppState>(std::move(environment));
    AppState& state = *harness.state;
    state.start();
    harness.settle();
    ASSERT_TRUE(state.accountState().isSignedOut());
    ASSERT_EQ(state.dataAccountKey(), std::nullopt);
    harness.writeWords(30);
    harness.engine().stopSession();
    harness.settle();

    state.beginDeviceSignIn();
    harness.settle();
    ASSERT_TRUE(state.isDeviceSignInPresented()) << state.deviceSignInError().value_or("");
    const DeviceAuthorization authorization = *state.deviceAuthorization();
    EXPECT_EQ(harness.urlOpener->opened,
              std::vector<std::string>{*authorization.verificationUriComplete});

    // Not yet approved: the first poll waits.
    standIn.clock().advance(5);
    harness.scheduler->advance(5);
    harness.settle();
    EXPECT_TRUE(state.isDeviceSignInPresented());

    const HTTPResponse decided =
        sendRaw(standIn, "POST", "/device",
                "user_code=" + authorization.userCode + "&email=ann%40example.com&decision=approve",
                {{"Content-Type", "application/x-www-form-urlencoded"}});
    ASSERT_EQ(decided.statusCode, 200);
    standIn.clock().advance(5);
    harness.scheduler->advance(5);
    harness.settle();

    ASSERT_TRUE(state.accountState().isSignedIn()) << state.deviceSignInError().value_or("");
    const std::string id = state.accountState().user()->id;
    EXPECT_EQ(state.accountState().user()->email, "ann@example.com");
    EXPECT_EQ(state.dataAccountKey(), id);
    EXPECT_FALSE(state.isDeviceSignInPresented());
    EXPECT_TRUE(std::filesystem::exists(harness.databaseFile(id)));
    EXPECT_EQ(harness.countIn(id, "SELECT COUNT(*) FROM sessions"), 0);
    EXPECT_TRUE(harness.secrets->string(AccountService::kTokenKey).has_value());

    state.signOutAccount();
    harness.settle();
    EXPECT_TRUE(state.accountState().isSignedOut());
    EXPECT_EQ(state.dataAccountKey(), std::nullopt);
    EXPECT_FALSE(harness.secrets->string(AccountService::kTokenKey).has_value());
    EXPECT_EQ(harness.countIn(std::nullopt, "SELECT COUNT(*) FROM sessions"), 1);
    EXPECT_EQ(state.container().statistics()->lifetimeStatistics().lifetimeNetWords, 30);
}

// The state waits the interval between polls and the stand-in counts it on its own clock:
// whenever the writer approves, the next poll takes the token, and the service never had to
// answer "slow_down" (which would lengthen every later wait by five seconds). Both clocks move
// together in small steps, as the real ones would.
TEST(AppStateStandIn, AnApprovalIsTakenByTheNextPollWithoutSlowingDown) {
    constexpr double kStep = 0.125;
    const double approvalMoments[] = {0, 2.5, 4.875, 5, 7.75, 14.875};
    for (const double approvedAt : approvalMoments) {
        SCOPED_TRACE(approvedAt);
        StandInService standIn;
        AppStateHarness harness;
        harness.accountTransport = nullptr;
        AppState::Environment environment = harness.makeEnvironment();
        environment.configuration = PlatformConfiguration{standIn.baseURL(), "1.0"};
        environment.accountTransport = std::make_shared<CurlTransport>();
        harness.state = std::make_unique<AppState>(std::move(environment));
        AppState& state = *harness.state;
        state.start();
        harness.settle();
        state.beginDeviceSignIn();
        harness.settle();
        ASSERT_TRUE(state.isDeviceSignInPresented()) << state.deviceSignInError().value_or("");
        const DeviceAuthorization authorization = *state.deviceAuthorization();

        double now = 0;
        const auto step = [&] {
            standIn.clock().advance(kStep);
            harness.scheduler->advance(kStep);
            harness.settle();
            now += kStep;
        };
        while (now < approvedAt) {
            step();
        }
        ASSERT_FALSE(state.accountState().isSignedIn());
        const HTTPResponse decided = sendRaw(
            standIn, "POST", "/device",
            "user_code=" + authorization.userCode + "&email=ann%40example.com&decision=approve",
            {{"Content-Type", "application/x-www-form-urlencoded"}});
        ASSERT_EQ(decided.statusCode, 200);
        const double limit = approvedAt + static_cast<double>(authorization.interval) + 1;
        while (!state.accountState().isSignedIn() && now < limit + 30) {
            step();
        }

        ASSERT_TRUE(state.accountState().isSignedIn()) << state.deviceSignInError().value_or("");
        EXPECT_LE(now, limit);
        const std::optional<SQLValue> interval =
            standIn.database().scalar("SELECT MAX(poll_interval) FROM device_authorizations;");
        ASSERT_TRUE(interval.has_value());
        EXPECT_EQ(interval->int64Value(), authorization.interval) << "the service slowed it down";
    }
}

}  // namespace
}  // namespace lexmoor::testing
