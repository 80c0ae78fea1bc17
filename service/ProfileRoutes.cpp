// Community profiles: the own profile and its links, usernames, public profiles, the published
// identity, views and link clicks with their analytics, the link-preview image, and the list of
// writers a writer follows.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/Uuid.h"
#include "service/CommunityStore.h"
#include "service/ServiceAreas.h"
#include "service/ServiceError.h"

namespace lexmoor::service {
namespace {

using community::ownProfile;
using community::Profile;

constexpr std::size_t kMaximumImageBytes = 2 * 1024 * 1024;
constexpr double kThirtyDays = 30 * 86'400.0;

bool isValidUsername(std::string_view name) {
    if (name.size() < 3 || name.size() > 30) {
        return false;
    }
    for (const char c : name) {
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) {
            return false;
        }
    }
    return true;
}

// The three visibilities as the profile editor offers them.
void checkVisibility(const std::optional<std::string>& value,
                     std::initializer_list<std::string_view> allowed, const char* what) {
    if (!value) {
        return;
    }
    for (const auto choice : allowed) {
        if (*value == choice) {
            return;
        }
    }
    throw ServiceError(422, "invalid_visibility", std::string("Unknown ") + what + " visibility.");
}

// Padded standard Base64 (RFC 4648 §4), nothing else: no line breaks, no missing padding.
std::optional<std::string> decodeBase64(std::string_view text) {
    if (text.empty() || text.size() % 4 != 0) {
        return std::nullopt;
    }
    const auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z')
            return c - 'A';
        if (c >= 'a' && c <= 'z')
            return c - 'a' + 26;
        if (c >= '0' && c <= '9')
            return c - '0' + 52;
        if (c == '+')
            return 62;
        if (c == '/')
            return 63;
        return -1;
    };
    std::string bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        std::uint32_t group = 0;
        int padding = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const char c = text[i + k];
            if (c == '=' && last && k >= 2) {
                ++padding;
                group <<= 6;
                continue;
            }
            const int digit = value(c);
            if (digit < 0 || padding > 0) {
                return std::nullopt;
            }
            group = (group << 6) | static_cast<std::uint32_t>(digit);
        }
        bytes.push_back(static_cast<char>((group >> 16) & 0xFF));
        if (padding < 2)
            bytes.push_back(static_cast<char>((group >> 8) & 0xFF));
        if (padding < 1)
            bytes.push_back(static_cast<char>(group & 0xFF));
    }
    return bytes;
}

// The identity is kept exactly as sent; only its shape is checked: text members under the
// known names and a seed that is a whole number from 0 to 2^64 - 1.
json::Value checkedIdentity(const json::Value& identity) {
    if (!identity.is_object()) {
        throw ServiceError::invalidRequest("\"identity\" must be an object.");
    }
    for (const auto& [key, value] : identity.items()) {
        if (key == "seed") {
            if (!value.is_number_unsigned() && !(value.is_number_integer() && value >= 0)) {
                throw ServiceError::invalidRequest("\"seed\" must be a whole number.");
            }
        } else if (key == "title" || key == "archetype" || key == "time_of_day" ||
                   key == "symbol" || key == "dna_name") {
            if (!value.is_string()) {
                throw ServiceError::invalidRequest("Identity members are texts.");
            }
        } else {
            throw ServiceError::invalidRequest("Unknown identity member.");
        }
    }
    return identity;
}

Response ownProfileReply(ServiceContext& context, const std::string& userID) {
    const Profile profile = ownProfile(context.database, userID);
    return Response::json(
        {{"profile", community::ownProfileJSON(context.database, profile, context)}});
}

