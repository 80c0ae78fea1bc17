#include <gtest/gtest.h>

#include <string>

#include "model/Uuid.h"
#include "service-client/APIError.h"
#include "service-client/WireReader.h"
#include "support/StandInClient.h"
#include "support/TemporaryFolder.h"

namespace lexmoor {
namespace {

using testing::StandInService;

struct Authorization {
    std::string deviceCode;
    std::string userCode;
    std::string verificationURI;
    std::optional<std::string> verificationURIComplete;
    std::int64_t expiresIn = 0;
    std::int64_t interval = 0;
    static Authorization decodeWire(const wire::Reader& reader) {
        return {reader.required<std::string>("deviceCode"),
                reader.required<std::string>("userCode"),
                reader.required<std::string>("verificationUri"),
                reader.optional<std::string>("verificationUriComplete"),
                reader.required<std::int64_t>("expiresIn"),
                reader.required<std::int64_t>("interval")};
    }
};

struct Token {
    std::string token;
    std::string tokenType;
    std::optional<std::int64_t> expiresIn;
    static Token decodeWire(const wire::Reader& reader) {
        return {reader.required<std::string>("token"), reader.required<std::string>("tokenType"),
                reader.optional<std::int64_t>("expiresIn")};
    }
};

struct User {
    std::string id;
    std::string email;
    std::string status;
    bool emailVerified = true;
    std::optional<std::string> createdAt;
    static User decodeWire(const wire::Reader& reader) {
        return {reader.required<std::string>("id"), reader.required<std::string>("email"),
                reader.required<std::string>("status"), reader.required<bool>("emailVerified"),
                reader.optional<std::string>("createdAt")};
    }
};

struct Me {
    User user;
    static Me decodeWire(const wire::Reader& reader) { return {reader.required<User>("user")}; }
};

std::optional<APIError> failureOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const APIError& error) {
        return error;
    }
    return std::nullopt;
}

// Drives the sign-in as the application and the writer's browser would.
class DeviceFlow {
  public:
    explicit DeviceFlow(StandInService& service)
        : service_(service), client_(testing::clientFor(service)) {}

    Authorization start(const std::string& clientName = "Quorvane for Linux") {
        return client_->post<Authorization>("/v1/auth/device/start", {{"client_name", clientName}});
    }
    HTTPResponse decide(const std::string& userCode, const std::string& email,
                        const std::string& decision) {
        return testing::sendRaw(
            service_, "POST", "/device",
            "user_code=" + userCode + "&email=" + email + "&decision=" + decision,
            {{"Content-Type", "application/x-www-form-urlencoded"}});
    }
    Token poll(const Authorization& authorization) {
        return client_->post<Token>(
            "/v1/auth/device/token",
            {{"device_code", authorization.deviceCode}, {"client_name", "Quorvane for Linux"}});
    }
    // The code of a failed poll.
    std::optional<std::string> pollFailure(const Authorization& authorization) {
        const auto error = failureOf([&] { poll(authorization); });
        if (!error) {
            return std::nullopt;
        }
        EXPECT_EQ(error->statusCode, 400);
        return error->code;
    }

  private:
    StandInService& service_;
    std::unique_ptr<APIClient> client_;
};

TEST(ServiceDeviceFlow, ApprovingInTheBrowserHandsOutOneToken) {
    StandInService service;
    DeviceFlow flow(service);
    const Authorization authorization = flow.start();
    EXPECT_EQ(authorization.verificationURI, service.baseURL() + "/device");
    EXPECT_EQ(authorization.verificationURIComplete,
              service.baseURL() + "/device?user_code=" + authorization.userCode);
    EXPECT_EQ(authorization.expiresIn, 600);
    EXPECT_EQ(authorization.interval, 5);
    EXPECT_EQ(authorization.deviceCode.size(), 43u);
    ASSERT_EQ(authorization.userCode.size(), 9u);
    EXPECT_EQ(authorization.userCode[4], '-');
    EXPECT_EQ(authorization.userCode.find_first_not_of("BCDFGHJKLMNPQRSTVWXZ-"), std::string::npos);

    const HTTPResponse page =
        testing::sendRaw(service, "GET", "/device?user_code=" + authorization.userCode);
    EXPECT_EQ(page.statusCode, 200);
    EXPECT_NE(page.data.find("Quorvane for Linux"), std::string::npos);

    EXPECT_EQ(flow.pollFailure(authorization), "authorization_pending");
    EXPECT_EQ(flow.decide(authorization.userCode, "ann%40example.com", "approve").statusCode, 200);
    service.clock().advance(5);
    const Token token = flow.poll(authorization);
    EXPECT_EQ(token.tokenType, "Bearer");
    EXPECT_EQ(token.expiresIn, std::nullopt);
    service.clock().advance(5);
    EXPECT_EQ(flow.pollFailure(authorization), "invalid_grant");

    const User user = testing::clientFor(service, token.token)->get<Me>("/v1/me").user;
    EXPECT_TRUE(isUUIDString(user.id));
    EXPECT_EQ(user.email, "ann@example.com");
    EXPECT_EQ(user.status, "active");
    EXPECT_FALSE(user.emailVerified);
    EXPECT_EQ(user.createdAt, "2025-03-01T12:00:00Z");
}

