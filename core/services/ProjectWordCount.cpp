#include "services/ProjectWordCount.h"

#include "model/GoalMetric.h"
#include "model/Numeric.h"

namespace lexmoor::projectwordcount {

std::int64_t compute(const Project& project, const std::vector<WordCountSnapshot>& snapshots,
                     const std::vector<Session>& sessions) {
    if (!snapshots.empty()) {
        return snapshots.back().wordCount;
    }
    std::int64_t count = project.startingWordCount;
    for (const Session& session : sessions) {
        if (!session.isOpen()) {
            count = saturatingAdd(count, session.netWordChange.value_or(0));
        }
    }
    return count;
}

bool completes(const Milestone& milestone, std::int64_t wordCount) {
    return milestone.metric == GoalMetric::words && !milestone.isCompleted() &&
           milestone.targetValue.has_value() &&
           static_cast<double>(wordCount) >= *milestone.targetValue;
}

}  // namespace lexmoor::projectwordcount
