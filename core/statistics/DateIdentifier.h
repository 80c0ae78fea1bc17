#pragma once

#include <string>

#include "model/Date.h"

namespace lexmoor {

// A chart point's identity from its date: the seconds since 1970 in the shortest fixed-notation
// text that reads back to the same double, with ".0" after a whole number (86400.0, 1.5,
// 1728000000.0; never an exponent).
std::string dateIdentifier(Date date);

}  // namespace lexmoor
