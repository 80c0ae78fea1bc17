#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "service-client/APIError.h"
#include "service-client/WireReader.h"
#include "service/ServiceContext.h"
#include "service/ServiceError.h"
#include "support/StandInClient.h"

namespace lexmoor {
namespace {

using testing::StandInService;

struct Latest {
    std::string version;
    std::string downloadURL;
    std::optional<std::string> notes;
    static Latest decodeWire(const wire::Reader& reader) {
        return {reader.required<std::string>("version"),
                reader.required<std::string>("downloadUrl"), reader.optional<std::string>("notes")};
    }
};

APIError failureOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const APIError& error) {
        return error;
    }
    ADD_FAILURE() << "the call succeeded";
    return APIError(std::nullopt, std::nullopt, "");
}

TEST(ServiceLatest, NamesTheVersionItWasStartedWith) {
    StandInService service({"3.1.4", "Sharper charts.", std::nullopt});
    const Latest latest = testing::clientFor(service)->get<Latest>("/v1/app/latest");
    EXPECT_EQ(latest.version, "3.1.4");
    EXPECT_EQ(latest.downloadURL, service.baseURL() + "/download/quorvane-3.1.4.tar.gz");
    EXPECT_EQ(latest.notes, "Sharper charts.");
}

TEST(ServiceErrors, EveryFailureAnswersWithItsEnvelope) {
    StandInService service;
    service.addRoute("GET", "/v1/throws", service::Access::open,
                     [](const service::Request&, service::ServiceContext&) -> service::Response {
                         throw std::runtime_error("handler fault");
                     });
    const std::string tooLarge = R"({"text": ")" + std::string(5 * 1024 * 1024, 'x') + R"("})";
    struct Row {
        const char* name;
        const char* method;
        const char* path;
        std::optional<json::Value> body;
        int status;
        const char* code;
    };
    const Row rows[] = {
        {"no such route", "GET", "/v1/nope", std::nullopt, 404, "not_found"},
        {"wrong method", "POST", "/v1/app/latest", json::Value::object(), 405,
         "method_not_allowed"},
        {"body over 4 MiB", "POST", "/v1/app/latest", json::parse(tooLarge), 413,
         "payload_too_large"},
        {"throwing handler", "GET", "/v1/throws", std::nullopt, 500, "internal"},
        {"bad escape", "GET", "/v1/app/%zz", std::nullopt, 400, "invalid_request"},
    };
    auto client = testing::clientFor(service);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const APIError error = failureOf([&] { client->perform(row.method, row.path, row.body); });
        EXPECT_EQ(error.statusCode, row.status);
        EXPECT_EQ(error.code, row.code);
        EXPECT_FALSE(error.message.empty());
        EXPECT_NE(error.message.find("Request failed"), 0u) << "the envelope was not read";
    }
}

TEST(ServiceErrors, AnInjectedFailureAnswersTheNextRequestOnly) {
    StandInService service;
    auto client = testing::clientFor(service);
    service.failNext("GET", "/v1/app/latest", 500);
    const APIError error = failureOf([&] { client->get<Latest>("/v1/app/latest"); });
    EXPECT_EQ(error.statusCode, 500);
    EXPECT_EQ(error.code, "injected_failure");
    EXPECT_EQ(client->get<Latest>("/v1/app/latest").version, "2.0");
}

TEST(ServiceRouting, SegmentsAreSplitBeforeTheyAreDecoded) {
    StandInService service;
    service.addRoute("GET", "/v1/echo/{value}", service::Access::open,
                     [](const service::Request& request, service::ServiceContext&) {
                         return service::Response::json({{"value", request.parameter("value")}});
                     });
    auto client = testing::clientFor(service);
    const struct {
        const char* target;
        const char* value;
    } rows[] = {{"/v1/echo/a%2Fb", "a/b"}, {"/v1/echo/a%20b", "a b"}, {"/v1/echo/a+b", "a+b"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.target);
        service.clearRequests();
        const auto reply = json::parse(client->perform("GET", row.target));
        EXPECT_EQ(reply.at("value"), row.value);
        ASSERT_EQ(service.requests().size(), 1u);
        EXPECT_EQ(service.requests().front().target, row.target);
    }
    EXPECT_EQ(failureOf([&] { client->perform("GET", "/v1/echo/a/b"); }).statusCode, 404);
}

