#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "model/TimeRange.h"

namespace lexmoor {

// Reads the store's text of a list of time ranges without building a JSON document: every
// session row carries two such lists, and statistics passes read them by the thousand.
//
// Only the plain shape is taken: an array of objects with exactly the keys "start" and "end"
// (either order, JSON whitespace anywhere) whose values are JSON numbers. Anything else (an
// extra, repeated, escaped or missing key, a null, a string, nesting, a byte-order mark,
// trailing text, a number the scanner cannot read exactly as the full parser does) gives
// absent, and the strict layer then decides, so values and errors never differ from it.
std::optional<std::vector<TimeRange>> scanStoredTimeRanges(std::string_view text);

}  // namespace lexmoor
