#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "service-client/HTTPTransport.h"
#include "service-client/ServiceAddress.h"

namespace lexmoor {

// HTTP over libcurl. Each send runs one easy handle on a multi handle of its own, so a stop
// wakes it at once from any thread. Only http and https; TLS is always verified.
class CurlTransport final : public HTTPTransport {
  public:
    struct Options {
        // The idle rule: no connection within this many seconds, or less than
        // `lowSpeedLimitBytes` per second for `lowSpeedTimeSeconds`, ends the request; a slow
        // but steady reply is never cut off.
        long connectTimeoutSeconds = 60;
        long lowSpeedLimitBytes = 1;
        long lowSpeedTimeSeconds = 60;
        // No limit on a whole exchange unless one is given.
        std::optional<long> totalTimeoutMilliseconds;
        // Certificates to trust instead of the system's (tests bring their own authority).
        std::optional<std::string> caFile;
        int maxRedirects = 5;
        // Asked for every redirect target; a text refuses it with that message. By default
        // the service's own address rule, the one every first request already passed.
        std::function<std::optional<std::string>(const address::URLParts&)> redirectRule =
            address::refusal;
    };

    CurlTransport();
    explicit CurlTransport(Options options);

    using HTTPTransport::send;
    HTTPResponse send(const HTTPRequest& request, const RequestOptions& limits,
                      std::stop_token stop = {}) override;

    // libcurl's process-wide set-up. The application calls it at start before any thread
    // exists; a transport calls it too, once, for programs that did not.
    static void initializeGlobally();

  private:
    const Options options_;
};

}  // namespace lexmoor
