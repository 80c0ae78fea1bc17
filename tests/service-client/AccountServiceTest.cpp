#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "fakes/FailingSecretStore.h"
#include "fakes/ScriptedTransport.h"
#include "service-client/AccountService.h"
#include "service-client/InMemorySecretStore.h"

namespace lexmoor {
namespace {

using testing::FailingSecretStore;
using testing::ScriptedTransport;

constexpr const char* kBase = "https://api.example";
constexpr const char* kUserJSON =
    R"({"user":{"id":"u-1","email":"ada@example.com","status":"active","email_verified":true}})";

const AccountUser kUser{"u-1", "ada@example.com", "active", true, std::nullopt};
const std::string kUnexpected = "Unexpected response from the server.";

std::string describe(const HTTPRequest& request) {
    std::string text = request.method + " " + request.url;
    if (const auto found = request.headers.find("Authorization"); found != request.headers.end()) {
        text += " [" + found->second + "]";
    }
    if (request.body) {
        text += " " + *request.body;
    }
    return text;
}

std::vector<std::string> describe(const std::vector<HTTPRequest>& requests) {
    std::vector<std::string> texts;
    for (const auto& request : requests) {
        texts.push_back(describe(request));
    }
    return texts;
}

std::string describe(const AccountState& state) {
    if (state.isSignedIn()) {
        return "signedIn(" + state.user()->id + ")";
    }
    if (state.isError()) {
        return "error(" + *state.errorMessage() + ")";
    }
    return "signedOut";
}

// A service over a scripted transport whose callback records each state it is given, together
// with what `state()` reads at that moment.
struct Fixture {
    explicit Fixture(ScriptedTransport::Answer answer, std::shared_ptr<SecretStoring> secrets =
                                                           std::make_shared<InMemorySecretStore>())
        : transport(std::make_shared<ScriptedTransport>(std::move(answer))),
          service(PlatformConfiguration{kBase, "1.0"}, transport, std::move(secrets)) {
        service.onStateChange = [this](const AccountState& state) {
            notified.push_back(describe(state));
            readInCallback.push_back(describe(service.state()));
        };
    }

