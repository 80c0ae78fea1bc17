#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "model/Json.h"
#include "service/ServiceContext.h"
#include "store/Database.h"

// What the community areas share: a writer's profile (made with its defaults on first use),
// how a writer appears as an author, and who may see whom.
namespace lexmoor::service::community {

struct Profile {
    std::string userID;
    std::optional<std::string> username;
    std::optional<std::string> displayName;
    std::optional<std::string> penName;
    std::optional<std::string> bio;
    std::optional<std::string> avatarURL;
    std::string profileVisibility = "public";
    std::string statsVisibility = "private";
    std::string leaderboardVisibility = "off";
    bool allowFollowing = true;
    bool analyticsEnabled = false;
    std::optional<std::string> ogImageID;
    // The published identity exactly as sent, as JSON text.
    std::optional<std::string> identity;
};

// The caller's profile, made with the defaults when the writer has none yet.
Profile ownProfile(Database& database, const std::string& userID);
std::optional<Profile> profileOfUser(Database& database, std::string_view userID);
// By username, exactly as stored (usernames are lower case).
std::optional<Profile> profileByUsername(Database& database, std::string_view username);
// The profile of this username as `viewer` may see it: a profile that is not public is
// 404 "user_not_found" to everyone but its writer.
Profile visibleProfile(Database& database, std::string_view username,
                       const std::optional<std::string>& viewer);

// {"username", "display_name", "pen_name", "avatar_url"}, present members only.
json::Value authorJSON(const Profile& profile);
// The own profile's reply object, links included.
json::Value ownProfileJSON(Database& database, const Profile& profile,
                           const ServiceContext& context);
// The links of a profile in their order: {"id", "label", "url", "kind"}.
json::Value linksJSON(Database& database, const std::string& userID);
// Whether `follower` follows `followee`.
bool follows(Database& database, std::string_view follower, std::string_view followee);

// The schema steps of the community areas' shared tables.
void createProfileTables(Database& database);
void createFollowTable(Database& database);

}  // namespace lexmoor::service::community
