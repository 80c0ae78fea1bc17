#pragma once

#include <span>
#include <utility>

#include "charts/kit/Ticks.h"

namespace lexmoor::app::charts {

// A numeric axis: the domain holds every value and zero, widened to whole tick steps, and maps
// onto a pixel range (which may run backwards, as a y axis does).
class LinearScale {
  public:
    LinearScale() : LinearScale(0, 1) {}
    LinearScale(double lower, double upper, int tickTarget = 5, bool wholeSteps = false);
    // Values that are all whole numbers (or none at all: an empty chart) are counts, whose
    // ticks fall on whole numbers only.
    static LinearScale including(std::span<const double> values, int tickTarget = 5);
    // Exactly the given bounds and ticks, as a grid of fixed cells needs.
    explicit LinearScale(NiceTicks ticks) : ticks_(std::move(ticks)) {}

    void setRange(double start, double end) {
        rangeStart_ = start;
        rangeEnd_ = end;
    }
    double map(double value) const;
    double lower() const { return ticks_.lower; }
    double upper() const { return ticks_.upper; }
    const NiceTicks& ticks() const { return ticks_; }

  private:
    NiceTicks ticks_;
    double rangeStart_ = 0;
    double rangeEnd_ = 1;
};

}  // namespace lexmoor::app::charts
