#pragma once

#include <memory>
#include <optional>
#include <string>

#include "service-client/APIClient.h"
#include "service-client/HTTPRequest.h"
#include "service-client/linux/CurlTransport.h"
#include "support/StandInService.h"

namespace lexmoor::testing {

// The client as the application builds it, over real libcurl, against the stand-in.
inline std::unique_ptr<APIClient> clientFor(const StandInService& service,
                                            std::optional<std::string> token = std::nullopt) {
    auto client = std::make_unique<APIClient>(PlatformConfiguration{service.baseURL(), "1.0"},
                                              std::make_shared<CurlTransport>());
    client->setAuthToken(std::move(token));
    return client;
}

// One request exactly as given, for what the client would never send.
inline HTTPResponse sendRaw(const StandInService& service, std::string method,
                            const std::string& target, std::optional<std::string> body = {},
                            std::map<std::string, std::string> headers = {}) {
    CurlTransport transport;
    return transport.send(HTTPRequest{std::move(method), service.baseURL() + target,
                                      std::move(headers), std::move(body)});
}

}  // namespace lexmoor::testing
