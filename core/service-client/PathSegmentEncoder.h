#pragma once

#include <string>
#include <string_view>

namespace lexmoor {

// Puts an outside value (a username, an identifier) into one path segment of a request so that
// it can add no segment, query or fragment, and never climbs: every UTF-8 byte but the
// unreserved A-Z a-z 0-9 - . _ ~ becomes "%" and two upper-case hex digits, and "." and ".."
// become "%2E" and "%2E%2E".
struct PathSegmentEncoder {
    static std::string encode(std::string_view value);
    // The same percent-encoding without the dot rule, for a query value.
    static std::string encodeQueryValue(std::string_view value);
};

}  // namespace lexmoor
