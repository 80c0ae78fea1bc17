#include "community/MyCommunityProfile.h"

namespace lexmoor {

MyCommunityProfile OwnProfileDTO::model() const {
    MyCommunityProfile result;
    result.username = username;
    result.displayName = displayName.value_or(username.value_or(std::string()));
    result.penName = penName;
    result.bio = bio;
    result.avatarURL = avatarUrl;
    result.links = links.value_or(std::vector<AuthorLink>());
    result.profileVisibility = profileVisibility.value_or("public");
    result.statsVisibility = statsVisibility.value_or("private");
    result.leaderboardVisibility = leaderboardVisibility.value_or("off");
    result.allowFollowing = allowFollowing.value_or(true);
    result.analyticsEnabled = analyticsEnabled.value_or(false);
    result.ogImageURL = ogImageUrl;
    result.identity = identity;
    return result;
}

OwnProfileDTO OwnProfileDTO::decodeWire(const wire::Reader& reader) {
    return OwnProfileDTO{reader.optional<std::string>("username"),
                         reader.optional<std::string>("displayName"),
                         reader.optional<std::string>("penName"),
                         reader.optional<std::string>("bio"),
                         reader.optional<std::string>("avatarUrl"),
                         reader.optional<std::vector<AuthorLink>>("links"),
                         reader.optional<std::string>("profileVisibility"),
                         reader.optional<std::string>("statsVisibility"),
                         reader.optional<std::string>("leaderboardVisibility"),
                         reader.optional<bool>("allowFollowing"),
                         reader.optional<bool>("analyticsEnabled"),
                         reader.optional<std::string>("ogImageUrl"),
                         reader.optional<PublicIdentity>("identity")};
}

OGUploadResponse OGUploadResponse::decodeWire(const wire::Reader& reader) {
    return OGUploadResponse{reader.optional<std::string>("ogImageUrl")};
}

}  // namespace lexmoor