// However often a client polls too soon, the interval stays within the 30 seconds the app waits
// at most after a "slow_down", so an app that keeps to it is answered and never runs out.
TEST(ServiceDeviceFlow, TheIntervalNeverGrowsPastWhatTheAppWaits) {
    StandInService service;
    DeviceFlow flow(service);

    const Authorization waiting = flow.start();
    EXPECT_EQ(flow.pollFailure(waiting), "authorization_pending");
    for (int early = 0; early < 8; ++early) {
        service.clock().advance(1);
        EXPECT_EQ(flow.pollFailure(waiting), "slow_down");
    }
    service.clock().advance(29.9);
    EXPECT_EQ(flow.pollFailure(waiting), "slow_down");
    service.clock().advance(30);
    EXPECT_EQ(flow.pollFailure(waiting), "authorization_pending");
    EXPECT_EQ(flow.decide(waiting.userCode, "ann%40example.com", "approve").statusCode, 200);
    service.clock().advance(30);
    EXPECT_EQ(flow.poll(waiting).tokenType, "Bearer");
}

TEST(ServiceDeviceFlow, PollsAnswerWithTheDeviceGrantsCodes) {
    StandInService service;
    DeviceFlow flow(service);

    const Authorization waiting = flow.start();
    EXPECT_EQ(flow.pollFailure(waiting), "authorization_pending");
    service.clock().advance(1);
    EXPECT_EQ(flow.pollFailure(waiting), "slow_down");
    // The interval is now 10 seconds, counted from the last poll.
    service.clock().advance(9);
    EXPECT_EQ(flow.pollFailure(waiting), "slow_down");
    service.clock().advance(15);
    EXPECT_EQ(flow.pollFailure(waiting), "authorization_pending");

    const Authorization denied = flow.start();
    EXPECT_EQ(flow.decide(denied.userCode, "", "deny").statusCode, 200);
    EXPECT_EQ(flow.pollFailure(denied), "access_denied");

    const Authorization late = flow.start();
    EXPECT_EQ(flow.decide(late.userCode, "ann%40example.com", "approve").statusCode, 200);
    service.clock().advance(600);
    EXPECT_EQ(flow.pollFailure(late), "expired_token");
    EXPECT_EQ(flow.decide(flow.start().userCode, "x", "approve").statusCode, 400);

    Authorization unknown = waiting;
    unknown.deviceCode = "not-a-device-code";
    EXPECT_EQ(flow.pollFailure(unknown), "invalid_grant");
}

// The interval is counted on the service's clock from the last poll: a client that waits
// exactly the interval is on time, even from a moment that is not a whole second.
TEST(ServiceDeviceFlow, APollExactlyOneIntervalAfterTheLastIsOnTime) {
    struct Case {
        double lastPollAt;  // seconds after the start
        double gap;
        std::string expected;
    };
    const Case cases[] = {
        {0, 5, "authorization_pending"},   {0.3, 5, "authorization_pending"},
        {2.7, 5, "authorization_pending"}, {0, 7.25, "authorization_pending"},
        {0, 4.999, "slow_down"},           {0.3, 4.75, "slow_down"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.lastPollAt) + " + " + std::to_string(c.gap));
        StandInService service;
        DeviceFlow flow(service);
        const Authorization authorization = flow.start();
        service.clock().advance(c.lastPollAt);
        ASSERT_EQ(flow.pollFailure(authorization), "authorization_pending");
        service.clock().advance(c.gap);
        EXPECT_EQ(flow.pollFailure(authorization), c.expected);
    }
}

TEST(ServiceDeviceFlow, TheFormTakesTheCodeInAnyCaseWithOrWithoutItsHyphen) {
    const struct {
        const char* typed;
        int status;
    } rows[] = {{"bcdf-ghjk", 200}, {"BCDFGHJK", 200},  {"BCDF-GHJK", 200}, {"+bcdfghjk+", 200},
                {"BCDF-GHJ", 404},  {"BCDA-GHJK", 404}, {"BC-DFGHJK", 404}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.typed);
        StandInService service;
        DeviceFlow flow(service);
        const Authorization authorization = flow.start();
        service.database().execute("UPDATE device_authorizations SET user_code = 'BCDF-GHJK';");
        EXPECT_EQ(flow.decide(row.typed, "ann%40example.com", "approve").statusCode, row.status);
        service.clock().advance(5);
        EXPECT_EQ(
            flow.pollFailure(authorization),
            row.status == 200 ? std::nullopt : std::optional<std::string>("authorization_pending"));
    }
}