void updateProfile(const Request& request, ServiceContext& context) {
    const json::Value body = request.jsonObject();
    const json::Reader reader(body, json::kFileOptions);
    const auto profileVisibility = reader.optional<std::string>("profile_visibility");
    const auto statsVisibility = reader.optional<std::string>("stats_visibility");
    const auto leaderboardVisibility = reader.optional<std::string>("leaderboard_visibility");
    checkVisibility(profileVisibility, {"public", "private"}, "profile");
    checkVisibility(statsVisibility, {"private", "followers", "public"}, "statistics");
    checkVisibility(leaderboardVisibility, {"off", "followers", "global"}, "leaderboard");

    struct Column {
        const char* column;
        std::optional<SQLValue> value;
    };
    const auto text = [&reader](const char* key) -> std::optional<SQLValue> {
        const auto value = reader.optional<std::string>(key);
        return value ? std::optional(SQLValue::text(*value)) : std::nullopt;
    };
    const auto flag = [&reader](const char* key) -> std::optional<SQLValue> {
        const auto value = reader.optional<bool>(key);
        return value ? std::optional(SQLValue::bool_(*value)) : std::nullopt;
    };
    const std::array<Column, 9> columns = {{
        {"display_name", text("display_name")},
        {"pen_name", text("pen_name")},
        {"bio", text("bio")},
        {"avatar_url", text("avatar_url")},
        {"profile_visibility", text("profile_visibility")},
        {"stats_visibility", text("stats_visibility")},
        {"leaderboard_visibility", text("leaderboard_visibility")},
        {"allow_following", flag("allow_following")},
        {"analytics_enabled", flag("analytics_enabled")},
    }};
    struct Link {
        std::string label;
        std::string url;
        std::string kind;
    };
    std::optional<std::vector<Link>> links;
    if (body.contains("links")) {
        const json::Value& list = body.at("links");
        if (!list.is_array()) {
            throw ServiceError::invalidRequest("\"links\" must be an array.");
        }
        links.emplace();
        for (const json::Value& item : list) {
            if (!item.is_object()) {
                throw ServiceError::invalidRequest("Each link must be an object.");
            }
            const json::Reader link(item, json::kFileOptions);
            links->push_back({link.required<std::string>("label"),
                              link.required<std::string>("url"),
                              link.required<std::string>("kind")});
        }
    }

    const std::string& userID = request.caller();
    context.database.transaction([&] {
        ownProfile(context.database, userID);
        for (const Column& column : columns) {
            if (column.value) {
                // The column name comes from the fixed table above, never from the request.
                context.database.execute(
                    std::string("UPDATE profiles SET ") + column.column + " = ? WHERE user_id = ?;",
                    {*column.value, SQLValue::text(userID)});
            }
        }
        if (links) {
            context.database.execute("DELETE FROM profile_links WHERE user_id = ?;",
                                     {SQLValue::text(userID)});
            std::int64_t position = 0;
            for (const Link& link : *links) {
                context.database.execute(
                    "INSERT INTO profile_links (id, user_id, position, label, url, kind)"
                    " VALUES (?, ?, ?, ?, ?, ?);",
                    {SQLValue::text(makeUUIDString()), SQLValue::text(userID),
                     SQLValue::integer(position++), SQLValue::text(link.label),
                     SQLValue::text(link.url), SQLValue::text(link.kind)});
            }
        }
    });
}

json::Value analyticsJSON(ServiceContext& context, const Profile& profile) {
    Database& database = context.database;
    const SQLValue user = SQLValue::text(profile.userID);
    const auto total =
        database.scalar("SELECT COUNT(*) FROM profile_views WHERE user_id = ?;", {user});
    const auto recent =
        database.scalar("SELECT COUNT(*) FROM profile_views WHERE user_id = ? AND viewed_at >= ?;",
                        {user, SQLValue::real(context.now().secondsSince1970() - kThirtyDays)});
    json::Value top = json::Value::array();
    for (const Row& row :
         database.query("SELECT l.label AS label, COUNT(c.link_id) AS clicks FROM profile_links l"
                        " JOIN link_clicks c ON c.link_id = l.id WHERE l.user_id = ?"
                        " GROUP BY l.id ORDER BY clicks DESC, l.position LIMIT 10;",
                        {user})) {
        top.push_back({{"label", row.string("label").value_or("")},
                       {"clicks", row.int64("clicks").value_or(0)}});
    }
    return {{"enabled", profile.analyticsEnabled},
            {"total_views", total ? total->intValue().value_or(0) : 0},
            {"views_last_30", recent ? recent->intValue().value_or(0) : 0},
            {"top_links", std::move(top)}};
}

}  // namespace

std::vector<Migration> profileMigrations() {
    return {{10, "community_profiles", community::createProfileTables},
            {11, "community_follows", community::createFollowTable}};
}

