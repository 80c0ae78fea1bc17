#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "fakes/CapturingLogSink.h"
#include "fakes/ScriptedTransport.h"
#include "model/LexmoorError.h"
#include "service-client/APIClient.h"

namespace lexmoor {
namespace {

using testing::ScriptedTransport;

struct Account {
    std::string id;
    static Account decodeWire(const wire::Reader& reader) {
        return {reader.required<std::string>("id")};
    }
};

PlatformConfiguration configuration(std::string base = "https://api.example") {
    return {std::move(base), "1.0"};
}

std::string describe(const APIError& error) {
    return (error.statusCode ? std::to_string(*error.statusCode) : "-") + " " +
           error.code.value_or("-") + " " + error.message;
}

TEST(APIClientReplies, EveryFailureBecomesTheRightAPIError) {
    enum class Call { typed, perform };
    struct Row {
        const char* name;
        Call call;
        ScriptedTransport::Answer answer;
        std::optional<APIError> expected;  // absent: the call succeeds
    };
    const APIError unexpected(std::nullopt, std::nullopt, "Unexpected response from the server.");
    const std::vector<Row> rows = {
        {"401 with code and message", Call::typed,
         HTTPResponse{401, R"({"error":{"code":"C","message":"M"}})"}, APIError(401, "C", "M")},
        {"404 with an empty error object", Call::typed, HTTPResponse{404, R"({"error":{}})"},
         APIError(404, std::nullopt, "Request failed.")},
        {"422 with a code and a null message", Call::typed,
         HTTPResponse{422, R"({"error":{"code":"C","message":null}})"},
         APIError(422, "C", "Request failed.")},
        {"500 with an HTML page", Call::typed, HTTPResponse{500, "<html><body>Oops</body></html>"},
         APIError(500, std::nullopt, "Request failed (500).")},
        {"500 empty", Call::perform, HTTPResponse{500, ""},
         APIError(500, std::nullopt, "Request failed (500).")},
        {"400 whose error is a text", Call::typed, HTTPResponse{400, R"({"error":"bad"})"},
         APIError(400, std::nullopt, "Request failed (400).")},
        {"400 whose code is a number", Call::typed,
         HTTPResponse{400, R"({"error":{"code":7,"message":"M"}})"},
         APIError(400, std::nullopt, "Request failed (400).")},
        {"400 whose error is null", Call::typed, HTTPResponse{400, R"({"error":null})"},
         APIError(400, std::nullopt, "Request failed (400).")},
        {"302 that was not followed", Call::perform, HTTPResponse{302, ""},
         APIError(302, std::nullopt, "Request failed (302).")},
        {"200 null", Call::typed, HTTPResponse{200, "null"}, unexpected},
        {"200 array", Call::typed, HTTPResponse{200, R"([{"id":"a"}])"}, unexpected},
        {"200 missing member", Call::typed, HTTPResponse{200, R"({"name":"a"})"}, unexpected},
        {"200 not JSON", Call::typed, HTTPResponse{200, "{"}, unexpected},
        {"200 empty", Call::typed, HTTPResponse{200, ""},
         APIError(std::nullopt, std::nullopt, "The server returned an empty response.")},
        {"204 decoded", Call::typed, HTTPResponse{204, ""},
         APIError(std::nullopt, std::nullopt, "The server returned an empty response.")},
        {"204 through perform", Call::perform, HTTPResponse{204, ""}, std::nullopt},
        {"200 that fits", Call::typed, HTTPResponse{200, R"({"id":"a","extra":1})"}, std::nullopt},
        {"transport failure", Call::typed, std::string("Could not connect to server"),
         APIError(std::nullopt, std::nullopt, "Could not connect to server")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        APIClient client(configuration(), std::make_shared<ScriptedTransport>(row.answer));
        client.setAuthToken("token");
        try {
            if (row.call == Call::typed) {
                EXPECT_EQ(client.get<Account>("/v1/me").id, "a");
            } else {
                EXPECT_EQ(client.perform("DELETE", "/v1/me"), "");
            }
            EXPECT_FALSE(row.expected) << "succeeded";
        } catch (const APIError& error) {
            ASSERT_TRUE(row.expected) << describe(error);
            EXPECT_EQ(error, *row.expected) << describe(error);
            EXPECT_EQ(error.isNetworkFailure(), !row.expected->statusCode.has_value());
        }
        EXPECT_EQ(client.authToken(), "token");
    }
}

// A network failure of each kind, as a transport reports it.
class FailingTransport final : public HTTPTransport {
  public:
    explicit FailingTransport(TransportFailure kind) : kind_(kind) {}
    HTTPResponse send(const HTTPRequest&, const RequestOptions&, std::stop_token) override {
        throw HTTPTransportError("libcurl: error 7", kind_);
    }

  private:
    TransportFailure kind_;
};

TEST(APIClientReplies, ANetworkFailureIsToldInPlainWordsNamingTheService) {
    struct Row {
        TransportFailure kind;
        const char* base;
        const char* shown;
    };
    const Row rows[] = {
        {TransportFailure::cannotConnect, "http://127.0.0.1:8787",
         "Quorvane's service at http://127.0.0.1:8787 could not be reached."},
        {TransportFailure::timedOut, "https://api.example/v2/",
         "Quorvane's service at https://api.example did not answer in time."},
        {TransportFailure::nameNotResolved, "https://api.example:8443",
         "Quorvane's service at https://api.example:8443 could not be found. Check the network "
         "connection."},
        {TransportFailure::secureConnection, "https://api.example",
         "A secure connection to Quorvane's service at https://api.example could not be made."},
        {TransportFailure::connectionLost, "https://api.example",
         "The connection to Quorvane's service at https://api.example broke off before it "
         "answered."},
        {TransportFailure::failed, "https://api.example",
         "The request to Quorvane's service at https://api.example failed."},
        // Our own words already say what happened, and there is no library text to keep.
        {TransportFailure::described, "https://api.example", "libcurl: error 7"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.shown);
        fakes::CapturingLogSink::Scope log;
        APIClient client(configuration(row.base), std::make_shared<FailingTransport>(row.kind));
        try {
            client.get<Account>("/v1/me");
            ADD_FAILURE() << "succeeded";
        } catch (const APIError& error) {
            EXPECT_EQ(error, APIError(std::nullopt, std::nullopt, row.shown));
        }
        const auto entries = log.sink().entries();
        if (row.kind == TransportFailure::described) {
            EXPECT_TRUE(entries.empty());
            continue;
        }
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].category, "account");
        EXPECT_EQ(entries[0].message,
                  "GET to the service at " + std::string(row.base) + " failed: libcurl: error 7");
    }
}

TEST(APIClientBodies, ABodyTheJSONLayerCannotWriteIsRefusedUnsent) {
    const std::vector<std::pair<const char*, json::Value>> rows = {
        {"NaN", {{"words", std::numeric_limits<double>::quiet_NaN()}}},
        {"infinity", {{"words", std::numeric_limits<double>::infinity()}}},
        {"nested negative infinity",
         {{"list", json::Value::array({1, -std::numeric_limits<double>::infinity()})}}},
        {"text that is not UTF-8", {{"title", std::string("caf\xE9")}}},
        {"a surrogate in UTF-8 form", {{"title", std::string("\xED\xA0\x80")}}},
        {"a member name that is not UTF-8", {{std::string("\xFF"), 1}}},
        {"not an object", json::Value::array({1})},
    };
    for (const auto& [name, body] : rows) {
        SCOPED_TRACE(name);
        auto transport = std::make_shared<ScriptedTransport>();
        APIClient client(configuration(), transport);
        try {
            client.perform("POST", "/v1/posts", body);
            ADD_FAILURE() << "sent";
        } catch (const LexmoorError& error) {
            EXPECT_EQ(error.errorCase(), LexmoorError::Case::invalidData);
        }
        EXPECT_TRUE(transport->requests().empty());
    }
}

TEST(APIClientRequests, CarryExactlyTheHeadersTheCallCallsFor) {
    using Headers = std::map<std::string, std::string>;
    struct Row {
        const char* name;
        std::optional<std::string> token;
        std::optional<json::Value> body;
        Headers headers;
        std::optional<std::string> sentBody;
    };
    const std::vector<Row> rows = {
        {"neither token nor body", std::nullopt, std::nullopt,
         Headers{{"Accept", "application/json"}}, std::nullopt},
        {"token and body", "t0k", json::Value{{"b", 2}, {"a", "x y"}},
         Headers{{"Accept", "application/json"},
                 {"Content-Type", "application/json"},
                 {"Authorization", "Bearer t0k"}},
         R"({"a":"x y","b":2})"},
        {"an empty object is a body", std::nullopt, json::Value::object(),
         Headers{{"Accept", "application/json"}, {"Content-Type", "application/json"}}, "{}"},
        {"an empty token is still sent", "", std::nullopt,
         Headers{{"Accept", "application/json"}, {"Authorization", "Bearer "}}, std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto transport = std::make_shared<ScriptedTransport>();
        APIClient client(configuration(), transport);
        client.setAuthToken(row.token);
        client.perform("POST", "/v1/posts", row.body);
        const auto requests = transport->requests();
        ASSERT_EQ(requests.size(), 1u);
        const auto& request = requests[0];
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.headers, row.headers);
        EXPECT_EQ(request.body, row.sentBody);
    }
}

TEST(APIClientRequests, ResolveThePathOnTheServiceOriginAlone) {
    struct Row {
        const char* base;
        const char* path;
        // The URL sent, or the message of the error raised before sending.
        std::variant<std::string, APIError> outcome;
    };
    const APIError needsHTTPS(std::nullopt, std::nullopt, "The service address must use https.");
    const APIError invalid(std::nullopt, std::nullopt, "Invalid request URL.");
    const std::vector<Row> rows = {
        {"https://api.example", "/v1/me", std::string("https://api.example/v1/me")},
        // A base's own path is replaced, not extended.
        {"https://api.example/base/", "/v1/me", std::string("https://api.example/v1/me")},
        {"https://api.example:8443", "/v1/a?q=a%2Fb&x=1",
         std::string("https://api.example:8443/v1/a?q=a%2Fb&x=1")},
        // Only what can never stand in a URL is encoded.
        {"https://api.example", "/v1/authors?query=Jo Müller",
         std::string("https://api.example/v1/authors?query=Jo%20M%C3%BCller")},
        {"http://localhost:8787", "/v1/me", std::string("http://localhost:8787/v1/me")},
        {"http://127.0.0.1:8787", "/v1/me", std::string("http://127.0.0.1:8787/v1/me")},
        {"http://127.0.0.2", "/v1/me", std::string("http://127.0.0.2/v1/me")},
        {"http://[::1]:8787", "/v1/me", std::string("http://[::1]:8787/v1/me")},
        {"http://192.0.2.1", "/v1/me", needsHTTPS},
        {"http://api.example", "/v1/me", needsHTTPS},
        {"http://127.0.0.1.example", "/v1/me", needsHTTPS},
        {"https://api.example", "//x.example/a", invalid},
        {"https://api.example", "https://x.example/a", invalid},
        {"https://api.example", "http://api.example/a", invalid},
        {"https://api.example", "https://api.example:444/a", invalid},
        {"ftp://api.example", "/v1/me", invalid},
        {"not an address", "/v1/me", invalid},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.base) + " + " + row.path);
        auto transport = std::make_shared<ScriptedTransport>();
        APIClient client(configuration(row.base), transport);
        client.setAuthToken("secret");
        try {
            client.perform("GET", row.path);
            ASSERT_EQ(transport->requests().size(), 1u);
            ASSERT_TRUE(std::holds_alternative<std::string>(row.outcome)) << "sent";
            EXPECT_EQ(transport->requests()[0].url, std::get<std::string>(row.outcome));
        } catch (const APIError& error) {
            ASSERT_TRUE(std::holds_alternative<APIError>(row.outcome)) << describe(error);
            EXPECT_EQ(error, std::get<APIError>(row.outcome));
            EXPECT_TRUE(transport->requests().empty());
        }
    }
}

