#pragma once

#include <string>

#include "model/Date.h"

namespace lexmoor {

// The identifier of a date-keyed analytics row: the seconds since 1970 as the shortest decimal
// text that reads back to the same double, in fixed notation (never "1.728e+09"), with ".0"
// appended to whole seconds: 1740805200 gives "1740805200.0", -86400 gives "-86400.0" and
// 1740805200.5 gives "1740805200.5". NaN and infinities read "nan", "inf" and "-inf".
std::string analyticsDateID(Date date);

}  // namespace lexmoor
