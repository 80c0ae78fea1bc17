#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <stdexcept>
#include <stop_token>
#include <string>

#include "service-client/HTTPRequest.h"
#include "service-client/HTTPResponse.h"
#include "service-client/ServiceAddress.h"

namespace lexmoor {

// A failure of the exchange itself (no connection, TLS, the idle limit, a stop, a refused
// redirect, a reply over its limits): no HTTP reply was obtained. `what()` is the text the
// user sees.
class HTTPTransportError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The seam between the client and the network. `send` blocks, may run on many threads at
// once, and returns every HTTP reply whatever its status; a stop requested through `stop`
// ends the exchange with an HTTPTransportError.
class HTTPTransport {
  public:
    // Limits of one request, on top of the transport's own. Absent or empty: none.
    struct RequestOptions {
        // A reply body longer than this ends the exchange with an HTTPTransportError, and
        // what arrived is dropped. Counted as the bytes arrive, so a reply that announces no
        // length, or a false one, is cut off too.
        std::optional<std::size_t> maxBodyBytes;
        // The whole request, every redirect hop included; a reply that keeps dripping in
        // ends here with an HTTPTransportError.
        std::optional<long> totalTimeoutMilliseconds;
        // Asked for every redirect target after the transport's own rule; a text refuses it.
        std::function<std::optional<std::string>(const address::URLParts&)> hopFilter;
    };

    virtual ~HTTPTransport() = default;
    virtual HTTPResponse send(const HTTPRequest& request, const RequestOptions& options,
                              std::stop_token stop = {}) = 0;
    // Without limits of its own.
    HTTPResponse send(const HTTPRequest& request, std::stop_token stop = {}) {
        return send(request, RequestOptions{}, std::move(stop));
    }
};

}  // namespace lexmoor