TEST(ServiceDeviceFlow, AnAddressSignsInToOneAccountWhateverItsCase) {
    StandInService service;
    DeviceFlow flow(service);
    std::vector<std::string> ids;
    for (const char* email : {"Ann%40Example.com", "ann%40example.com", "bob%40example.com"}) {
        const Authorization authorization = flow.start();
        flow.decide(authorization.userCode, email, "approve");
        service.clock().advance(5);
        ids.push_back(
            testing::clientFor(service, flow.poll(authorization).token)->get<Me>("/v1/me").user.id);
    }
    EXPECT_EQ(ids[0], ids[1]);
    EXPECT_NE(ids[0], ids[2]);
}

TEST(ServiceDeviceFlow, EveryEchoedValueIsEscaped) {
    StandInService service;
    const HTTPResponse started =
        testing::sendRaw(service, "POST", "/v1/auth/device/start", R"({"client_name":"<b>x</b>"})",
                         {{"Content-Type", "application/json"}});
    ASSERT_EQ(started.statusCode, 200);
    const std::string userCode = json::parse(started.data).at("user_code");
    const HTTPResponse page = testing::sendRaw(service, "GET", "/device?user_code=" + userCode);
    EXPECT_NE(page.data.find("&lt;b&gt;x&lt;/b&gt;"), std::string::npos);
    EXPECT_EQ(page.data.find("<b>"), std::string::npos);

    const HTTPResponse typed = testing::sendRaw(
        service, "GET", "/device?user_code=%22%3E%3Cscript%3Ealert(1)%3C%2Fscript%3E");
    EXPECT_EQ(typed.statusCode, 404);
    EXPECT_NE(typed.data.find("&quot;&gt;&lt;script&gt;"), std::string::npos);
    EXPECT_EQ(typed.data.find("<script>"), std::string::npos);

    const HTTPResponse email = testing::sendRaw(
        service, "POST", "/device", "user_code=" + userCode + "&email=%3Ci%3E&decision=approve",
        {{"Content-Type", "application/x-www-form-urlencoded"}});
    EXPECT_EQ(email.statusCode, 400);
    EXPECT_NE(email.data.find("&lt;i&gt;"), std::string::npos);
    EXPECT_EQ(email.data.find("<i>"), std::string::npos);
}

TEST(ServiceAccount, MeWantsALiveToken) {
    StandInService service;
    const auto writer = service.signIn("ann@example.com");
    auto client = testing::clientFor(service, writer.token);
    EXPECT_EQ(client->get<Me>("/v1/me").user.id, writer.userID);

    const auto anonymous = failureOf([&] { testing::clientFor(service)->get<Me>("/v1/me"); });
    ASSERT_TRUE(anonymous);
    EXPECT_EQ(anonymous->statusCode, 401);
    EXPECT_EQ(anonymous->code, "unauthorized");

    EXPECT_EQ(client->perform("DELETE", "/v1/me/tokens/current"), "");
    const auto revoked = failureOf([&] { client->get<Me>("/v1/me"); });
    ASSERT_TRUE(revoked);
    EXPECT_EQ(revoked->statusCode, 401);
    EXPECT_EQ(revoked->code, "unauthorized");
    // Another token of the same writer still works.
    EXPECT_EQ(testing::clientFor(service, service.signIn("ann@example.com").token)
                  ->get<Me>("/v1/me")
                  .user.id,
              writer.userID);
}

TEST(ServiceAccount, TokensAndDeviceCodesAreStoredOnlyAsDigests) {
    StandInService service;
    DeviceFlow flow(service);
    const Authorization authorization = flow.start();
    flow.decide(authorization.userCode, "ann%40example.com", "approve");
    service.clock().advance(5);
    const std::string token = flow.poll(authorization).token;
    service.database().execute("PRAGMA wal_checkpoint(TRUNCATE);");
    for (const auto& entry : std::filesystem::directory_iterator(service.folder())) {
        const std::string bytes = testing::readFile(entry.path());
        EXPECT_EQ(bytes.find(token), std::string::npos) << entry.path();
        EXPECT_EQ(bytes.find(authorization.deviceCode), std::string::npos) << entry.path();
    }
}

}  // namespace
}  // namespace lexmoor
