#include "community/GlobalGoal.h"

#include <algorithm>

#include "model/HashCombine.h"
#include "model/Numeric.h"

namespace lexmoor {

std::int64_t GlobalGoal::wordsStillNeeded() const {
    return std::max<std::int64_t>(0, saturatingSubtract(currentMilestone, totalWords));
}

GlobalGoal GlobalGoal::decodeWire(const wire::Reader& reader) {
    return GlobalGoal{reader.required<std::int64_t>("totalWords"),
                      reader.required<std::int64_t>("currentMilestone"),
                      reader.optional<std::int64_t>("previousMilestone"),
                      reader.required<std::int64_t>("userWords"),
                      reader.required<double>("userSharePercent"),
                      reader.required<double>("progress")};
}

}  // namespace lexmoor

std::size_t std::hash<lexmoor::GlobalGoal>::operator()(
    const lexmoor::GlobalGoal& value) const noexcept {
    return lexmoor::HashCombiner()
        .add(value.totalWords)
        .add(value.currentMilestone)
        .add(value.previousMilestone)
        .add(value.userWords)
        .add(value.userSharePercent)
        .add(value.progress)
        .value();
}
