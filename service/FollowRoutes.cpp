// Follows, cheers and the notifications writers leave each other.
#include <string>

#include "service/CommunityActivity.h"
#include "service/CommunityStore.h"
#include "service/ServiceAreas.h"
#include "service/ServiceContext.h"
#include "service/ServiceError.h"

namespace lexmoor::service {
namespace {

// The writer a follow or cheer is aimed at, as the caller may see them.
community::Profile target(const Request& request, ServiceContext& context) {
    return community::visibleProfile(context.database, request.parameter("username"),
                                     request.caller());
}

// Following and unfollowing are idempotent: a repeat changes nothing and notifies nobody.
Response follow(const Request& request, ServiceContext& context) {
    const std::string& caller = request.caller();
    const auto writer = target(request, context);
    if (writer.userID == caller) {
        throw ServiceError(422, "cannot_follow_self", "You cannot follow yourself.");
    }
    if (!writer.allowFollowing) {
        throw ServiceError(403, "following_disabled", "This writer does not take followers.");
    }
    context.database.transaction([&] {
        const auto added = context.database.execute(
            "INSERT OR IGNORE INTO follows (follower_id, followee_id, created_at) VALUES (?, ?, "
            "?);",
            {SQLValue::text(caller), SQLValue::text(writer.userID), SQLValue::date(context.now())});
        if (added > 0) {
            community::notify(
                context.database, writer.userID, "follow", caller,
                community::writerName(context.database, caller) + " started following you.",
                context.now());
        }
    });
    return Response::json({{"following", true}});
}

Response unfollow(const Request& request, ServiceContext& context) {
    const auto writer = target(request, context);
    context.database.execute("DELETE FROM follows WHERE follower_id = ? AND followee_id = ?;",
                             {SQLValue::text(request.caller()), SQLValue::text(writer.userID)});
    return Response::json({{"following", false}});
}

Response cheerReply(ServiceContext& context, const std::string& caller, const std::string& writer) {
    const bool cheered =
        context.database
            .scalar("SELECT 1 FROM cheers WHERE cheerer_id = ? AND cheered_id = ? LIMIT 1;",
                    {SQLValue::text(caller), SQLValue::text(writer)})
            .has_value();
    const auto count = context.database.scalar("SELECT COUNT(*) FROM cheers WHERE cheered_id = ?;",
                                               {SQLValue::text(writer)});
    return Response::json({{"cheered", cheered}, {"count", count->intValue().value_or(0)}});
}

Response cheer(const Request& request, ServiceContext& context) {
    const std::string& caller = request.caller();
    const auto writer = target(request, context);
    context.database.transaction([&] {
        const auto added = context.database.execute(
            "INSERT OR IGNORE INTO cheers (cheerer_id, cheered_id, created_at) VALUES (?, ?, ?);",
            {SQLValue::text(caller), SQLValue::text(writer.userID), SQLValue::date(context.now())});
        if (added > 0) {
            community::notify(context.database, writer.userID, "cheer", caller,
                              community::writerName(context.database, caller) + " cheered you on.",
                              context.now());
        }
    });
    return cheerReply(context, caller, writer.userID);
}

Response uncheer(const Request& request, ServiceContext& context) {
    const std::string& caller = request.caller();
    const auto writer = target(request, context);
    context.database.execute("DELETE FROM cheers WHERE cheerer_id = ? AND cheered_id = ?;",
                             {SQLValue::text(caller), SQLValue::text(writer.userID)});
    return cheerReply(context, caller, writer.userID);
}

Response notifications(const Request& request, ServiceContext& context) {
    const SQLValue caller = SQLValue::text(request.caller());
    json::Value items = json::Value::array();
    std::int64_t unread = 0;
    // Newest first; rowid breaks ties within one second.
    for (const Row& row : context.database.query(
             "SELECT id, kind, message, url, read, created_at, actor_id FROM notifications"
             " WHERE user_id = ? ORDER BY created_at DESC, rowid DESC;",
             {caller})) {
        const bool read = row.bool_("read").value_or(false);
        unread += read ? 0 : 1;
        json::Value item = {{"id", row.string("id").value_or("")},
                            {"kind", row.string("kind").value_or("")},
                            {"message", row.string("message").value_or("")},
                            {"read", read},
                            {"created_at", row.string("created_at").value_or("")}};
        if (auto url = row.string("url")) {
            item["url"] = *url;
        }
        if (auto actor = row.string("actor_id")) {
            item["actor"] = community::actorJSON(context.database, *actor);
        }
        items.push_back(std::move(item));
    }
    return Response::json({{"notifications", std::move(items)}, {"unread", unread}});
}

Response markRead(const Request& request, ServiceContext& context) {
    context.database.execute("UPDATE notifications SET read = 1 WHERE user_id = ?;",
                             {SQLValue::text(request.caller())});
    return Response::json({{"unread", 0}});
}

}  // namespace

std::vector<Migration> followMigrations() {
    return {{30, "cheers and notifications", [](Database& database) {
                 database.execute(
                     "CREATE TABLE cheers ("
                     " cheerer_id TEXT NOT NULL REFERENCES users(id),"
                     " cheered_id TEXT NOT NULL REFERENCES users(id),"
                     " created_at REAL NOT NULL,"
                     " PRIMARY KEY (cheerer_id, cheered_id));");
                 // created_at: ISO 8601 UTC text, as the reply gives it.
                 database.execute(
                     "CREATE TABLE notifications ("
                     " id TEXT PRIMARY KEY,"
                     " user_id TEXT NOT NULL REFERENCES users(id),"
                     " kind TEXT NOT NULL,"
                     " actor_id TEXT REFERENCES users(id),"
                     " message TEXT NOT NULL,"
                     " url TEXT,"
                     " read INTEGER NOT NULL,"
                     " created_at TEXT NOT NULL);");
             }}};
}

void addFollowRoutes(RouteTable& routes) {
    routes.add("POST", "/v1/users/{username}/follow", Access::signedIn, follow);
    routes.add("DELETE", "/v1/users/{username}/follow", Access::signedIn, unfollow);
    routes.add("POST", "/v1/users/{username}/cheer", Access::signedIn, cheer);
    routes.add("DELETE", "/v1/users/{username}/cheer", Access::signedIn, uncheer);
    routes.add("GET", "/v1/notifications", Access::signedIn, notifications);
    routes.add("POST", "/v1/notifications/read", Access::signedIn, markRead);
}

}  // namespace lexmoor::service
