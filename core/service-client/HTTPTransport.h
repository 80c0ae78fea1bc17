#pragma once

#include <stdexcept>
#include <stop_token>
#include <string>

#include "service-client/HTTPRequest.h"
#include "service-client/HTTPResponse.h"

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
// redirect): no HTTP reply was obtained. `what()` is the network library's own text for the
// log, or our own text for a `described` failure.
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
    virtual ~HTTPTransport() = default;
    virtual HTTPResponse send(const HTTPRequest& request, std::stop_token stop = {}) = 0;
};

}  // namespace lexmoor
