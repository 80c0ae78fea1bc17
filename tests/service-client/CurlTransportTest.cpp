#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "fakes/CapturingLogSink.h"
#include "service-client/APIClient.h"
#include "service-client/linux/CurlTransport.h"
#include "support/RefusingAddress.h"
#include "support/ScriptedServer.h"
#include "support/TemporaryFolder.h"

namespace lexmoor {
namespace {

using namespace std::chrono_literals;
using testing::LoggedRequest;
using testing::ScriptedReply;
using testing::ScriptedServer;

ScriptedServer::Script answer(ScriptedReply reply) {
    return [reply](const LoggedRequest&) { return reply; };
}

std::string describe(const std::optional<std::string>& value) {
    return value.value_or("(absent)");
}

TEST(CurlTransportWire, SendsWhatTheClientBuiltAndReturnsEveryReply) {
    struct Row {
        const char* name;
        const char* method;
        const char* path;
        std::optional<std::string> token;
        std::optional<json::Value> body;
        ScriptedReply reply;
        // Expected on the wire.
        const char* target;
        std::optional<std::string> contentType;
        std::optional<std::string> authorization;
        std::string sentBody;
        // Expected back: the body of a 2xx reply, or the failure's status.
        std::variant<std::string, int> outcome;
    };
    const std::string big(2 * 1024 * 1024, 'x');
    const std::vector<Row> rows = {
        {"neither token nor body", "GET", "/v1/me", std::nullopt, std::nullopt,
         ScriptedReply::ok(R"({"id":"a"})"), "/v1/me", std::nullopt, std::nullopt, "",
         std::string(R"({"id":"a"})")},
        {"a query is kept as written", "GET", "/v1/authors?query=a%2Fb&limit=5", std::nullopt,
         std::nullopt, ScriptedReply::ok(), "/v1/authors?query=a%2Fb&limit=5", std::nullopt,
         std::nullopt, "", std::string()},
        {"token and body", "PATCH", "/v1/me", "t0k", json::Value{{"a", 1}}, ScriptedReply::ok(),
         "/v1/me", "application/json", "Bearer t0k", R"({"a":1})", std::string()},
        {"an empty object is a body", "POST", "/v1/me", std::nullopt, json::Value::object(),
         ScriptedReply::ok(), "/v1/me", "application/json", std::nullopt, "{}", std::string()},
        {"a 2 MiB body goes at once", "POST", "/v1/posts", "t", json::Value{{"text", big}},
         ScriptedReply::ok(), "/v1/posts", "application/json", "Bearer t",
         R"({"text":")" + big + R"("})", std::string()},
        {"POST without a body", "POST", "/v1/follow", "t", std::nullopt,
         ScriptedReply::withStatus(204), "/v1/follow", std::nullopt, "Bearer t", "", std::string()},
        {"DELETE", "DELETE", "/v1/posts/7", "t", std::nullopt, ScriptedReply::withStatus(204),
         "/v1/posts/7", std::nullopt, "Bearer t", "", std::string()},
        {"500 with a body is a reply", "GET", "/v1/me", std::nullopt, std::nullopt,
         ScriptedReply::withStatus(500, "<html>down</html>"), "/v1/me", std::nullopt, std::nullopt,
         "", 500},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ScriptedServer server(answer(row.reply));
        // The base's own path is replaced by the request's.
        APIClient client({server.origin() + "/base/", "1.0"}, std::make_shared<CurlTransport>());
        client.setAuthToken(row.token);
        try {
            const std::string body = client.perform(row.method, row.path, row.body);
            ASSERT_TRUE(std::holds_alternative<std::string>(row.outcome));
            EXPECT_EQ(body, std::get<std::string>(row.outcome));
        } catch (const APIError& error) {
            ASSERT_TRUE(std::holds_alternative<int>(row.outcome)) << error.message;
            EXPECT_EQ(error.statusCode, std::get<int>(row.outcome));
        }
        const auto requests = server.requests();
        ASSERT_EQ(requests.size(), 1u);
        const auto& logged = requests[0];
        EXPECT_EQ(logged.method, row.method);
        EXPECT_EQ(logged.target, row.target);
        EXPECT_EQ(logged.header("Accept"), "application/json");
        EXPECT_EQ(logged.header("Content-Type"), row.contentType)
            << describe(logged.header("Content-Type"));
        EXPECT_EQ(logged.header("Authorization"), row.authorization);
        EXPECT_EQ(logged.header("Expect"), std::nullopt);
        EXPECT_TRUE(logged.body == row.sentBody) << logged.body.size() << " bytes";
    }
}

TEST(CurlTransportWire, A204ReplyHasNoData) {
    ScriptedServer server(answer(ScriptedReply::withStatus(204)));
    CurlTransport transport;
    const auto response = transport.send({"GET", server.origin() + "/v1/x", {}, std::nullopt});
    EXPECT_EQ(response.statusCode, 204);
    EXPECT_EQ(response.data, "");
}

TEST(CurlTransportIdleRule, CutsAStallButNotASlowSteadyReply) {
    CurlTransport::Options options;
    options.lowSpeedTimeSeconds = 1;
    CurlTransport transport(options);

    ScriptedServer stalled(answer(ScriptedReply::stall()));
    EXPECT_THROW(transport.send({"GET", stalled.origin() + "/v1/x", {}, std::nullopt}),
                 HTTPTransportError);

    // A byte every 0.3 s for about 2 s keeps the exchange alive.
    ScriptedServer steady(answer(ScriptedReply::trickle("abcdefg", 300ms)));
    const auto response = transport.send({"GET", steady.origin() + "/v1/x", {}, std::nullopt});
    EXPECT_EQ(response.statusCode, 200);
    EXPECT_EQ(response.data, "abcdefg");
}

TEST(CurlTransportStop, AStopEndsTheCallPromptly) {
    ScriptedServer server(answer(ScriptedReply::stall()));
    APIClient client({server.origin(), "1.0"}, std::make_shared<CurlTransport>());
    std::stop_source stop;
    std::optional<APIError> failure;
    std::chrono::steady_clock::time_point ended;
    std::thread call([&] {
        try {
            client.perform("GET", "/v1/me", std::nullopt, stop.get_token());
        } catch (const APIError& error) {
            failure = error;
        }
        ended = std::chrono::steady_clock::now();
    });
    ASSERT_TRUE(server.waitForRequests(1));
    const auto stopped = std::chrono::steady_clock::now();
    stop.request_stop();
    call.join();
    ASSERT_TRUE(failure);
    EXPECT_EQ(*failure, APIError(std::nullopt, std::nullopt, "The request was cancelled."));
    EXPECT_LT(ended - stopped, 100ms);
}

TEST(CurlTransportRedirects, FollowHopByHopUnderTheAddressRule) {
    struct Row {
        const char* name;
        int status;
        const char* method;
        bool toOtherPort;
        // Expected at the target.
        const char* targetMethod;
        bool targetGetsBody;
        bool targetGetsToken;
    };
    const Row rows[] = {
        {"307 keeps POST and body, not the token", 307, "POST", true, "POST", true, false},
        {"308 on the same origin keeps everything", 308, "PATCH", false, "PATCH", true, true},
        {"303 goes on as GET without body", 303, "POST", false, "GET", false, true},
        {"302 after a POST goes on as GET", 302, "POST", true, "GET", false, false},
        {"301 after a DELETE stays DELETE", 301, "DELETE", false, "DELETE", false, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ScriptedServer target(answer(ScriptedReply::ok(R"({"done":true})")));
        const int status = row.status;
        const bool toOther = row.toOtherPort;
        std::string targetOrigin = target.origin();
        ScriptedServer first([&](const LoggedRequest& request) {
            if (request.target == "/next") {
                return ScriptedReply::ok(R"({"done":true})");
            }
            return ScriptedReply::redirect(status,
                                           (toOther ? targetOrigin : std::string()) + "/next");
        });
        APIClient client({first.origin(), "1.0"}, std::make_shared<CurlTransport>());
        client.setAuthToken("t0k");
        const bool withBody = std::string(row.method) != "DELETE";
        client.perform(row.method, "/v1/start",
                       withBody ? std::optional(json::Value{{"a", 1}}) : std::nullopt);
        const auto hops = toOther ? target.requests() : first.requests();
        ASSERT_EQ(hops.size(), toOther ? 1u : 2u);
        const auto& hop = hops.back();
        EXPECT_EQ(hop.target, "/next");
        EXPECT_EQ(hop.method, row.targetMethod);
        EXPECT_EQ(hop.body, row.targetGetsBody ? R"({"a":1})" : "");
        EXPECT_EQ(hop.header("Content-Type").has_value(), row.targetGetsBody);
        EXPECT_EQ(hop.header("Authorization").has_value(), row.targetGetsToken);
    }
}

TEST(CurlTransportRedirects, RefuseASixthHopAndPlainHTTPOffThisMachine) {
    int hops = 0;
    ScriptedServer endless([&](const LoggedRequest&) {
        ++hops;
        return ScriptedReply::redirect(302, "/hop" + std::to_string(hops));
    });
    APIClient client({endless.origin(), "1.0"}, std::make_shared<CurlTransport>());
    try {
        client.perform("GET", "/v1/start");
        ADD_FAILURE() << "followed without end";
    } catch (const APIError& error) {
        EXPECT_TRUE(error.isNetworkFailure());
    }
    // The first request and five hops.
    EXPECT_EQ(endless.requests().size(), 6u);

    ScriptedServer away(answer(ScriptedReply::redirect(307, "http://192.0.2.1/steal")));
    APIClient awayClient({away.origin(), "1.0"}, std::make_shared<CurlTransport>());
    awayClient.setAuthToken("t0k");
    try {
        awayClient.perform("GET", "/v1/me");
        ADD_FAILURE() << "followed";
    } catch (const APIError& error) {
        EXPECT_EQ(error,
                  APIError(std::nullopt, std::nullopt, "The service address must use https."));
    }
}

TEST(CurlTransportTLS, VerifiesTheCertificateAgainstTheTrustedAuthorities) {
    testing::TemporaryFolder folder;
    const auto [certificate, key] = testing::makeSelfSignedCertificate(folder.path().string());
    ScriptedServer server(answer(ScriptedReply::ok("{}")), ScriptedServer::TLS{certificate, key});
    const HTTPRequest request{"GET", server.origin() + "/v1/me", {}, std::nullopt};

    EXPECT_THROW(CurlTransport().send(request), HTTPTransportError);

    CurlTransport::Options trusting;
    trusting.caFile = certificate;
    const auto response = CurlTransport(trusting).send(request);
    EXPECT_EQ(response.statusCode, 200);
    EXPECT_EQ(response.data, "{}");
}

// Limits of one request: the body counted as it arrives, the time of all hops together,
// and a filter on every redirect target. Without them the same transport takes everything.
TEST(CurlTransportRequestOptions, BodyLimitTotalTimeAndHopFilter) {
    const std::string big(64 * 1024, 'x');
    struct Row {
        const char* name;
        ScriptedReply reply;
        CurlTransport::RequestOptions limits;
        // Expected: the body, or the failure's text (empty: any).
        std::variant<std::string, const char*> outcome;
    };
    CurlTransport::RequestOptions limited;
    limited.maxBodyBytes = big.size();
    CurlTransport::RequestOptions tight;
    tight.maxBodyBytes = big.size() - 1;
    CurlTransport::RequestOptions quick;
    quick.totalTimeoutMilliseconds = 300;
    CurlTransport::RequestOptions filtered;
    filtered.hopFilter = [](const address::URLParts& url) -> std::optional<std::string> {
        if (url.url.find("/refused") != std::string::npos) {
            return std::string("Refused hop.");
        }
        return std::nullopt;
    };
    const std::vector<Row> rows = {
        {"the limit itself passes", ScriptedReply::ok(big), limited, big},
        {"an announced length over the limit", ScriptedReply::ok(big), tight,
         "The reply is too large."},
        {"an unannounced length over the limit", ScriptedReply::unsized(big), tight,
         "The reply is too large."},
        {"an unannounced length within the limit", ScriptedReply::unsized(big), limited, big},
        {"no limits take everything", ScriptedReply::unsized(big), {}, big},
        {"a stalled body ends at the total time", ScriptedReply::stallBody("abc"), quick, ""},
        {"a refused hop", ScriptedReply::redirect(302, "/refused"), filtered, "Refused hop."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ScriptedServer server(answer(row.reply));
        CurlTransport transport;
        const HTTPRequest request{"GET", server.origin() + "/image", {}, std::nullopt};
        try {
            const auto response = transport.send(request, row.limits);
            ASSERT_TRUE(std::holds_alternative<std::string>(row.outcome));
            EXPECT_EQ(response.statusCode, 200);
            EXPECT_TRUE(response.data == std::get<std::string>(row.outcome));
        } catch (const HTTPTransportError& error) {
            ASSERT_TRUE(std::holds_alternative<const char*>(row.outcome)) << error.what();
            const std::string expected = std::get<const char*>(row.outcome);
            if (!expected.empty()) {
                EXPECT_EQ(error.what(), expected);
            }
        }
        EXPECT_EQ(server.hits(), 1u);
    }
}

TEST(CurlTransportRequestOptions, TheTotalTimeSpansEveryHop) {
    // Each hop takes about 0.4 s, within the limit; together they take longer.
    ScriptedServer server([&](const LoggedRequest& request) {
        ScriptedReply reply = ScriptedReply::trickle("abcd", 100ms);
        if (request.target != "/end") {
            reply.status = 302;
            reply.withHeader("Location", "/end");
        }
        return reply;
    });
    CurlTransport transport;
    CurlTransport::RequestOptions limits;
    limits.totalTimeoutMilliseconds = 5000;
    const HTTPRequest request{"GET", server.origin() + "/start", {}, std::nullopt};
    EXPECT_EQ(transport.send(request, limits).data, "abcd");
    limits.totalTimeoutMilliseconds = 600;
    EXPECT_THROW(transport.send(request, limits), HTTPTransportError);
}

// What the writer reads when the service cannot be talked to: plain words naming the address;
// libcurl's own words only in the log.
TEST(CurlTransportFailures, ReachTheWriterInPlainWordsAndTheLogInTheLibrarysOwn) {
    testing::TemporaryFolder folder;
    const auto [certificate, key] = testing::makeSelfSignedCertificate(folder.path().string());
    ScriptedServer untrusted(answer(ScriptedReply::ok("{}")),
                             ScriptedServer::TLS{certificate, key});
    ScriptedServer stalled(answer(ScriptedReply::stall()));
    const testing::RefusingAddress refusing;
    const std::string closed = refusing.origin();
    struct Row {
        const char* name;
        std::string base;
        std::string shown;
        const char* logged;  // a piece of libcurl's text
    };
    const std::vector<Row> rows = {
        {"nothing listens", closed, "Quorvane's service at " + closed + " could not be reached.",
         "connect"},
        {"an untrusted certificate", untrusted.origin(),
         "A secure connection to Quorvane's service at " + untrusted.origin() +
             " could not be made.",
         "certificate"},
        {"no reply", stalled.origin(),
         "Quorvane's service at " + stalled.origin() + " did not answer in time.", "slow"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        fakes::CapturingLogSink::Scope log;
        CurlTransport::Options options;
        options.lowSpeedTimeSeconds = 1;
        APIClient client(PlatformConfiguration{row.base, "1.0"},
                         std::make_shared<CurlTransport>(options));
        try {
            client.perform("POST", "/v1/auth/device/start", json::Value::object());
            ADD_FAILURE() << "succeeded";
        } catch (const APIError& error) {
            EXPECT_EQ(error.message, row.shown);
            EXPECT_TRUE(error.isNetworkFailure());
        }
        const auto entries = log.sink().entries();
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_NE(entries[0].message.find(row.logged), std::string::npos) << entries[0].message;
        EXPECT_NE(entries[0].message.find(row.base), std::string::npos) << entries[0].message;
    }
}

}  // namespace
}  // namespace lexmoor