TEST(PlatformConfigurationFromBundle, KeepsAUsableAddressAsWrittenAndFallsBackOtherwise) {
    const std::string development = PlatformConfiguration::kDevelopmentEndpoint;
    const std::pair<const char*, std::string> rows[] = {
        {"", development},
        {"not a url", development},
        {"/v1", development},
        {"https://api.quorvane.app", "https://api.quorvane.app"},
        {"https://api.quorvane.app/", "https://api.quorvane.app/"},
        {"http://127.0.0.1:9000/base", "http://127.0.0.1:9000/base"},
    };
    for (const auto& [written, expected] : rows) {
        SCOPED_TRACE(written);
        BundleValues bundle{std::nullopt, written, "9.9"};
        const auto value = PlatformConfiguration::fromBundle(bundle);
        EXPECT_EQ(value.apiBaseURL, expected);
        // The version is this build's, whatever the values passed in say.
        EXPECT_EQ(value.appVersion, PlatformConfiguration::currentAppVersion());
    }
    EXPECT_EQ(PlatformConfiguration::appVersionFrom({std::nullopt, "", ""}), "1.0");
    EXPECT_EQ(PlatformConfiguration::appVersionFrom({std::nullopt, "", " 2.0-beta"}), " 2.0-beta");
    EXPECT_FALSE(PlatformConfiguration::currentAppVersion().empty());
}

}  // namespace
}  // namespace lexmoor
