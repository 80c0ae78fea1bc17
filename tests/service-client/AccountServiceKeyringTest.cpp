#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "service-client/AccountService.h"
#include "service-client/linux/CurlTransport.h"
#include "service-client/linux/KeychainSecretStore.h"
#include "support/SecretServiceHarness.h"
#include "support/StandInClient.h"
#include "support/StandInService.h"

namespace lexmoor {
namespace {

using testing::SecretServiceHarness;
using testing::StandInService;

constexpr const char* kService = "com.quorvane.app";

// One start of the application: a fresh account service over the desktop's Secret Service,
// talking to the service at `baseURL` over real libcurl.
struct Launch {
    explicit Launch(const std::string& baseURL)
        : service(PlatformConfiguration{baseURL, "1.0"}, std::make_shared<CurlTransport>(),
                  std::make_shared<KeychainSecretStore>(kService)) {}

    AccountService service;
};

std::string storedToken() {
    return SecretServiceHarness::lookupWithSecretTool(kService, AccountService::kTokenKey);
}

// The requests for the account that reached the stand-in since the last look.
std::vector<std::string> accountRequests(StandInService& standIn) {
    std::vector<std::string> seen;
    for (const auto& request : standIn.requests()) {
        seen.push_back(request.method + " " + request.target);
    }
    standIn.clearRequests();
    return seen;
}

// Signs in through the device page, as the writer does: approve, then the next poll.
std::string approvedToken(StandInService& standIn, AccountService& service) {
    const DeviceAuthorization authorization = service.beginSignIn();
    const auto page = testing::sendRaw(
        standIn, "POST", "/device",
        "user_code=" + authorization.userCode + "&email=ada%40example.com&decision=approve",
        {{"Content-Type", "application/x-www-form-urlencoded"}});
    EXPECT_EQ(page.statusCode, 200);
    standIn.clock().advance(authorization.interval);
    const TokenPollResult result = service.pollForToken(authorization);
    EXPECT_NE(result.token(), nullptr);
    return result.token() != nullptr ? result.token()->token : std::string();
}

// Each start verifies the stored token once; an offline start keeps it, and only the service's
// refusal of that very token removes it.
TEST(AccountServiceKeyring, RestartsKeepTheTokenUntilTheServiceRefusesIt) {
    SecretServiceHarness harness;
    ASSERT_TRUE(harness.startDaemon(true));
    StandInService standIn;
    std::string token;
    {
        Launch first(standIn.baseURL());
        token = approvedToken(standIn, first.service);
        first.service.completeSignIn(token);
        ASSERT_TRUE(first.service.isSignedIn());
        EXPECT_FALSE(first.service.tokenStorageError().has_value());
    }
    EXPECT_EQ(storedToken(), token);
    // The keyring daemon restarts too, as after a new login.
    harness.stopDaemon();
    ASSERT_TRUE(harness.startDaemon(true));
    standIn.clearRequests();

    Launch restart(standIn.baseURL());
    EXPECT_TRUE(restart.service.restoreSession());
    EXPECT_EQ(restart.service.state().user()->email, "ada@example.com");
    EXPECT_EQ(accountRequests(standIn), std::vector<std::string>{"GET /v1/me"});

    // Another client revokes the token (a sign-out elsewhere).
    EXPECT_EQ(testing::sendRaw(standIn, "DELETE", "/v1/me/tokens/current", std::nullopt,
                               {{"Authorization", "Bearer " + token}})
                  .statusCode,
              204);
    standIn.clearRequests();
    Launch afterRevocation(standIn.baseURL());
    EXPECT_FALSE(afterRevocation.service.restoreSession());
    EXPECT_TRUE(afterRevocation.service.state().isSignedOut());
    EXPECT_EQ(accountRequests(standIn), std::vector<std::string>{"GET /v1/me"});
    EXPECT_EQ(storedToken(), "");
    EXPECT_EQ(afterRevocation.service.api().authToken(), std::nullopt);
}

TEST(AccountServiceKeyring, WithTheServiceDownTheTokenStaysAndSignOutStillCompletes) {
    SecretServiceHarness harness;
    ASSERT_TRUE(harness.startDaemon(true));
    auto standIn = std::make_unique<StandInService>();
    const std::string baseURL = standIn->baseURL();
    const std::string token = standIn->signIn("ada@example.com").token;
    Launch(baseURL).service.completeSignIn(token);
    ASSERT_EQ(storedToken(), token);
    standIn.reset();

    Launch offline(baseURL);
    EXPECT_FALSE(offline.service.restoreSession());
    EXPECT_TRUE(offline.service.state().isError());
    EXPECT_EQ(storedToken(), token);
    EXPECT_EQ(offline.service.api().authToken(), token);

    offline.service.signOut();
    EXPECT_TRUE(offline.service.state().isSignedOut());
    EXPECT_EQ(storedToken(), "");
    EXPECT_FALSE(Launch(baseURL).service.restoreSession());
}

// The keyring was unlocked when the token was stored and is locked at the next start (the
// login did not unlock it, and its prompt cannot be answered here): this run is signed out and
// says why, and the token is not lost.
TEST(AccountServiceKeyring, ALockedKeyringAtStartKeepsTheTokenUntilItIsUnlocked) {
    SecretServiceHarness harness;
    ASSERT_TRUE(harness.startDaemon(true));
    StandInService standIn;
    Launch(standIn.baseURL()).service.completeSignIn(standIn.signIn("ada@example.com").token);
    harness.stopDaemon();
    ASSERT_TRUE(harness.startDaemon(false));
    standIn.clearRequests();

    Launch launch(standIn.baseURL());
    EXPECT_FALSE(launch.service.restoreSession());
    EXPECT_TRUE(launch.service.state().isSignedOut());
    EXPECT_EQ(launch.service.storedSignInProblem(), AccountService::kKeyringLockedMessage);
    // A later read cannot get the token either, and sends nothing without it.
    launch.service.refreshAccount();
    EXPECT_TRUE(launch.service.state().isError());
    EXPECT_TRUE(accountRequests(standIn).empty());

    harness.stopDaemon();
    ASSERT_TRUE(harness.startDaemon(true));
    launch.service.refreshAccount();
    EXPECT_TRUE(launch.service.isSignedIn());
    EXPECT_EQ(accountRequests(standIn), std::vector<std::string>{"GET /v1/me"});
}

// With nowhere safe to keep the token, the sign-in lasts for this run only: it is never
// written anywhere else, and the next start finds no token.
TEST(AccountServiceKeyring, WithoutAStoreTheSignInHoldsForThisRunOnly) {
    struct Row {
        const char* name;
        bool daemon;  // a Secret Service that is running but locked, or none at all
        SecretStoreError::Case failure;
    };
    const Row rows[] = {
        {"no Secret Service", false, SecretStoreError::Case::unavailable},
        {"locked keyring", true, SecretStoreError::Case::keychain},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SecretServiceHarness harness;
        ASSERT_TRUE(harness.busReady());
        if (row.daemon) {
            // The login keyring exists, and this start leaves it locked.
            ASSERT_TRUE(harness.startDaemon(true));
            harness.stopDaemon();
            ASSERT_TRUE(harness.startDaemon(false));
        }
        StandInService standIn;
        std::string token;
        {
            Launch launch(standIn.baseURL());
            token = approvedToken(standIn, launch.service);
            launch.service.completeSignIn(token);
            EXPECT_EQ(launch.service.state().user()->email, "ada@example.com");
            const auto storageError = launch.service.tokenStorageError();
            ASSERT_TRUE(storageError.has_value());
            EXPECT_EQ(storageError->errorCase(), row.failure);
            EXPECT_EQ(launch.service.api().authToken(), token);
        }
        EXPECT_FALSE(harness.anyFileHolds(token));

        if (row.daemon) {
            harness.stopDaemon();
            ASSERT_TRUE(harness.startDaemon(true));
        }
        standIn.clearRequests();
        Launch restart(standIn.baseURL());
        EXPECT_FALSE(restart.service.restoreSession());
        EXPECT_TRUE(restart.service.state().isSignedOut());
        EXPECT_TRUE(accountRequests(standIn).empty());
    }
}

}  // namespace
}  // namespace lexmoor
