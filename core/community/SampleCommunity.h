#pragma once

#include <vector>

#include "community/CommunityProfile.h"
#include "model/Date.h"

namespace lexmoor::SampleCommunity {

// The four built-in sample writers, "sample-1" to "sample-4" in that order, their figures
// stamped with `now`. They join reads while the setting asks for them and are never stored.
std::vector<CommunityProfile> profiles(Date now);

}  // namespace lexmoor::SampleCommunity
