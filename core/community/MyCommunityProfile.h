#pragma once

#include <optional>
#include <string>
#include <vector>

#include "community/AuthorLink.h"
#include "community/PublicIdentity.h"
#include "service-client/WireReader.h"

namespace lexmoor {

// The signed-in writer's own profile on the service. The visibilities are open texts: what
// the service sends is kept, also values the editor does not offer.
struct MyCommunityProfile {
    std::optional<std::string> username = std::nullopt;
    std::string displayName;
    std::optional<std::string> penName = std::nullopt;
    std::optional<std::string> bio = std::nullopt;
    // Kept as sent; loaded only through webURL().
    std::optional<std::string> avatarURL = std::nullopt;
    std::vector<AuthorLink> links;
    std::string profileVisibility = "public";
    std::string statsVisibility = "private";
    std::string leaderboardVisibility = "off";
    bool allowFollowing = true;
    bool analyticsEnabled = false;
    // Kept as sent; loaded only through webURL().
    std::optional<std::string> ogImageURL = std::nullopt;
    std::optional<PublicIdentity> identity = std::nullopt;

    // Listed on the public boards: the leaderboard visibility is exactly "global".
    bool onPublicLeaderboard() const { return leaderboardVisibility == "global"; }

    friend bool operator==(const MyCommunityProfile&, const MyCommunityProfile&) = default;
};

// The "profile" object of the own-profile calls; every key optional. The identity inside is
// read with its own key names.
struct OwnProfileDTO {
    std::optional<std::string> username;
    std::optional<std::string> displayName;
    std::optional<std::string> penName;
    std::optional<std::string> bio;
    std::optional<std::string> avatarUrl;
    std::optional<std::vector<AuthorLink>> links;
    std::optional<std::string> profileVisibility;
    std::optional<std::string> statsVisibility;
    std::optional<std::string> leaderboardVisibility;
    std::optional<bool> allowFollowing;
    std::optional<bool> analyticsEnabled;
    std::optional<std::string> ogImageUrl;
    std::optional<PublicIdentity> identity;

    // Fills the defaults: display name from the user name, then empty; "public", "private",
    // "off"; following allowed; analytics off; no links. Present values, empty ones included,
    // are taken as they are.
    MyCommunityProfile model() const;
    static OwnProfileDTO decodeWire(const wire::Reader& reader);
};

// The reply of the link-preview upload; only has to decode.
struct OGUploadResponse {
    std::optional<std::string> ogImageUrl;
    static OGUploadResponse decodeWire(const wire::Reader& reader);
};

}  // namespace lexmoor
