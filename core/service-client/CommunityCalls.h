#pragma once

#include <string>
#include <string_view>

#include "service-client/PathSegmentEncoder.h"

// One outside value as one path segment of a community call.
namespace lexmoor::community {

inline std::string segment(std::string_view value) {
    return PathSegmentEncoder::encode(value);
}

}  // namespace lexmoor::community