TEST(ServiceRouting, QueryValuesAreSplitBeforeTheyAreDecoded) {
    StandInService service;
    service.addRoute("GET", "/v1/query", service::Access::open,
                     [](const service::Request& request, service::ServiceContext&) {
                         json::Value fields = json::Value::array();
                         for (const auto& [name, value] : request.query) {
                             fields.push_back({name, value});
                         }
                         return service::Response::json({{"fields", fields}});
                     });
    const auto reply = json::parse(
        testing::clientFor(service)->perform("GET", "/v1/query?q=ann+lee&x=a%26b%3Dc&flag&empty="));
    EXPECT_EQ(reply.at("fields"), json::parse(R"([["q","ann lee"],["x","a&b=c"],["flag",""],)"
                                              R"(["empty",""]])"));
}

TEST(ServiceRouting, LiteralSegmentsWinOverNamedOnes) {
    StandInService service;
    const auto answer = [](std::string name) {
        return [name](const service::Request&, service::ServiceContext&) {
            return service::Response::json({{"route", name}});
        };
    };
    service.addRoute("GET", "/v1/things/{id}", service::Access::open, answer("named"));
    service.addRoute("GET", "/v1/things/mine", service::Access::open, answer("literal"));
    service.addRoute("GET", "/v1/images/{id}.png", service::Access::open, answer("image"));
    auto client = testing::clientFor(service);
    EXPECT_EQ(json::parse(client->perform("GET", "/v1/things/mine")).at("route"), "literal");
    EXPECT_EQ(json::parse(client->perform("GET", "/v1/things/other")).at("route"), "named");
    EXPECT_EQ(json::parse(client->perform("GET", "/v1/images/abc.png")).at("route"), "image");
    EXPECT_EQ(failureOf([&] { client->perform("GET", "/v1/images/.png"); }).statusCode, 404);
}

TEST(ServiceRouting, ASignedInRouteWantsALiveToken) {
    StandInService service;
    service.addRoute("GET", "/v1/whoami", service::Access::signedIn,
                     [](const service::Request& request, service::ServiceContext&) {
                         return service::Response::json({{"id", request.caller()}});
                     });
    const auto writer = service.signIn("ann@example.com");
    EXPECT_EQ(json::parse(testing::clientFor(service, writer.token)->perform("GET", "/v1/whoami"))
                  .at("id"),
              writer.userID);
    for (const std::optional<std::string>& token :
         {std::optional<std::string>(), std::optional<std::string>("not-a-token")}) {
        const APIError error =
            failureOf([&] { testing::clientFor(service, token)->perform("GET", "/v1/whoami"); });
        EXPECT_EQ(error.statusCode, 401);
        EXPECT_EQ(error.code, "unauthorized");
    }
}

TEST(ServiceRouting, ABadJsonBodyIsAnInvalidRequest) {
    StandInService service;
    service.addRoute(
        "POST", "/v1/strict", service::Access::open,
        [](const service::Request& request, service::ServiceContext&) {
            const json::Value body = request.jsonObject();
            const json::Reader reader(body, json::kFileOptions);
            return service::Response::json({{"count", reader.required<std::int64_t>("count")}});
        });
    for (const char* body : {"{", "[]", R"({"count": 1.5})", R"({"count": "1"})", ""}) {
        SCOPED_TRACE(body);
        const auto reply = testing::sendRaw(service, "POST", "/v1/strict", std::string(body),
                                            {{"Content-Type", "application/json"}});
        EXPECT_EQ(reply.statusCode, 400);
        EXPECT_EQ(json::parse(reply.data).at("error").at("code"), "invalid_request");
    }
    const auto reply = testing::sendRaw(service, "POST", "/v1/strict", R"({"count": 2})",
                                        {{"Content-Type", "application/json"}});
    EXPECT_EQ(reply.statusCode, 200);
    EXPECT_EQ(json::parse(reply.data).at("count"), 2);
}

}  // namespace
}  // namespace lexmoor
