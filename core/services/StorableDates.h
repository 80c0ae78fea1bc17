#pragma once

#include <string_view>

#include "model/Date.h"

namespace lexmoor::storable {

// Throws LexmoorError::invalidData naming `what` for a date that has no ISO 8601 form (not
// finite, or outside the years 0001 to 9999): stored, it would fail every later export.
void requireDate(Date date, std::string_view what);

}  // namespace lexmoor::storable
