#pragma once

#include <stdexcept>
#include <stop_token>

#include "service-client/HTTPRequest.h"
#include "service-client/HTTPResponse.h"

namespace lexmoor {

// A failure of the exchange itself (no connection, TLS, the idle limit, a stop, a refused
// redirect): no HTTP reply was obtained. `what()` is the text the user sees.
class HTTPTransportError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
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
