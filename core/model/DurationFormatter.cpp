#include "model/DurationFormatter.h"

#include <cmath>
#include <cstdint>

#include "model/NumberText.h"
#include "model/Numeric.h"

namespace lexmoor::DurationFormatter {

std::string short_(double seconds) {
    // !(x > 0) also catches NaN.
    const double clamped = !(seconds > 0.0) ? 0.0 : seconds;
    // Halves up without the x + 0.5 pitfall (0.49999999999999994 + 0.5 rounds to 1): the
    // fraction of a non-negative double is exact.
    double rounded = std::floor(clamped);
    if (clamped - rounded >= 0.5) {
        rounded += 1.0;
    }
    const std::int64_t total = clampedInteger<std::int64_t>(rounded);
    if (total < 60) {
        return text::fromInteger(total) + "s";
    }
    if (total < 3'600) {
        return text::fromInteger(total / 60) + "m";
    }
    const std::int64_t hours = total / 3'600;
    const std::int64_t remainder = total % 3'600;
    if (remainder < 60) {
        return text::fromInteger(hours) + "h";
    }
    return text::fromInteger(hours) + "h " + text::fromInteger(remainder / 60) + "m";
}

}  // namespace lexmoor::DurationFormatter
