#include "community/LeaderboardEntry.h"

#include "model/HashCombine.h"

std::size_t std::hash<lexmoor::LeaderboardEntry>::operator()(
    const lexmoor::LeaderboardEntry& value) const noexcept {
    return lexmoor::HashCombiner().add(value.rank).add(value.profile).add(value.value).value();
}
