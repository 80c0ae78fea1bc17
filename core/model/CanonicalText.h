#pragma once

#include <string>
#include <string_view>

namespace lexmoor::text {

// The text in Unicode's canonical composition (NFC), so that canonically equivalent spellings
// (a precomposed "é" and "e" with a combining accent) give the same bytes, and UTF-8 bytes
// compare as code points do. The text unchanged when ICU cannot normalise it.
std::string canonicallyComposed(std::string_view text);

}  // namespace lexmoor::text
