#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lexmoor::service {

using Fields = std::vector<std::pair<std::string, std::string>>;

// "%XX" to its byte; with `plusIsSpace` (query and form values) "+" to a space. Absent for a
// "%" not followed by two hexadecimal digits.
std::optional<std::string> percentDecode(std::string_view text, bool plusIsSpace);

// The segments of a raw path ("/v1/users/a%2Fb" gives "v1", "users", "a/b"): split at "/"
// before decoding, so an encoded slash stays inside its segment. Absent for a path that does
// not begin with "/" or holds a bad escape.
std::optional<std::vector<std::string>> decodedSegments(std::string_view rawPath);

// "a=1&b=x+y" as ("a", "1"), ("b", "x y"): split at "&" and "=" before decoding, so encoded
// separators stay inside their value. A field without "=" has an empty value; empty fields are
// skipped. Absent for a bad escape. Serves queries and form-encoded bodies alike.
std::optional<Fields> decodedFields(std::string_view text);

}  // namespace lexmoor::service