void addProfileRoutes(RouteTable& routes) {
    routes.add("GET", "/v1/me/profile", Access::signedIn,
               [](const Request& request, ServiceContext& context) {
                   return ownProfileReply(context, request.caller());
               });
    routes.add("PATCH", "/v1/me/profile", Access::signedIn,
               [](const Request& request, ServiceContext& context) {
                   updateProfile(request, context);
                   return ownProfileReply(context, request.caller());
               });
    routes.add("POST", "/v1/me/username", Access::signedIn,
               [](const Request& request, ServiceContext& context) {
                   const json::Value body = request.jsonObject();
                   const auto username =
                       json::Reader(body, json::kFileOptions).required<std::string>("username");
                   if (!isValidUsername(username)) {
                       throw ServiceError(422, "invalid_username",
                                          "A username is 3 to 30 of a-z, 0-9 and _.");
                   }
                   const std::string& userID = request.caller();
                   context.database.transaction([&] {
                       const auto holder = community::profileByUsername(context.database, username);
                       if (holder && holder->userID != userID) {
                           throw ServiceError(409, "username_taken", "This username is taken.");
                       }
                       ownProfile(context.database, userID);
                       context.database.execute(
                           "UPDATE profiles SET username = ? WHERE user_id = ?;",
                           {SQLValue::text(username), SQLValue::text(userID)});
                   });
                   return ownProfileReply(context, userID);
               });
    routes.add(
        "GET", "/v1/users/{username}", Access::open,
        [](const Request& request, ServiceContext& context) {
            Database& database = context.database;
            const Profile profile = community::visibleProfile(
                database, request.parameter("username"), request.callerID);
            const SQLValue user = SQLValue::text(profile.userID);
            json::Value object = community::authorJSON(profile);
            if (profile.bio) {
                object["bio"] = *profile.bio;
            }
            object["links"] = community::linksJSON(database, profile.userID);
            object["followers"] =
                database.scalar("SELECT COUNT(*) FROM follows WHERE followee_id = ?;", {user})
                    ->intValue()
                    .value_or(0);
            object["following"] =
                database.scalar("SELECT COUNT(*) FROM follows WHERE follower_id = ?;", {user})
                    ->intValue()
                    .value_or(0);
            object["viewer_following"] =
                request.callerID && community::follows(database, *request.callerID, profile.userID);
            object["cheers"] =
                database.scalar("SELECT COUNT(*) FROM cheers WHERE cheered_id = ?;", {user})
                    ->intValue()
                    .value_or(0);
            object["viewer_cheered"] =
                request.callerID &&
                database
                    .scalar("SELECT 1 FROM cheers WHERE cheerer_id = ? AND cheered_id = ? LIMIT 1;",
                            {SQLValue::text(*request.callerID), user})
                    .has_value();
            if (profile.identity) {
                object["identity"] = json::parse(*profile.identity);
            }
            return Response::json({{"profile", std::move(object)}});
        });
    routes.add("GET", "/v1/me/analytics", Access::signedIn,
               [](const Request& request, ServiceContext& context) {
                   return Response::json(
                       analyticsJSON(context, ownProfile(context.database, request.caller())));
               });
    routes.add("POST", "/v1/me/identity", Access::signedIn,
               [](const Request& request, ServiceContext& context) {
                   const json::Value body = request.jsonObject();
                   if (!body.contains("identity")) {
                       throw ServiceError::invalidRequest("\"identity\" is missing.");
                   }
                   const json::Value identity = checkedIdentity(body.at("identity"));
                   const std::string& userID = request.caller();
                   context.database.transaction([&] {
                       ownProfile(context.database, userID);
                       context.database.execute(
                           "UPDATE profiles SET identity = ? WHERE user_id = ?;",
                           {SQLValue::text(json::dump(identity)), SQLValue::text(userID)});
                   });
                   return Response::json({{"identity", identity}});
               });
    routes.add(
        "POST", "/v1/me/og-image", Access::signedIn,
        [](const Request& request, ServiceContext& context) {
            const json::Value body = request.jsonObject();
            const auto text =
                json::Reader(body, json::kFileOptions).required<std::string>("image_base64");
            const auto image = decodeBase64(text);
            static constexpr std::string_view kPNGSignature("\x89PNG\r\n\x1a\n", 8);
            if (!image || image->size() > kMaximumImageBytes ||
                !image->starts_with(kPNGSignature)) {
                throw ServiceError(422, "invalid_image",
                                   "The image must be a PNG of at most 2 MiB, as padded "
                                   "standard Base64.");
            }
            const std::string& userID = request.caller();
            // A new name for every image, so a cached preview never shows the old one.
            const std::string imageID = makeUUIDString();
            context.database.transaction([&] {
                ownProfile(context.database, userID);
                context.database.execute(
                    "UPDATE profiles SET og_image_id = ?, og_image = ? WHERE user_id = ?;",
                    {SQLValue::text(imageID),
                     SQLValue::blob(SQLValue::Bytes(image->begin(), image->end())),
                     SQLValue::text(userID)});
            });
            return Response::json({{"og_image_url", context.baseURL + "/og/" + imageID + ".png"}});
        });
    routes.add("DELETE", "/v1/me/og-image", Access::signedIn,
               [](const Request& request, ServiceContext& context) {
                   context.database.execute(
                       "UPDATE profiles SET og_image_id = NULL, og_image = NULL"
                       " WHERE user_id = ?;",
                       {SQLValue::text(request.caller())});
                   return Response::noContent();
               });
    routes.add("GET", "/og/{id}.png", Access::open,
               [](const Request& request, ServiceContext& context) {
                   const auto row = context.database.queryOne(
                       "SELECT og_image FROM profiles WHERE og_image_id = ? LIMIT 1;",
                       {SQLValue::text(request.parameter("id"))});
                   const auto bytes = row ? row->data("og_image") : std::nullopt;
                   if (!bytes) {
                       throw ServiceError::notFound("image_not_found", "No such image.");
                   }
                   Response response;
                   response.contentType = "image/png";
                   response.body.assign(bytes->begin(), bytes->end());
                   return response;
               });
    routes.add("POST", "/v1/users/{username}/view", Access::open,
               [](const Request& request, ServiceContext& context) {
                   const Profile profile = community::visibleProfile(
                       context.database, request.parameter("username"), request.callerID);
                   // A writer looking at their own page is no visitor.
                   if (request.callerID != profile.userID) {
                       context.database.execute(
                           "INSERT INTO profile_views (user_id, viewed_at) VALUES (?, ?);",
                           {SQLValue::text(profile.userID),
                            SQLValue::real(context.now().secondsSince1970())});
                   }
                   return Response::json({{"recorded", true}});
               });
    routes.add(
        "POST", "/v1/users/{username}/links/{linkID}/click", Access::open,
        [](const Request& request, ServiceContext& context) {
            const Profile profile = community::visibleProfile(
                context.database, request.parameter("username"), request.callerID);
            const auto link = context.database.queryOne(
                "SELECT id FROM profile_links WHERE id = ? AND user_id = ? LIMIT 1;",
                {SQLValue::text(request.parameter("linkID")), SQLValue::text(profile.userID)});
            if (!link) {
                throw ServiceError::notFound("link_not_found", "No such link.");
            }
            context.database.execute(
                "INSERT INTO link_clicks (user_id, link_id, clicked_at) VALUES (?, ?, ?);",
                {SQLValue::text(profile.userID), SQLValue::text(request.parameter("linkID")),
                 SQLValue::real(context.now().secondsSince1970())});
            return Response::json({{"recorded", true}});
        });
    routes.add("GET", "/v1/users/{username}/following", Access::open,
               [](const Request& request, ServiceContext& context) {
                   const Profile profile = community::visibleProfile(
                       context.database, request.parameter("username"), request.callerID);
                   json::Value list = json::Value::array();
                   for (const Row& row : context.database.query(
                            "SELECT p.username AS username FROM follows f"
                            " JOIN profiles p ON p.user_id = f.followee_id"
                            " WHERE f.follower_id = ? ORDER BY f.created_at, p.username;",
                            {SQLValue::text(profile.userID)})) {
                       json::Value member = json::Value::object();
                       if (auto name = row.string("username")) {
                           member["username"] = *name;
                       }
                       list.push_back(std::move(member));
                   }
                   return Response::json({{"following", std::move(list)}});
               });
}

}  // namespace lexmoor::service
