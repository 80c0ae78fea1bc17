#include "analytics/GoalPerformanceHistory.h"

#include "model/HashCombine.h"

std::size_t std::hash<lexmoor::GoalPeriodResult>::operator()(
    const lexmoor::GoalPeriodResult& value) const noexcept {
    return lexmoor::HashCombiner()
        .add(value.id)
        .add(value.goalID)
        .add(value.label)
        .add(value.start)
        .add(value.end)
        .add(lexmoor::rawValue(value.metric))
        .add(value.target)
        .add(value.actual)
        .value();
}
