#pragma once

#include <map>
#include <optional>
#include <string>

namespace lexmoor {

struct HTTPRequest {
    std::string method;
    // Absolute.
    std::string url;
    // Names are unique; the transport sends them exactly as given.
    std::map<std::string, std::string> headers;
    std::optional<std::string> body;
};

}  // namespace lexmoor
