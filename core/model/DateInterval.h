#pragma once

#include "model/Date.h"

namespace lexmoor {

// A calendar interval: from `start` up to, not including, `end`.
struct DateInterval {
    Date start;
    Date end;

    double duration() const { return end - start; }

    friend bool operator==(const DateInterval&, const DateInterval&) = default;
};

}  // namespace lexmoor
