#include "community/CommunityPublicProfile.h"

namespace lexmoor {

CommunityPublicProfile PublicProfileDTO::model() const {
    CommunityPublicProfile result;
    result.username = username;
    result.displayName = displayName.value_or(username.value_or(std::string()));
    result.penName = penName;
    result.bio = bio;
    result.avatarURL = avatarUrl;
    result.links = links.value_or(std::vector<AuthorLink>());
    result.recent = recent;
    result.followers = followers.value_or(0);
    result.following = following.value_or(0);
    result.viewerFollowing = viewerFollowing.value_or(false);
    result.cheers = cheers.value_or(0);
    result.viewerCheered = viewerCheered.value_or(false);
    result.identity = identity;
    return result;
}

PublicProfileDTO PublicProfileDTO::decodeWire(const wire::Reader& reader) {
    return PublicProfileDTO{reader.optional<std::string>("username"),
                            reader.optional<std::string>("displayName"),
                            reader.optional<std::string>("penName"),
                            reader.optional<std::string>("bio"),
                            reader.optional<std::string>("avatarUrl"),
                            reader.optional<std::vector<AuthorLink>>("links"),
                            reader.optional<RecentActivity>("recent"),
                            reader.optional<std::int64_t>("followers"),
                            reader.optional<std::int64_t>("following"),
                            reader.optional<bool>("viewerFollowing"),
                            reader.optional<std::int64_t>("cheers"),
                            reader.optional<bool>("viewerCheered"),
                            reader.optional<PublicIdentity>("identity")};
}

RecordedDTO RecordedDTO::decodeWire(const wire::Reader& reader) {
    return RecordedDTO{reader.required<bool>("recorded")};
}

FollowingResponseDTO::Member FollowingResponseDTO::Member::decodeWire(const wire::Reader& reader) {
    return Member{reader.optional<std::string>("username")};
}

std::vector<std::string> FollowingResponseDTO::usernames() const {
    std::vector<std::string> result;
    for (const auto& member : following) {
        if (member.username) {
            result.push_back(*member.username);
        }
    }
    return result;
}

FollowingResponseDTO FollowingResponseDTO::decodeWire(const wire::Reader& reader) {
    return FollowingResponseDTO{reader.required<std::vector<Member>>("following")};
}

}  // namespace lexmoor
