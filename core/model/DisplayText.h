#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lexmoor::text {

// Outside text (a service's error message) made fit to show on one line or write to a log:
// controls (C0 and C1, DEL, NUL, ESC, line and paragraph separators) become spaces, runs of
// spaces shrink to one and the ends are trimmed, the marks that reorder text on screen
// (U+200E, U+200F, U+061C, U+202A to U+202E, U+2066 to U+2069) are dropped, bytes that are
// not UTF-8 become U+FFFD, and text longer than `maxCharacters` code points is cut to that
// many, the last one an ellipsis.
std::string singleLineForDisplay(std::string_view text, std::size_t maxCharacters);

}  // namespace lexmoor::text
