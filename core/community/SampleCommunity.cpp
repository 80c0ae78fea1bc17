#include "community/SampleCommunity.h"

namespace lexmoor::SampleCommunity {
namespace {

CommunityProfile sample(std::string id, std::string displayName, PublicStats stats) {
    return CommunityProfile{
        .id = std::move(id),
        .displayName = std::move(displayName),
        .isCurrentUser = false,
        .stats = stats,
        .isSample = true,
    };
}

}  // namespace

std::vector<CommunityProfile> profiles(Date now) {
    constexpr double hour = 3600;
    return {
        sample("sample-1", "A. Marlowe", {412300, 6240, 24900, 512 * hour, 730, 402, 12, 63, now}),
        sample("sample-2", "J. Okonkwo", {268940, 4105, 18220, 388 * hour, 611, 344, 5, 41, now}),
        sample("sample-3", "R. Lindqvist",
               {1204880, 9800, 41300, 1204 * hour, 1530, 890, 27, 120, now}),
        sample("sample-4", "M. Castellan", {96120, 2050, 9140, 150 * hour, 233, 140, 3, 22, now}),
    };
}

}  // namespace lexmoor::SampleCommunity