    std::shared_ptr<ScriptedTransport> transport;
    AccountService service;
    std::vector<std::string> notified;
    std::vector<std::string> readInCallback;
};

APIError thrownBy(const std::function<void()>& call) {
    try {
        call();
    } catch (const APIError& error) {
        return error;
    }
    ADD_FAILURE() << "no APIError";
    return {std::nullopt, std::nullopt, ""};
}

TEST(AccountServiceWire, RepliesDecodeAsTheServiceSendsThem) {
    struct Row {
        const char* name;
        const char* body;
        std::optional<DeviceAuthorization> expected;  // absent: the reply is refused
    };
    const Row rows[] = {
        {"every member",
         R"({"device_code":"d","user_code":"BCDF-GHJK","verification_uri":"http://h/device",)"
         R"("verification_uri_complete":"http://h/device?user_code=BCDF-GHJK",)"
         R"("expires_in":600,"interval":5})",
         DeviceAuthorization{"d", "BCDF-GHJK", "http://h/device",
                             "http://h/device?user_code=BCDF-GHJK", 600, 5}},
        {"no complete address",
         R"({"device_code":"d","user_code":"U","verification_uri":"v","expires_in":600,)"
         R"("interval":0})",
         DeviceAuthorization{"d", "U", "v", std::nullopt, 600, 0}},
        {"no interval",
         R"({"device_code":"d","user_code":"U","verification_uri":"v","expires_in":600})",
         std::nullopt},
        {"fractional interval",
         R"({"device_code":"d","user_code":"U","verification_uri":"v","expires_in":600,)"
         R"("interval":5.5})",
         std::nullopt},
        {"lifetime that only rounds to zero",
         R"({"device_code":"d","user_code":"U","verification_uri":"v",)"
         R"("expires_in":1e-9999999999999999999,"interval":5})",
         std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Fixture fixture(HTTPResponse{200, row.body});
        if (row.expected) {
            EXPECT_EQ(fixture.service.beginSignIn(), *row.expected);
        } else {
            EXPECT_EQ(thrownBy([&] { fixture.service.beginSignIn(); }),
                      APIError(std::nullopt, std::nullopt, kUnexpected));
        }
        EXPECT_EQ(describe(fixture.transport->requests()),
                  std::vector<std::string>{"POST https://api.example/v1/auth/device/start "
                                           R"({"client_name":"Quorvane for Linux"})"});
        EXPECT_TRUE(fixture.notified.empty());
    }
}

TEST(AccountServiceWire, UserKeepsCreatedAtAsReceivedAndNeedsEmailVerified) {
    struct Row {
        const char* name;
        const char* body;
        std::optional<AccountUser> expected;  // absent: the reply is refused
    };
    const Row rows[] = {
        {"no created_at", kUserJSON, kUser},
        {"null created_at",
         R"({"user":{"id":"u-1","email":"ada@example.com","status":"active",)"
         R"("email_verified":true,"created_at":null}})",
         kUser},
        {"created_at kept as text",
         R"({"user":{"id":"u-1","email":"ada@example.com","status":"odd",)"
         R"("email_verified":false,"created_at":"not a date"}})",
         AccountUser{"u-1", "ada@example.com", "odd", false, "not a date"}},
        {"camel-case key matches too",
         R"({"user":{"id":"u-1","email":"ada@example.com","status":"active",)"
         R"("emailVerified":true}})",
         kUser},
        {"no email_verified",
         R"({"user":{"id":"u-1","email":"ada@example.com","status":"active"}})", std::nullopt},
        {"email_verified as text",
         R"({"user":{"id":"u-1","email":"ada@example.com","status":"active",)"
         R"("email_verified":"true"}})",
         std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Fixture fixture(HTTPResponse{200, row.body});
        if (row.expected) {
            fixture.service.completeSignIn("t");
            ASSERT_TRUE(fixture.service.state().isSignedIn());
            EXPECT_EQ(*fixture.service.state().user(), *row.expected);
        } else {
            EXPECT_EQ(thrownBy([&] { fixture.service.completeSignIn("t"); }),
                      APIError(std::nullopt, std::nullopt, kUnexpected));
        }
    }
}

TEST(AccountServicePoll, MapsEachReplyByTheFirstMatchingRule) {
    struct Row {
        const char* name;
        ScriptedTransport::Answer answer;
        std::optional<TokenPollResult> expected;  // absent: the error is thrown as below
        std::optional<APIError> thrown;
    };
    const auto envelope = [](const char* code) {
        return std::string(R"({"error":{"code":")") + code + R"(","message":"M"}})";
    };
    const Row rows[] = {
        {"400 pending", HTTPResponse{400, envelope("authorization_pending")},
         TokenPollResult::pending(), std::nullopt},
        {"400 slow_down", HTTPResponse{400, envelope("slow_down")}, TokenPollResult::slowDown(),
         std::nullopt},
        {"400 rate_limited", HTTPResponse{400, envelope("rate_limited")},
         TokenPollResult::slowDown(), std::nullopt},
        {"429 without envelope", HTTPResponse{429, "Too Many Requests"},
         TokenPollResult::slowDown(), std::nullopt},
        {"429 with another code", HTTPResponse{429, envelope("quota")}, TokenPollResult::slowDown(),
         std::nullopt},
        {"429 with pending", HTTPResponse{429, envelope("authorization_pending")},
         TokenPollResult::pending(), std::nullopt},
        {"400 expired_token", HTTPResponse{400, envelope("expired_token")}, std::nullopt,
         APIError(400, "expired_token", "M")},
        {"codes compare exactly", HTTPResponse{400, envelope("Authorization_Pending")},
         std::nullopt, APIError(400, "Authorization_Pending", "M")},
        {"200 without expires_in", HTTPResponse{200, R"({"token":"T","token_type":"Bearer"})"},
         TokenPollResult::authorized({"T", "Bearer", std::nullopt}), std::nullopt},
        {"200 with expires_in",
         HTTPResponse{200, R"({"token":"T","token_type":"Bearer","expires_in":3600})"},
         TokenPollResult::authorized({"T", "Bearer", 3600}), std::nullopt},
        {"200 that does not decode", HTTPResponse{200, R"({"token":"T"})"}, std::nullopt,
         APIError(std::nullopt, std::nullopt, kUnexpected)},
        {"network down", std::string("Could not connect to server"), std::nullopt,
         APIError(std::nullopt, std::nullopt, "Could not connect to server")},
    };
    const DeviceAuthorization authorization{"dev-code", "U", "v", std::nullopt, 600, 5};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Fixture fixture(row.answer);
        if (row.expected) {
            EXPECT_EQ(fixture.service.pollForToken(authorization), *row.expected);
        } else {
            EXPECT_EQ(thrownBy([&] { fixture.service.pollForToken(authorization); }), *row.thrown);
        }
        EXPECT_EQ(describe(fixture.transport->requests()),
                  std::vector<std::string>{
                      "POST https://api.example/v1/auth/device/token "
                      R"({"client_name":"Quorvane for Linux","device_code":"dev-code"})"});
        // A poll touches neither the state nor any token.
        EXPECT_TRUE(fixture.notified.empty());
        EXPECT_EQ(fixture.service.api().authToken(), std::nullopt);
    }
}

enum class Operation { restore, completeSignIn, refresh, signOut };

// Runs one operation; a restore's result, the other operations none.
std::optional<bool> perform(AccountService& service, Operation operation) {
    switch (operation) {
        case Operation::restore:
            return service.restoreSession();
        case Operation::completeSignIn:
            service.completeSignIn("new");
            break;
        case Operation::refresh:
            service.refreshAccount();
            break;
        case Operation::signOut:
            service.signOut();
            break;
    }
    return std::nullopt;
}

TEST(AccountServiceState, EachOperationLeavesStateStoreAndClientAsItShould) {
    struct Row {
        const char* name;
        Operation operation;
        std::optional<std::string> stored;  // under "api-token" before the call
        std::optional<std::string> client;  // on the client before the call
        ScriptedTransport::Answer answer;
        // After the call:
        std::vector<std::string> requests;
        std::vector<std::string> notified;
        std::optional<std::string> storedAfter;
        std::optional<std::string> clientAfter;
        bool throws = false;
    };
    const std::string me = "GET https://api.example/v1/me";
    const std::string revoke = "DELETE https://api.example/v1/me/tokens/current";
    const HTTPResponse ok{200, kUserJSON};
    const HTTPResponse unauthorized{401, R"({"error":{"code":"unauthorized","message":"No."}})"};
    const HTTPResponse unavailable{503, R"({"error":{"code":"down","message":"Back soon."}})"};
    const std::string offline = "Could not connect to server";
    const HTTPResponse noEmailVerified{200,
                                       R"({"user":{"id":"u-1","email":"a@b","status":"active"}})"};
    const std::optional<std::string> none;
    const std::optional<std::string> tok = "tok";
    const std::optional<std::string> empty = "";

    const Row rows[] = {
        {"restore without a token", Operation::restore, none, none, ok, {}, {}, none, none},
        {"restore with an empty token", Operation::restore, empty, none, ok, {}, {}, empty, none},
        {"restore verified",
         Operation::restore,
         tok,
         none,
         ok,
         {me + " [Bearer tok]"},
         {"signedIn(u-1)"},
         tok,
         tok},
        {"restore refused with 401",
         Operation::restore,
         tok,
         none,
         unauthorized,
         {me + " [Bearer tok]"},
         {"signedOut"},
         none,
         none},
        {"restore offline keeps the token",
         Operation::restore,
         tok,
         none,
         offline,
         {me + " [Bearer tok]"},
         {"error(" + offline + ")"},
         tok,
         tok},
        {"restore with 503 keeps the token",
         Operation::restore,
         tok,
         none,
         unavailable,
         {me + " [Bearer tok]"},
         {"error(Back soon.)"},
         tok,
         tok},
        {"restore with a user lacking email_verified keeps the token",
         Operation::restore,
         tok,
         none,
         noEmailVerified,
         {me + " [Bearer tok]"},
         {"error(" + kUnexpected + ")"},
         tok,
         tok},
        {"sign-in completed",
         Operation::completeSignIn,
         none,
         none,
         ok,
         {me + " [Bearer new]"},
         {"signedIn(u-1)"},
         "new",
         "new"},
        {"sign-in replaces an older token",
         Operation::completeSignIn,
         tok,
         tok,
         ok,
         {me + " [Bearer new]"},
         {"signedIn(u-1)"},
         "new",
         "new"},
        {"sign-in whose user load fails keeps the token",
         Operation::completeSignIn,
         none,
         none,
         unavailable,
         {me + " [Bearer new]"},
         {},
         "new",
         "new",
         true},
        {"refresh succeeds",
         Operation::refresh,
         tok,
         tok,
         ok,
         {me + " [Bearer tok]"},
         {"signedIn(u-1)"},
         tok,
         tok},
        {"refresh refused with 401",
         Operation::refresh,
         tok,
         tok,
         unauthorized,
         {me + " [Bearer tok]"},
         {"signedOut"},
         none,
         none},
        {"refresh with 503",
         Operation::refresh,
         tok,
         tok,
         unavailable,
         {me + " [Bearer tok]"},
         {"error(Back soon.)"},
         tok,
         tok},
        {"refresh offline",
         Operation::refresh,
         tok,
         tok,
         offline,
         {me + " [Bearer tok]"},
         {"error(" + offline + ")"},
         tok,
         tok},
        {"refresh without a client token tries the stored one",
         Operation::refresh,
         tok,
         none,
         unauthorized,
         {me + " [Bearer tok]"},
         {"signedOut"},
         none,
         none},
        {"refresh with no token anywhere",
         Operation::refresh,
         none,
         none,
         unauthorized,
         {me},
         {"signedOut"},
         none,
         none},
        {"sign-out revokes",
         Operation::signOut,
         tok,
         tok,
         HTTPResponse{204, ""},
         {revoke + " [Bearer tok]"},
         {"signedOut"},
         none,
         none},
        {"sign-out with an empty client token still revokes",
         Operation::signOut,
         tok,
         empty,
         HTTPResponse{204, ""},
         {revoke + " [Bearer ]"},
         {"signedOut"},
         none,
         none},
        {"sign-out without a client token sends nothing",
         Operation::signOut,
         tok,
         none,
         HTTPResponse{204, ""},
         {},
         {"signedOut"},
         none,
         none},
        {"sign-out offline",
         Operation::signOut,
         tok,
         tok,
         offline,
         {revoke + " [Bearer tok]"},
         {"signedOut"},
         none,
         none},
        {"sign-out refused",
         Operation::signOut,
         tok,
         tok,
         unauthorized,
         {revoke + " [Bearer tok]"},
         {"signedOut"},
         none,
         none},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::map<std::string, std::string> seed;
        if (row.stored) {
            seed[AccountService::kTokenKey] = *row.stored;
        }
        auto secrets = std::make_shared<InMemorySecretStore>(seed);
        Fixture fixture(row.answer, secrets);
        fixture.service.api().setAuthToken(row.client);
        bool threw = false;
        std::optional<bool> restored;
        try {
            restored = perform(fixture.service, row.operation);
        } catch (const APIError&) {
            threw = true;
        }
        EXPECT_EQ(threw, row.throws);
        if (restored) {
            EXPECT_EQ(*restored, row.notified == std::vector<std::string>{"signedIn(u-1)"});
        }
        EXPECT_EQ(describe(fixture.transport->requests()), row.requests);
        EXPECT_EQ(fixture.notified, row.notified);
        // The callback runs after the swap and outside the lock: it reads the new state.
        EXPECT_EQ(fixture.readInCallback, row.notified);
        EXPECT_EQ(describe(fixture.service.state()),
                  row.notified.empty() ? "signedOut" : row.notified.back());
        EXPECT_EQ(secrets->string(AccountService::kTokenKey), row.storedAfter);
        EXPECT_EQ(fixture.service.api().authToken(), row.clientAfter);
        EXPECT_EQ(fixture.service.tokenStorageError().has_value(), false);
    }
}

// A secret store that cannot be read or written: no Secret Service, or a keyring that stays
// locked.
TEST(AccountServiceState, AStoreThatFailsNeverCostsTheAccountOrAToken) {
    struct Row {
        const char* name;
        Operation operation;
        SecretStoreError failure;
        std::optional<std::string> client;
        std::vector<std::string> requests;
        std::vector<std::string> notified;
        std::optional<std::string> clientAfter;
        bool storageError = false;
    };
    const auto locked = SecretStoreError::keychain(2, "The keyring is locked.");
    const auto absent = SecretStoreError::unavailable();
    const std::string lockedState = "error(Secret Service error: The keyring is locked.)";
    const std::string me = "GET https://api.example/v1/me";
    const std::optional<std::string> none;
    const Row rows[] = {
        // A locked keyring hides a token that may be there: offline, not signed out.
        {"restore, keyring locked", Operation::restore, locked, none, {}, {lockedState}, none},
        // Nothing can have been stored without a Secret Service.
        {"restore, no Secret Service", Operation::restore, absent, none, {}, {}, none},
        {"refresh, keyring locked", Operation::refresh, locked, none, {}, {lockedState}, none},
        {"refresh with a client token needs no read",
         Operation::refresh,
         locked,
         "tok",
         {me + " [Bearer tok]"},
         {"signedIn(u-1)"},
         "tok"},
        {"sign-in, keyring locked",
         Operation::completeSignIn,
         locked,
         none,
         {me + " [Bearer new]"},
         {"signedIn(u-1)"},
         "new",
         true},
        {"sign-in, no Secret Service",
         Operation::completeSignIn,
         absent,
         none,
         {me + " [Bearer new]"},
         {"signedIn(u-1)"},
         "new",
         true},
        {"sign-out, keyring locked",
         Operation::signOut,
         locked,
         "tok",
         {"DELETE https://api.example/v1/me/tokens/current [Bearer tok]"},
         {"signedOut"},
         none},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto secrets = std::make_shared<FailingSecretStore>(
            std::map<std::string, std::string>{{AccountService::kTokenKey, "tok"}});
        secrets->failWith(row.failure);
        Fixture fixture(HTTPResponse{200, kUserJSON}, secrets);
        fixture.service.api().setAuthToken(row.client);
        EXPECT_NE(perform(fixture.service, row.operation), std::optional<bool>(true));
        EXPECT_EQ(describe(fixture.transport->requests()), row.requests);
        EXPECT_EQ(fixture.notified, row.notified);
        EXPECT_EQ(fixture.service.api().authToken(), row.clientAfter);
        // Whatever the store could not do, what it held stays held.
        EXPECT_EQ(secrets->held(AccountService::kTokenKey), "tok");
        const auto storageError = fixture.service.tokenStorageError();
        ASSERT_EQ(storageError.has_value(), row.storageError);
        if (storageError) {
            EXPECT_EQ(storageError->errorCase(), row.failure.errorCase());
        }
    }
}

TEST(AccountServiceState, AStorageErrorLastsOnlyAsLongAsTheUnstoredToken) {
    auto secrets = std::make_shared<FailingSecretStore>();
    Fixture fixture(HTTPResponse{200, kUserJSON}, secrets);
    secrets->failWith(SecretStoreError::unavailable());
    fixture.service.completeSignIn("first");
    ASSERT_TRUE(fixture.service.tokenStorageError().has_value());
    EXPECT_STREQ(fixture.service.tokenStorageError()->what(), "No Secret Service is running.");

    // Once the store takes the token again, nothing is left to warn about.
    secrets->failWith(std::nullopt);
    fixture.service.completeSignIn("second");
    EXPECT_FALSE(fixture.service.tokenStorageError().has_value());
    EXPECT_EQ(secrets->held(AccountService::kTokenKey), "second");

    secrets->failWith(SecretStoreError::unavailable());
    fixture.service.completeSignIn("third");
    fixture.service.signOut();
    EXPECT_FALSE(fixture.service.tokenStorageError().has_value());
    EXPECT_EQ(fixture.service.api().authToken(), std::nullopt);
}

TEST(AccountServiceState, EverySignOutNotifiesEvenWhenNothingChanged) {
    Fixture fixture(HTTPResponse{204, ""});
    fixture.service.signOut();
    fixture.service.signOut();
    EXPECT_EQ(fixture.notified, (std::vector<std::string>{"signedOut", "signedOut"}));
    EXPECT_TRUE(fixture.transport->requests().empty());
}

TEST(AccountServiceState, ACallStoppedBeforeItsReplyChangesNothing) {
    std::stop_source stop;
    Fixture fixture(ScriptedTransport::Answer(std::string("Operation was stopped")),
                    std::make_shared<InMemorySecretStore>(
                        std::map<std::string, std::string>{{AccountService::kTokenKey, "tok"}}));
    stop.request_stop();
    EXPECT_FALSE(fixture.service.restoreSession(stop.get_token()));
    fixture.service.refreshAccount(stop.get_token());
    EXPECT_TRUE(fixture.notified.empty());
    EXPECT_EQ(fixture.service.api().authToken(), "tok");
}

// The caller stops polling while its last poll is on the wire; the answer still counts, and the
// sign-in it authorizes completes.
TEST(AccountServiceSignIn, AnAuthorizationThatArrivesAfterTheStopStillCompletes) {
    std::stop_source stop;
    auto transport = std::make_shared<ScriptedTransport>([&](const HTTPRequest& request) {
        if (request.url.ends_with("/v1/auth/device/token")) {
            stop.request_stop();
            return ScriptedTransport::Answer(
                HTTPResponse{200, R"({"token":"T","token_type":"Bearer"})"});
        }
        return ScriptedTransport::Answer(HTTPResponse{200, kUserJSON});
    });
    AccountService service({kBase, "1.0"}, transport, std::make_shared<InMemorySecretStore>());
    const DeviceAuthorization authorization{"d", "U", "v", std::nullopt, 600, 5};

    const TokenPollResult result = service.pollForToken(authorization, stop.get_token());
    ASSERT_NE(result.token(), nullptr);
    service.completeSignIn(result.token()->token);
    EXPECT_EQ(service.state(), AccountState::signedIn(kUser));
}

TEST(AccountServiceIdentity, InstallationIDIsStableAndAbsentWhenTheStoreFails) {
    auto secrets = std::make_shared<FailingSecretStore>();
    AccountService service({kBase, "1.0"}, std::make_shared<ScriptedTransport>(), secrets);
    const auto first = service.installationID();
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->size(), 36u);
    EXPECT_EQ(service.installationID(), first);
    EXPECT_EQ(secrets->held("installation-id"), first);

    secrets->failWith(SecretStoreError::keychain(2, "The keyring is locked."));
    EXPECT_EQ(service.installationID(), std::nullopt);
}

}  // namespace
}  // namespace lexmoor
