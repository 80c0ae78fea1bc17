#pragma once

#include <string>

#include "model/Goal.h"

namespace lexmoor {

// How far one enabled goal has come at a moment.
struct GoalProgress {
    Goal goal{};
    // Words, minutes or sessions; may be negative for word goals.
    double currentValue = 0;
    // currentValue / target capped at 1 (no lower cap); 0 when the target is not above 0.
    double fraction = 0;
    bool isComplete = false;

    const std::string& id() const { return goal.id; }

    friend bool operator==(const GoalProgress&, const GoalProgress&) = default;
};

}  // namespace lexmoor
