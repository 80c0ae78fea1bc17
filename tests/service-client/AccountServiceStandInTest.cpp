#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "service-client/AccountService.h"
#include "service-client/InMemorySecretStore.h"
#include "service-client/linux/CurlTransport.h"
#include "support/StandInClient.h"
#include "support/StandInService.h"

namespace lexmoor {
namespace {

using testing::StandInService;

// The application's account service against the stand-in, over real libcurl.
struct SignInFixture {
    SignInFixture()
        : service(PlatformConfiguration{standIn.baseURL(), "1.0"},
                  std::make_shared<CurlTransport>(), std::make_shared<InMemorySecretStore>()) {}

    // What the browser sends when the writer presses Approve or Deny on the device page.
    int decide(const DeviceAuthorization& authorization, const char* decision) {
        return testing::sendRaw(standIn, "POST", "/device",
                                "user_code=" + authorization.userCode +
                                    "&email=ada%40example.com&decision=" + decision,
                                {{"Content-Type", "application/x-www-form-urlencoded"}})
            .statusCode;
    }

    StandInService standIn;
    AccountService service;
};

std::optional<std::string> pollFailureCode(AccountService& service,
                                           const DeviceAuthorization& authorization) {
    try {
        service.pollForToken(authorization);
    } catch (const APIError& error) {
        EXPECT_EQ(error.statusCode, 400);
        EXPECT_FALSE(error.message.empty());
        return error.code;
    }
    ADD_FAILURE() << "the poll did not fail";
    return std::nullopt;
}

TEST(AccountServiceStandIn, SignsInByDeviceAuthorizationApprovedInTheBrowser) {
    SignInFixture fixture;
    const DeviceAuthorization authorization = fixture.service.beginSignIn();
    EXPECT_EQ(authorization.verificationUri, fixture.standIn.baseURL() + "/device");
    EXPECT_EQ(authorization.verificationUriComplete,
              authorization.verificationUri + "?user_code=" + authorization.userCode);
    EXPECT_EQ(authorization.interval, 5);
    EXPECT_EQ(authorization.expiresIn, 600);

    EXPECT_EQ(fixture.service.pollForToken(authorization), TokenPollResult::pending());
    fixture.standIn.clock().advance(4);
    EXPECT_EQ(fixture.service.pollForToken(authorization), TokenPollResult::slowDown());

    EXPECT_EQ(fixture.decide(authorization, "approve"), 200);
    // The slow-down lengthened the interval to 10 seconds.
    fixture.standIn.clock().advance(10);
    const TokenPollResult result = fixture.service.pollForToken(authorization);
    ASSERT_NE(result.token(), nullptr);
    EXPECT_EQ(result.token()->tokenType, "Bearer");
    EXPECT_FALSE(fixture.service.isSignedIn());

    fixture.service.completeSignIn(result.token()->token);
    ASSERT_TRUE(fixture.service.isSignedIn());
    EXPECT_EQ(fixture.service.state().user()->email, "ada@example.com");
    // The account was made by the approval, four seconds after the start.
    EXPECT_EQ(fixture.service.state().user()->createdAt, "2025-03-01T12:00:04Z");

    // A code is good for one token only.
    fixture.standIn.clock().advance(10);
    EXPECT_EQ(pollFailureCode(fixture.service, authorization), "invalid_grant");
}

TEST(AccountServiceStandIn, ADeniedOrExpiredCodeEndsTheSignInWithTheServiceError) {
    struct Row {
        const char* name;
        std::function<void(SignInFixture&, const DeviceAuthorization&)> then;
        const char* code;
    };
    const Row rows[] = {
        {"denied",
         [](SignInFixture& fixture, const DeviceAuthorization& authorization) {
             EXPECT_EQ(fixture.decide(authorization, "deny"), 200);
             fixture.standIn.clock().advance(5);
         },
         "access_denied"},
        {"expired",
         [](SignInFixture& fixture, const DeviceAuthorization&) {
             fixture.standIn.clock().advance(601);
         },
         "expired_token"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SignInFixture fixture;
        const DeviceAuthorization authorization = fixture.service.beginSignIn();
        row.then(fixture, authorization);
        EXPECT_EQ(pollFailureCode(fixture.service, authorization), row.code);
        EXPECT_TRUE(fixture.service.state().isSignedOut());
    }
}

}  // namespace
}  // namespace lexmoor
