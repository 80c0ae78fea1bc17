#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "model/Date.h"

// The service's date-time text: "2025-03-01T18:30:00Z", "2025-03-01T18:30:00.250Z",
// "2025-03-01T20:30:00+02:00". Pure functions over the strict JSON layer's calendar
// arithmetic: no formatter objects, no locale, no local time, safe from any thread.
namespace lexmoor::ISO8601 {

// "YYYY-MM-DDTHH:MM:SS" with an optional fraction of 1 to 9 digits, then "Z" or "±HH:MM".
// Fields are range-checked; the designator decides the instant. A date alone, a time
// without a designator, a space instead of the "T", or an instant outside the years 0001
// to 9999 (which `string` could not write) gives no date.
std::optional<Date> date(std::string_view text);

// UTC with whole seconds (the fraction is cut, never rounded up) and "Z". Throws
// LexmoorError::invalidData for a non-finite date or one outside the years 0001 to 9999.
std::string string(Date date);

}  // namespace lexmoor::ISO8601
