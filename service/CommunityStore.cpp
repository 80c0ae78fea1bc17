#include "service/CommunityStore.h"

#include "service/ServiceError.h"

namespace lexmoor::service::community {
namespace {

constexpr std::string_view kSelectProfile =
    "SELECT user_id, username, display_name, pen_name, bio, avatar_url, profile_visibility,"
    " stats_visibility, leaderboard_visibility, allow_following, analytics_enabled,"
    " og_image_id, identity FROM profiles ";

Profile profileFromRow(const Row& row) {
    Profile profile;
    profile.userID = row.string("user_id").value_or("");
    profile.username = row.string("username");
    profile.displayName = row.string("display_name");
    profile.penName = row.string("pen_name");
    profile.bio = row.string("bio");
    profile.avatarURL = row.string("avatar_url");
    profile.profileVisibility = row.string("profile_visibility").value_or("public");
    profile.statsVisibility = row.string("stats_visibility").value_or("private");
    profile.leaderboardVisibility = row.string("leaderboard_visibility").value_or("off");
    profile.allowFollowing = row.bool_("allow_following").value_or(true);
    profile.analyticsEnabled = row.bool_("analytics_enabled").value_or(false);
    profile.ogImageID = row.string("og_image_id");
    profile.identity = row.string("identity");
    return profile;
}

void putText(json::Value& object, const char* key, const std::optional<std::string>& value) {
    if (value) {
        object[key] = *value;
    }
}

}  // namespace

void createProfileTables(Database& database) {
    // Usernames are stored as given after the check (lower case only), so equality is exact.
    database.execute(
        "CREATE TABLE profiles ("
        " user_id TEXT PRIMARY KEY REFERENCES users(id),"
        " username TEXT UNIQUE,"
        " display_name TEXT, pen_name TEXT, bio TEXT, avatar_url TEXT,"
        " profile_visibility TEXT NOT NULL DEFAULT 'public',"
        " stats_visibility TEXT NOT NULL DEFAULT 'private',"
        " leaderboard_visibility TEXT NOT NULL DEFAULT 'off',"
        " allow_following INTEGER NOT NULL DEFAULT 1,"
        " analytics_enabled INTEGER NOT NULL DEFAULT 0,"
        " og_image_id TEXT, og_image BLOB,"
        " identity TEXT);");
    database.execute(
        "CREATE TABLE profile_links ("
        " id TEXT PRIMARY KEY,"
        " user_id TEXT NOT NULL REFERENCES users(id),"
        " position INTEGER NOT NULL,"
        " label TEXT NOT NULL, url TEXT NOT NULL, kind TEXT NOT NULL);");
    database.execute(
        "CREATE TABLE profile_views (user_id TEXT NOT NULL, viewed_at REAL NOT NULL);");
    database.execute(
        "CREATE TABLE link_clicks ("
        " user_id TEXT NOT NULL, link_id TEXT NOT NULL, clicked_at REAL NOT NULL);");
}

void createFollowTable(Database& database) {
    database.execute(
        "CREATE TABLE follows ("
        " follower_id TEXT NOT NULL REFERENCES users(id),"
        " followee_id TEXT NOT NULL REFERENCES users(id),"
        " created_at REAL NOT NULL,"
        " PRIMARY KEY (follower_id, followee_id));");
}

std::optional<Profile> profileOfUser(Database& database, std::string_view userID) {
    const auto row = database.queryOne(std::string(kSelectProfile) + "WHERE user_id = ? LIMIT 1;",
                                       {SQLValue::text(std::string(userID))});
    return row ? std::optional(profileFromRow(*row)) : std::nullopt;
}

Profile ownProfile(Database& database, const std::string& userID) {
    if (auto profile = profileOfUser(database, userID)) {
        return *profile;
    }
    database.execute("INSERT INTO profiles (user_id) VALUES (?);", {SQLValue::text(userID)});
    return *profileOfUser(database, userID);
}

std::optional<Profile> profileByUsername(Database& database, std::string_view username) {
    const auto row = database.queryOne(std::string(kSelectProfile) + "WHERE username = ? LIMIT 1;",
                                       {SQLValue::text(std::string(username))});
    return row ? std::optional(profileFromRow(*row)) : std::nullopt;
}

Profile visibleProfile(Database& database, std::string_view username,
                       const std::optional<std::string>& viewer) {
    auto profile = profileByUsername(database, username);
    if (!profile || (profile->profileVisibility != "public" && viewer != profile->userID)) {
        throw ServiceError::notFound("user_not_found", "No writer has this username.");
    }
    return *profile;
}

json::Value authorJSON(const Profile& profile) {
    json::Value author = json::Value::object();
    putText(author, "username", profile.username);
    putText(author, "display_name", profile.displayName);
    putText(author, "pen_name", profile.penName);
    putText(author, "avatar_url", profile.avatarURL);
    return author;
}

json::Value linksJSON(Database& database, const std::string& userID) {
    json::Value links = json::Value::array();
    for (const Row& row :
         database.query("SELECT id, label, url, kind FROM profile_links WHERE user_id = ?"
                        " ORDER BY position;",
                        {SQLValue::text(userID)})) {
        links.push_back({{"id", row.string("id").value_or("")},
                         {"label", row.string("label").value_or("")},
                         {"url", row.string("url").value_or("")},
                         {"kind", row.string("kind").value_or("")}});
    }
    return links;
}

json::Value ownProfileJSON(Database& database, const Profile& profile,
                           const ServiceContext& context) {
    json::Value object = authorJSON(profile);
    putText(object, "bio", profile.bio);
    object["links"] = linksJSON(database, profile.userID);
    object["profile_visibility"] = profile.profileVisibility;
    object["stats_visibility"] = profile.statsVisibility;
    object["leaderboard_visibility"] = profile.leaderboardVisibility;
    object["allow_following"] = profile.allowFollowing;
    object["analytics_enabled"] = profile.analyticsEnabled;
    if (profile.ogImageID) {
        object["og_image_url"] = context.baseURL + "/og/" + *profile.ogImageID + ".png";
    }
    if (profile.identity) {
        object["identity"] = json::parse(*profile.identity);
    }
    return object;
}

bool follows(Database& database, std::string_view follower, std::string_view followee) {
    return database
        .queryOne("SELECT 1 FROM follows WHERE follower_id = ? AND followee_id = ? LIMIT 1;",
                  {SQLValue::text(std::string(follower)), SQLValue::text(std::string(followee))})
        .has_value();
}

}  // namespace lexmoor::service::community
