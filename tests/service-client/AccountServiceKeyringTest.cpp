#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "fakes/ScriptedTransport.h"
#include "service-client/AccountService.h"
#include "service-client/linux/KeychainSecretStore.h"
#include "support/SecretServiceHarness.h"

namespace lexmoor {
namespace {

using testing::ScriptedTransport;
using testing::SecretServiceHarness;

constexpr const char* kService = "com.quorvane.app";
constexpr const char* kToken = "keyring-test-token-7f3a";
const HTTPResponse kMe{
    200,
    R"({"user":{"id":"u-1","email":"ada@example.com","status":"active","email_verified":true}})"};

// One start of the application: a fresh service over the desktop's Secret Service.
struct Launch {
    explicit Launch(ScriptedTransport::Answer answer = kMe)
        : transport(std::make_shared<ScriptedTransport>(std::move(answer))),
          service(PlatformConfiguration{"https://api.example", "1.0"}, transport,
                  std::make_shared<KeychainSecretStore>(kService)) {}

    std::shared_ptr<ScriptedTransport> transport;
    AccountService service;
};

// Each start verifies the stored token once; only the service's refusal of that token
// removes it from the keyring.
TEST(AccountServiceKeyring, RestartsKeepTheTokenUntilTheServiceRefusesIt) {
    SecretServiceHarness harness;
    ASSERT_TRUE(harness.startDaemon(true));
    {
        Launch first;
        first.service.completeSignIn(kToken);
        ASSERT_TRUE(first.service.isSignedIn());
    }
    EXPECT_EQ(SecretServiceHarness::lookupWithSecretTool(kService, "api-token"), kToken);
    // The daemon restarts too, as after a new login.
    harness.stopDaemon();
    ASSERT_TRUE(harness.startDaemon(true));

    struct Row {
        const char* name;
        ScriptedTransport::Answer answer;
        bool signedIn;
        bool error;
        const char* storedAfter;
    };
    const Row rows[] = {
        {"restart", kMe, true, false, kToken},
        {"offline restart", std::string("Could not connect to server"), false, true, kToken},
        {"revoked elsewhere",
         HTTPResponse{401, R"({"error":{"code":"unauthorized","message":"Sign in again."}})"},
         false, false, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Launch launch(row.answer);
        EXPECT_EQ(launch.service.restoreSession(), row.signedIn);
        EXPECT_EQ(launch.service.isSignedIn(), row.signedIn);
        EXPECT_EQ(launch.service.state().isError(), row.error);
        const auto requests = launch.transport->requests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].url, "https://api.example/v1/me");
        EXPECT_EQ(requests[0].headers.at("Authorization"), "Bearer keyring-test-token-7f3a");
        EXPECT_EQ(SecretServiceHarness::lookupWithSecretTool(kService, "api-token"),
                  row.storedAfter);
    }
}

TEST(AccountServiceKeyring, SignOutWhileOfflineStillForgetsTheToken) {
    SecretServiceHarness harness;
    ASSERT_TRUE(harness.startDaemon(true));
    Launch launch(std::string("Could not connect to server"));
    launch.service.api().setAuthToken(kToken);
    KeychainSecretStore(kService).set(kToken, "api-token");
    launch.service.signOut();
    EXPECT_TRUE(launch.service.state().isSignedOut());
    EXPECT_EQ(launch.transport->requests().size(), 1u);
    EXPECT_EQ(SecretServiceHarness::lookupWithSecretTool(kService, "api-token"), "");
    EXPECT_EQ(Launch().service.restoreSession(), false);
}

// The keyring was unlocked when the token was stored and is locked at the next start (the
// login did not unlock it, or its prompt was dismissed): the account waits, it is not lost.
TEST(AccountServiceKeyring, ALockedKeyringAtStartKeepsTheTokenUntilItIsUnlocked) {
    SecretServiceHarness harness;
    ASSERT_TRUE(harness.startDaemon(true));
    Launch first;
    first.service.completeSignIn(kToken);
    ASSERT_TRUE(first.service.isSignedIn());
    EXPECT_FALSE(first.service.tokenStorageError().has_value());
    harness.stopDaemon();
    ASSERT_TRUE(harness.startDaemon(false));

    Launch second;
    EXPECT_FALSE(second.service.restoreSession());
    EXPECT_TRUE(second.service.state().isError());
    second.service.refreshAccount();
    EXPECT_TRUE(second.service.state().isError());
    EXPECT_TRUE(second.transport->requests().empty());

    harness.stopDaemon();
    ASSERT_TRUE(harness.startDaemon(true));
    second.service.refreshAccount();
    EXPECT_TRUE(second.service.isSignedIn());
    ASSERT_EQ(second.transport->requests().size(), 1u);
    EXPECT_EQ(second.transport->requests()[0].headers.at("Authorization"),
              "Bearer keyring-test-token-7f3a");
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
        {
            Launch launch;
            launch.service.completeSignIn(kToken);
            EXPECT_TRUE(launch.service.isSignedIn());
            const auto storageError = launch.service.tokenStorageError();
            ASSERT_TRUE(storageError.has_value());
            EXPECT_EQ(storageError->errorCase(), row.failure);
            EXPECT_EQ(launch.service.api().authToken(), kToken);
        }
        EXPECT_FALSE(harness.anyFileHolds(kToken));

        if (row.daemon) {
            harness.stopDaemon();
            ASSERT_TRUE(harness.startDaemon(true));
        }
        Launch restart;
        EXPECT_FALSE(restart.service.restoreSession());
        EXPECT_TRUE(restart.service.state().isSignedOut());
        EXPECT_TRUE(restart.transport->requests().empty());
    }
}

}  // namespace
}  // namespace lexmoor
