#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "fakes/ScriptedTransport.h"
#include "service-client/AccountService.h"
#include "service-client/InMemorySecretStore.h"

namespace lexmoor::testing {

inline constexpr std::string_view kScriptedBaseURL = "https://api.example";

// An account service whose every request is answered by a script and kept for inspection.
struct ScriptedAccountService {
    explicit ScriptedAccountService(ScriptedTransport::Answer answer = HTTPResponse{200, "{}"})
        : transport(std::make_shared<ScriptedTransport>(std::move(answer))),
          service(PlatformConfiguration{std::string(kScriptedBaseURL), "1.0"}, transport,
                  std::make_shared<InMemorySecretStore>()) {}
    explicit ScriptedAccountService(
        std::function<ScriptedTransport::Answer(const HTTPRequest&)> script)
        : transport(std::make_shared<ScriptedTransport>(std::move(script))),
          service(PlatformConfiguration{std::string(kScriptedBaseURL), "1.0"}, transport,
                  std::make_shared<InMemorySecretStore>()) {}

    std::shared_ptr<ScriptedTransport> transport;
    AccountService service;
};

// The request's target relative to the base address ("/v1/…?…").
inline std::string targetOf(const HTTPRequest& request) {
    return request.url.starts_with(kScriptedBaseURL) ? request.url.substr(kScriptedBaseURL.size())
                                                     : "not under the base: " + request.url;
}

inline std::string describe(const APIError& error) {
    return (error.statusCode ? std::to_string(*error.statusCode) : "-") + " " +
           error.code.value_or("-") + " " + error.message;
}

// The APIError `call` throws, or none when it returns.
template <class Call>
std::optional<APIError> thrownBy(Call&& call) {
    try {
        call();
    } catch (const APIError& error) {
        return error;
    }
    return std::nullopt;
}

// One call and the single request it must send: method, target and exact body (absent: no
// body and no content type).
struct RequestRow {
    const char* name;
    std::function<void(AccountService&)> call;
    ScriptedTransport::Answer answer;
    const char* method;
    std::string target;
    std::optional<std::string> body = std::nullopt;
};

inline void expectSingleRequest(const RequestRow& row) {
    SCOPED_TRACE(row.name);
    ScriptedAccountService account(row.answer);
    if (const auto error = thrownBy([&] { row.call(account.service); })) {
        ADD_FAILURE() << "threw " << describe(*error);
    }
    const auto requests = account.transport->requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, row.method);
    EXPECT_EQ(targetOf(requests[0]), row.target);
    EXPECT_EQ(requests[0].body, row.body);
    EXPECT_EQ(requests[0].headers.contains("Content-Type"), row.body.has_value());
}

}  // namespace lexmoor::testing
