#pragma once

#include <cstdint>
#include <vector>

#include "model/Milestone.h"
#include "model/Project.h"
#include "model/Session.h"
#include "model/WordCountSnapshot.h"

namespace lexmoor::projectwordcount {

// A project's current word count: the latest of its samples (given oldest first) when it has
// any, else its starting count plus the net words of its closed sessions (saturating, as the
// counts may come from outside). Open sessions are still being written and do not count.
std::int64_t compute(const Project& project, const std::vector<WordCountSnapshot>& snapshots,
                     const std::vector<Session>& sessions);

// Whether the count completes the milestone now: an open word milestone with a target the
// count reaches. Other metrics are never completed by a word count.
bool completes(const Milestone& milestone, std::int64_t wordCount);

}  // namespace lexmoor::projectwordcount
