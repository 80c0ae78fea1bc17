#pragma once

#include <string>

namespace lexmoor::DurationFormatter {

// A number of seconds as a short rounded text: "45s", "12m", "2h", "1h 5m". Rounds to the
// nearest second with halves up; negative and not-a-number inputs count as 0, and values
// beyond 64 bits clamp to the largest. Seconds are dropped once a minute is reached, hours
// never roll into days ("49h 10m"), and numbers have no grouping.
std::string short_(double seconds);

}  // namespace lexmoor::DurationFormatter
