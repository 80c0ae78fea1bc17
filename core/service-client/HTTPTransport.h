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

// What kind of network failure ended an exchange, for a caller that knows whom it was talking
// to and can say so in plain words. `described` is one of our own failures (a stop, a refused
// redirect, a reply too large), whose text already says what happened.
enum class TransportFailure {
    described,
    cannotConnect,     // refused, or no route to the host
    timedOut,          // no reply within the time allowed, or the reply stalled
    nameNotResolved,   // the host's name is not known
    secureConnection,  // TLS: the handshake or the certificate check failed
    connectionLost,    // the connection broke off before the whole reply had come
    failed,            // any other failure of the network library
};

// A failure of the exchange itself (no connection, TLS, the idle limit, a stop, a refused
// redirect, a reply over its limits): no HTTP reply was obtained. `what()` is the network
// library's own text for the log, or our own text for a `described` failure.
class HTTPTransportError : public std::runtime_error {
  public:
    explicit HTTPTransportError(const std::string& text,
                                TransportFailure kind = TransportFailure::described)
        : std::runtime_error(text), kind_(kind) {}

    TransportFailure kind() const noexcept { return kind_; }

  private:
    TransportFailure kind_;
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
