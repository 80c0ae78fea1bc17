#pragma once

#include <cmath>

namespace lexmoor {

// Ascending order of doubles that stays a strict weak order when NaN is present: every NaN
// sorts after every number, and NaNs are equivalent to each other. Plain `<` is no such
// order, and sorting a list holding NaN with it is undefined behaviour.
struct NaNLastLess {
    bool operator()(double a, double b) const { return !std::isnan(a) && (std::isnan(b) || a < b); }
};

}  // namespace lexmoor
