#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "community/CommunityProfile.h"

namespace lexmoor {

// One row of a local leaderboard; identified in lists by the profile's id.
struct LeaderboardEntry {
    // From 1; equal values still get consecutive ranks.
    std::int64_t rank = 0;
    CommunityProfile profile;
    // The profile's figure for the board's kind.
    double value = 0;

    const std::string& id() const { return profile.id; }

    friend bool operator==(const LeaderboardEntry&, const LeaderboardEntry&) = default;
};

}  // namespace lexmoor

template <>
struct std::hash<lexmoor::LeaderboardEntry> {
    std::size_t operator()(const lexmoor::LeaderboardEntry& value) const noexcept;
};
