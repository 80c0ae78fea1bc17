#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "community/AuthorLink.h"
#include "community/PublicIdentity.h"
#include "community/RecentActivity.h"
#include "service-client/WireReader.h"

namespace lexmoor {

// Another writer's profile as the service shows it to the signed-in viewer.
struct CommunityPublicProfile {
    std::optional<std::string> username = std::nullopt;
    std::string displayName;
    std::optional<std::string> penName = std::nullopt;
    std::optional<std::string> bio = std::nullopt;
    // Kept as sent; loaded only through webURL().
    std::optional<std::string> avatarURL = std::nullopt;
    std::vector<AuthorLink> links;
    std::optional<RecentActivity> recent = std::nullopt;
    // Taken as sent, negative counts included.
    std::int64_t followers = 0;
    std::int64_t following = 0;
    bool viewerFollowing = false;
    std::int64_t cheers = 0;
    bool viewerCheered = false;
    std::optional<PublicIdentity> identity = std::nullopt;

    // `username` when present (even empty), else `displayName`.
    const std::string& id() const { return username ? *username : displayName; }

    friend bool operator==(const CommunityPublicProfile&, const CommunityPublicProfile&) = default;
};

// The "profile" object of the public-profile call; every key optional.
struct PublicProfileDTO {
    std::optional<std::string> username;
    std::optional<std::string> displayName;
    std::optional<std::string> penName;
    std::optional<std::string> bio;
    std::optional<std::string> avatarUrl;
    std::optional<std::vector<AuthorLink>> links;
    std::optional<RecentActivity> recent;
    std::optional<std::int64_t> followers;
    std::optional<std::int64_t> following;
    std::optional<bool> viewerFollowing;
    std::optional<std::int64_t> cheers;
    std::optional<bool> viewerCheered;
    std::optional<PublicIdentity> identity;

    // Display name from the user name, then empty; no links; counts 0; viewer flags false.
    CommunityPublicProfile model() const;
    static PublicProfileDTO decodeWire(const wire::Reader& reader);
};

// The acknowledgement of a recorded profile view or link click.
struct RecordedDTO {
    bool recorded = false;
    static RecordedDTO decodeWire(const wire::Reader& reader);
};

// The writers one writer follows.
struct FollowingResponseDTO {
    struct Member {
        std::optional<std::string> username;
        static Member decodeWire(const wire::Reader& reader);
    };

    std::vector<Member> following;

    // The user names that are present, in reply order.
    std::vector<std::string> usernames() const;
    static FollowingResponseDTO decodeWire(const wire::Reader& reader);
};

}  // namespace lexmoor
