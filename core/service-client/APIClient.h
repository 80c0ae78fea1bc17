#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

#include "model/Json.h"
#include "model/LexmoorError.h"
#include "service-client/APIError.h"
#include "service-client/HTTPRequest.h"
#include "service-client/HTTPTransport.h"
#include "service-client/PlatformConfiguration.h"
#include "service-client/ReplySize.h"
#include "service-client/WireReader.h"

namespace lexmoor {

// Bounds of every call, so that a hostile or broken server can hold neither memory nor a
// caller for long. Past either, the call fails with a transport APIError and what arrived is
// dropped.
struct APIClientLimits {
    // The largest reply body, whatever its status (an error envelope too).
    std::size_t recordReplyBytes = 8 * 1024 * 1024;
    std::size_t postListReplyBytes = 32 * 1024 * 1024;
    // The whole call, redirects included: a reply that drips in byte by byte ends here.
    std::chrono::milliseconds totalTime{120'000};
};

// The one door to the service. Calls block, may run on any thread but the main one, many at
// once on one client, and each may be stopped through its stop token. Every failure the client
// judges is an APIError; a body the JSON layer cannot write (NaN, infinities, text that is not
// UTF-8) is LexmoorError::invalidData and nothing is sent. Nothing is retried. A network
// failure is told in plain words that name the service's address; the network library's own
// text goes only to the log.
class APIClient {
  public:
    using Limits = APIClientLimits;
    // Longest error message kept from the service, in characters.
    static constexpr std::size_t kMaxMessageCharacters = 300;

    APIClient(PlatformConfiguration configuration, std::shared_ptr<HTTPTransport> transport,
              Limits limits = {});

    std::optional<std::string> authToken() const;
    void setAuthToken(std::optional<std::string> token);

    // `path` is resolved against the base address; `body`, when given, must be a JSON object.
    // Returns the body of a 2xx reply exactly as received, possibly empty; a reply larger than
    // `size` allows, or a call longer than the total time, fails.
    std::string perform(std::string_view method, std::string_view path,
                        const std::optional<json::Value>& body = std::nullopt,
                        std::stop_token stop = {}, wire::ReplySize size = wire::ReplySize::record);

    // As perform(), authorised by `token` instead of the client's own: for a token the client
    // never took up, such as one to revoke.
    std::string performAs(const std::string& token, std::string_view method, std::string_view path,
                          std::stop_token stop = {});

    template <class T>
    T get(std::string_view path, std::stop_token stop = {}) {
        return decode<T>(perform("GET", path, std::nullopt, stop, wire::replySizeOf<T>()));
    }
    template <class T>
    T post(std::string_view path, const json::Value& body, std::stop_token stop = {}) {
        return decode<T>(perform("POST", path, body, stop, wire::replySizeOf<T>()));
    }
    template <class T>
    T patch(std::string_view path, const json::Value& body, std::stop_token stop = {}) {
        return decode<T>(perform("PATCH", path, body, stop, wire::replySizeOf<T>()));
    }
    // "delete" is taken by the language.
    template <class T>
    T del(std::string_view path, std::stop_token stop = {}) {
        return decode<T>(perform("DELETE", path, std::nullopt, stop, wire::replySizeOf<T>()));
    }

    // Reads the body of a 2xx reply into wire form T, as the typed calls above do; for calls
    // that send no body but read a reply (a POST that only names its target).
    template <class T>
    static T decode(const std::string& body) {
        if (body.empty()) {
            throw APIError(std::nullopt, std::nullopt, "The server returned an empty response.");
        }
        try {
            return wire::decodeReply<T>(body);
        } catch (const LexmoorError&) {
            // The reader's own words stay here: they name members of the reply.
            throw APIError(std::nullopt, std::nullopt, "Unexpected response from the server.");
        }
    }

    const PlatformConfiguration& configuration() const { return configuration_; }
    const Limits& limits() const { return limits_; }

    // The text a writer is shown for a network failure of a request to the service at
    // `serviceAddress` (named by its scheme, host and any port that is not the scheme's own).
    static std::string describeTransportFailure(TransportFailure kind,
                                                std::string_view serviceAddress);

  private:
    std::string send(const HTTPRequest& request, std::stop_token stop, wire::ReplySize size);
    HTTPRequest makeRequest(std::string_view method, std::string_view path,
                            const std::optional<json::Value>& body) const;

    static APIError decodeError(int statusCode, const std::string& body);

    const PlatformConfiguration configuration_;
    const std::shared_ptr<HTTPTransport> transport_;
    const Limits limits_;
    mutable std::mutex lock_;
    std::optional<std::string> authToken_;  // guarded by lock_
};

}  // namespace lexmoor
