#pragma once

#include <string>
#include <string_view>

#include "model/LexmoorError.h"
#include "service-client/APIError.h"
#include "service-client/PathSegmentEncoder.h"
#include "service-client/WireReader.h"

// What the community calls share beyond the client's typed calls: a reply read into its wire
// form after a request that has no body (the typed POST always sends one), with the client's
// two errors, and one outside value as one path segment.
namespace lexmoor::community {

template <class T>
T decodeReply(const std::string& body) {
    if (body.empty()) {
        throw APIError(std::nullopt, std::nullopt, "The server returned an empty response.");
    }
    try {
        return wire::decodeReply<T>(body);
    } catch (const LexmoorError&) {
        throw APIError(std::nullopt, std::nullopt, "Unexpected response from the server.");
    }
}

inline std::string segment(std::string_view value) {
    return PathSegmentEncoder::encode(value);
}

}  // namespace lexmoor::community
