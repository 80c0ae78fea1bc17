#pragma once

#include <cmath>
#include <cstdint>

#include "model/Numeric.h"

namespace lexmoor {

// A figure shown as a whole number: halves round away from zero, NaN reads as 0, and
// infinities or values beyond the 64-bit range saturate at its limits.
inline std::int64_t roundedInteger(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    return clampedInteger<std::int64_t>(std::round(value));
}

}  // namespace lexmoor
