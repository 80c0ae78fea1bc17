#pragma once

#include <cmath>

#include "model/Date.h"

namespace lexmoor::app::screens {

// The minute a date field shows for `date`, its hidden seconds dropped: what a field opened on
// now stores, and what tells a time typed over from one left as it opened. Time zones differ
// from UTC by whole minutes, so the minutes since 1970 part where the shown ones do.
inline Date shownMinute(Date date) {
    return Date(std::floor(date.secondsSince1970() / 60.0) * 60.0);
}

}  // namespace lexmoor::app::screens
