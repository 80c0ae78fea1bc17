#pragma once

#include <string>

namespace lexmoor {

// Any HTTP reply, whatever its status; the client judges it.
struct HTTPResponse {
    int statusCode = 0;
    std::string data;
};

}  // namespace lexmoor
