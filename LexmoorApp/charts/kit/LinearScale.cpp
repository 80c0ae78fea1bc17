#include "charts/kit/LinearScale.h"

#include <algorithm>
#include <cmath>

namespace lexmoor::app::charts {

LinearScale::LinearScale(double lower, double upper, int tickTarget, bool wholeSteps)
    : ticks_(niceTicks(lower, upper, tickTarget, wholeSteps)) {}

LinearScale LinearScale::including(std::span<const double> values, int tickTarget) {
    double lower = 0;
    double upper = 0;
    bool whole = true;
    for (const double value : values) {
        if (std::isfinite(value)) {
            lower = std::min(lower, value);
            upper = std::max(upper, value);
            whole = whole && value == std::floor(value);
        }
    }
    return LinearScale(lower, upper, tickTarget, whole);
}

double LinearScale::map(double value) const {
    const double span = ticks_.upper - ticks_.lower;
    if (!std::isfinite(value) || !(span > 0) || !std::isfinite(span)) {
        return rangeStart_;
    }
    return rangeStart_ + (value - ticks_.lower) / span * (rangeEnd_ - rangeStart_);
}

}  // namespace lexmoor::app::charts
