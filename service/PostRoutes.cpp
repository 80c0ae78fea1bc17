// Community posts: a writer's posts, the own ones, the discover feed, one post, writing,
// changing and deleting a post, likes, comments and reports. Bodies are stored exactly as
// sent and never rendered here.
#include <string>
#include <vector>

#include "model/Uuid.h"
#include "service/CommunityActivity.h"
#include "service/CommunityStore.h"
#include "service/ServiceAreas.h"
#include "service/ServiceError.h"

namespace lexmoor::service {
namespace {

// Every member of a post as the viewer (the first parameter, '' for nobody) sees it, in one
// statement with the author's profile.
constexpr std::string_view kSelectPosts =
    "SELECT p.id AS id, p.user_id AS user_id, p.title AS title, p.body AS body,"
    " p.visibility AS visibility, p.created_at AS created_at, p.views AS views,"
    " (SELECT COUNT(*) FROM post_likes l WHERE l.post_id = p.id) AS likes,"
    " (SELECT COUNT(*) FROM post_comments c WHERE c.post_id = p.id) AS comments,"
    " EXISTS (SELECT 1 FROM post_likes l WHERE l.post_id = p.id AND l.user_id = ?1)"
    " AS viewer_liked,"
    " a.username AS username, a.display_name AS display_name, a.pen_name AS pen_name,"
    " a.avatar_url AS avatar_url"
    " FROM posts p LEFT JOIN profiles a ON a.user_id = p.user_id ";
// Newest first; posts written in the same second keep their order of writing.
constexpr std::string_view kNewestFirst = " ORDER BY p.created_seconds DESC, p.rowid DESC;";

// Words of the text between tags: the body is never rendered, only counted.
std::int64_t wordCount(std::string_view html) {
    std::int64_t words = 0;
    bool inTag = false;
    bool inWord = false;
    for (const char c : html) {
        if (c == '<') {
            inTag = true;
            inWord = false;
        } else if (c == '>') {
            inTag = false;
        } else if (!inTag) {
            const bool blank = c == ' ' || c == '\t' || c == '\n' || c == '\r';
            if (!blank && !inWord) {
                ++words;
            }
            inWord = !blank;
        }
    }
    return words;
}

json::Value postJSON(const Row& row, const std::optional<std::string>& viewer) {
    community::Profile author;
    author.username = row.string("username");
    author.displayName = row.string("display_name");
    author.penName = row.string("pen_name");
    author.avatarURL = row.string("avatar_url");
    const std::string body = row.string("body").value_or("");
    return {{"id", row.string("id").value_or("")},
            {"title", row.string("title").value_or("")},
            {"author", community::authorJSON(author)},
            {"word_count", wordCount(body)},
            {"likes", row.int64("likes").value_or(0)},
            {"comments", row.int64("comments").value_or(0)},
            {"views", row.int64("views").value_or(0)},
            {"viewer_liked", row.bool_("viewer_liked").value_or(false)},
            {"viewer_can_edit", viewer && row.string("user_id") == *viewer},
            {"created_at", row.string("created_at").value_or("")},
            {"html", body}};
}

Response postList(ServiceContext& context, std::string_view where, std::vector<SQLValue> parameters,
                  const std::optional<std::string>& viewer) {
    parameters.insert(parameters.begin(), SQLValue::text(viewer.value_or("")));
    json::Value posts = json::Value::array();
    for (const Row& row : context.database.query(
             std::string(kSelectPosts) + std::string(where) + std::string(kNewestFirst),
             parameters)) {
        posts.push_back(postJSON(row, viewer));
    }
    return Response::json({{"posts", std::move(posts)}});
}

std::optional<Row> findPost(ServiceContext& context, const std::string& id,
                            const std::optional<std::string>& viewer) {
    return context.database.queryOne(std::string(kSelectPosts) + "WHERE p.id = ?2 LIMIT 1;",
                                     {SQLValue::text(viewer.value_or("")), SQLValue::text(id)});
}

[[noreturn]] void postNotFound() {
    throw ServiceError::notFound("post_not_found", "No such post.");
}

// A post the viewer may read: public ones, and private ones to their writer alone.
Row readablePost(ServiceContext& context, const std::string& id,
                 const std::optional<std::string>& viewer) {
    auto row = findPost(context, id, viewer);
    if (!row || (row->string("visibility") != "public" && row->string("user_id") != viewer)) {
        postNotFound();
    }
    return std::move(*row);
}

// The caller's own post; another writer's is as good as missing.
Row ownPost(ServiceContext& context, const std::string& id, const std::string& caller) {
    auto row = findPost(context, id, caller);
    if (!row || row->string("user_id") != caller) {
        postNotFound();
    }
    return std::move(*row);
}

void checkVisibility(const std::optional<std::string>& visibility) {
    if (visibility && *visibility != "public" && *visibility != "private") {
        throw ServiceError(422, "invalid_visibility", "A post is public or private.");
    }
}

Response singlePost(ServiceContext& context, const std::string& id, const std::string& viewer) {
    return Response::json({{"post", postJSON(ownPost(context, id, viewer), viewer)}});
}

}  // namespace

std::vector<Migration> postMigrations() {
    return {{13, "community_posts", [](Database& database) {
                 database.execute(
                     "CREATE TABLE posts ("
                     " id TEXT PRIMARY KEY,"
                     " user_id TEXT NOT NULL REFERENCES users(id),"
                     " title TEXT NOT NULL, body TEXT NOT NULL, visibility TEXT NOT NULL,"
                     " created_at TEXT NOT NULL, created_seconds REAL NOT NULL,"
                     " views INTEGER NOT NULL DEFAULT 0);");
                 database.execute(
                     "CREATE TABLE post_likes ("
                     " post_id TEXT NOT NULL REFERENCES posts(id) ON DELETE CASCADE,"
                     " user_id TEXT NOT NULL, PRIMARY KEY (post_id, user_id));");
                 database.execute(
                     "CREATE TABLE post_comments ("
                     " id TEXT PRIMARY KEY,"
                     " post_id TEXT NOT NULL REFERENCES posts(id) ON DELETE CASCADE,"
                     " user_id TEXT NOT NULL, body TEXT NOT NULL, created_at TEXT NOT NULL);");
                 // One report per writer and post; a repeat changes nothing.
                 database.execute(
                     "CREATE TABLE post_reports ("
                     " post_id TEXT NOT NULL, user_id TEXT NOT NULL, reason TEXT NOT NULL,"
                     " created_at TEXT NOT NULL, PRIMARY KEY (post_id, user_id));");
             }}};
}

void addPostRoutes(RouteTable& routes) {
    routes.add("GET", "/v1/users/{username}/posts", Access::open,
               [](const Request& request, ServiceContext& context) {
                   const auto profile = community::visibleProfile(
                       context.database, request.parameter("username"), request.callerID);
                   return postList(context,
                                   "WHERE p.user_id = ?2 AND (p.visibility = 'public'"
                                   " OR p.user_id = ?1)",
                                   {SQLValue::text(profile.userID)}, request.callerID);
               });
    routes.add("GET", "/v1/me/posts", Access::signedIn,
               [](const Request& request, ServiceContext& context) {
                   return postList(context, "WHERE p.user_id = ?1", {}, request.caller());
               });
    routes.add("GET", "/v1/discover/posts", Access::open,
               [](const Request& request, ServiceContext& context) {
                   const auto scope = request.queryValue("scope").value_or("all");
                   if (scope == "all") {
                       return postList(context, "WHERE p.visibility = 'public'", {},
                                       request.callerID);
                   }
                   if (scope == "following") {
                       return postList(context,
                                       "WHERE p.visibility = 'public' AND p.user_id IN"
                                       " (SELECT followee_id FROM follows WHERE follower_id = ?1)",
                                       {}, request.caller());
                   }
                   throw ServiceError::invalidRequest("scope is following or all.");
               });
    routes.add(
        "GET", "/v1/posts/{id}", Access::open, [](const Request& request, ServiceContext& context) {
            const std::string& id = request.parameter("id");
            const Row row = readablePost(context, id, request.callerID);
            if (row.string("user_id") != request.callerID) {
                context.database.execute("UPDATE posts SET views = views + 1 WHERE id = ?;",
                                         {SQLValue::text(id)});
            }
            return Response::json({{"post", postJSON(readablePost(context, id, request.callerID),
                                                     request.callerID)}});
        });
    routes.add("POST", "/v1/me/posts", Access::signedIn,
               [](const Request& request, ServiceContext& context) {
                   const json::Value body = request.jsonObject();
                   const json::Reader reader(body, json::kFileOptions);
                   const auto title = reader.required<std::string>("title");
                   const auto text = reader.required<std::string>("body");
                   const auto visibility = reader.required<std::string>("visibility");
                   checkVisibility(visibility);
                   const std::string& caller = request.caller();
                   const std::string id = makeUUIDString();
                   context.database.transaction([&] {
                       community::ownProfile(context.database, caller);
                       context.database.execute(
                           "INSERT INTO posts (id, user_id, title, body, visibility, created_at,"
                           " created_seconds) VALUES (?, ?, ?, ?, ?, ?, ?);",
                           {SQLValue::text(id), SQLValue::text(caller), SQLValue::text(title),
                            SQLValue::text(text), SQLValue::text(visibility),
                            SQLValue::text(json::formatISO8601(context.now())),
                            SQLValue::real(context.now().secondsSince1970())});
                   });
                   Response response = singlePost(context, id, caller);
                   response.status = 201;
                   return response;
               });
    routes.add(
        "PATCH", "/v1/me/posts/{id}", Access::signedIn,
        [](const Request& request, ServiceContext& context) {
            const json::Value body = request.jsonObject();
            const json::Reader reader(body, json::kFileOptions);
            const auto title = reader.optional<std::string>("title");
            const auto text = reader.optional<std::string>("body");
            const auto visibility = reader.optional<std::string>("visibility");
            checkVisibility(visibility);
            const std::string& caller = request.caller();
            const std::string& id = request.parameter("id");
            ownPost(context, id, caller);
            context.database.execute(
                "UPDATE posts SET title = COALESCE(?, title), body = COALESCE(?, body),"
                " visibility = COALESCE(?, visibility) WHERE id = ?;",
                {title ? SQLValue::text(*title) : SQLValue::null(),
                 text ? SQLValue::text(*text) : SQLValue::null(),
                 visibility ? SQLValue::text(*visibility) : SQLValue::null(), SQLValue::text(id)});
            return singlePost(context, id, caller);
        });
    routes.add("DELETE", "/v1/me/posts/{id}", Access::signedIn,
               [](const Request& request, ServiceContext& context) {
                   const std::string& id = request.parameter("id");
                   ownPost(context, id, request.caller());
                   context.database.transaction([&] {
                       for (const char* table : {"post_likes", "post_comments", "post_reports"}) {
                           context.database.execute(
                               std::string("DELETE FROM ") + table + " WHERE post_id = ?;",
                               {SQLValue::text(id)});
                       }
                       context.database.execute("DELETE FROM posts WHERE id = ?;",
                                                {SQLValue::text(id)});
                   });
                   return Response::noContent();
               });
    routes.add("POST", "/v1/posts/{id}/like", Access::signedIn,
               [](const Request& request, ServiceContext& context) {
                   const std::string& id = request.parameter("id");
                   const std::string& caller = request.caller();
                   readablePost(context, id, caller);
                   // The same call likes and takes the like back.
                   const SQLValue post = SQLValue::text(id);
                   const SQLValue user = SQLValue::text(caller);
                   context.database.transaction([&] {
                       if (context.database.execute(
                               "DELETE FROM post_likes WHERE post_id = ? AND user_id = ?;",
                               {post, user}) == 0) {
                           context.database.execute(
                               "INSERT INTO post_likes (post_id, user_id) VALUES (?, ?);",
                               {post, user});
                       }
                   });
                   const Row row = readablePost(context, id, caller);
                   return Response::json({{"liked", row.bool_("viewer_liked").value_or(false)},
                                          {"likes", row.int64("likes").value_or(0)}});
               });
    routes.add("GET", "/v1/posts/{id}/comments", Access::open,
               [](const Request& request, ServiceContext& context) {
                   const std::string& id = request.parameter("id");
                   readablePost(context, id, request.callerID);
                   json::Value comments = json::Value::array();
                   for (const Row& row : context.database.query(
                            "SELECT c.id AS id, c.body AS body, c.created_at AS created_at,"
                            " a.username AS username, a.display_name AS display_name,"
                            " a.pen_name AS pen_name, a.avatar_url AS avatar_url"
                            " FROM post_comments c LEFT JOIN profiles a ON a.user_id = c.user_id"
                            " WHERE c.post_id = ? ORDER BY c.rowid;",
                            {SQLValue::text(id)})) {
                       community::Profile author;
                       author.username = row.string("username");
                       author.displayName = row.string("display_name");
                       author.penName = row.string("pen_name");
                       author.avatarURL = row.string("avatar_url");
                       comments.push_back({{"id", row.string("id").value_or("")},
                                           {"author", community::authorJSON(author)},
                                           {"body", row.string("body").value_or("")},
                                           {"created_at", row.string("created_at").value_or("")}});
                   }
                   return Response::json({{"comments", std::move(comments)}});
               });
    routes.add(
        "POST", "/v1/posts/{id}/comments", Access::signedIn,
        [](const Request& request, ServiceContext& context) {
            const std::string& id = request.parameter("id");
            const std::string& caller = request.caller();
            const json::Value body = request.jsonObject();
            const auto text = json::Reader(body, json::kFileOptions).required<std::string>("body");
            const Row post = readablePost(context, id, caller);
            const std::string commentID = makeUUIDString();
            const std::string createdAt = json::formatISO8601(context.now());
            const community::Profile author = context.database.transaction([&] {
                context.database.execute(
                    "INSERT INTO post_comments (id, post_id, user_id, body, created_at)"
                    " VALUES (?, ?, ?, ?, ?);",
                    {SQLValue::text(commentID), SQLValue::text(id), SQLValue::text(caller),
                     SQLValue::text(text), SQLValue::text(createdAt)});
                // The post's writer hears of it; a comment on one's own post is no news.
                community::notify(
                    context.database, post.string("user_id").value_or(""), "comment", caller,
                    community::writerName(context.database, caller) + " commented on your post.",
                    context.now());
                return community::ownProfile(context.database, caller);
            });
            return Response::json({{"comment",
                                    {{"id", commentID},
                                     {"author", community::authorJSON(author)},
                                     {"body", text},
                                     {"created_at", createdAt}}}},
                                  201);
        });
    routes.add("POST", "/v1/posts/{id}/report", Access::signedIn,
               [](const Request& request, ServiceContext& context) {
                   const std::string& id = request.parameter("id");
                   const std::string& caller = request.caller();
                   const json::Value body = request.jsonObject();
                   const auto reason =
                       json::Reader(body, json::kFileOptions).required<std::string>("reason");
                   readablePost(context, id, caller);
                   context.database.execute(
                       "INSERT OR IGNORE INTO post_reports (post_id, user_id, reason, created_at)"
                       " VALUES (?, ?, ?, ?);",
                       {SQLValue::text(id), SQLValue::text(caller), SQLValue::text(reason),
                        SQLValue::text(json::formatISO8601(context.now()))});
                   return Response::json({{"reported", true}});
               });
}

}  // namespace lexmoor::service
