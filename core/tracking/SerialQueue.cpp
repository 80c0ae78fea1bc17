#include "tracking/SerialQueue.h"

#include <cstdint>

#include "model/LexmoorError.h"
#include "model/Numeric.h"

namespace lexmoor {

std::chrono::nanoseconds SerialQueue::checkedTimerPeriod(double periodSeconds) {
    // A century keeps any deadline, added to a steady clock counted from boot, far from the
    // end of its 64-bit nanosecond range.
    constexpr double kCenturySeconds = 100.0 * 366.0 * 86'400.0;
    const auto nanoseconds = checkedInteger<std::int64_t>(periodSeconds * 1e9);
    if (!nanoseconds || *nanoseconds < 1 || !(periodSeconds <= kCenturySeconds)) {
        throw LexmoorError::invalidData(
            "A timer period must be a finite number of seconds from one nanosecond to a century");
    }
    return std::chrono::nanoseconds(*nanoseconds);
}

}  // namespace lexmoor
