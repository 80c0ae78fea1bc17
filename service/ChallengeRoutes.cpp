// Community challenges: joined and left, each with a board of its members' uploaded figures.
#include <string>

#include "service/CommunityActivity.h"
#include "service/ServiceAreas.h"
#include "service/ServiceContext.h"
#include "service/ServiceError.h"

namespace lexmoor::service {
namespace {

constexpr std::string_view kSelectChallenge =
    "SELECT id, title, description, target, metric, period FROM challenges ";

json::Value challengeJSON(Database& database, const Row& row, const std::string& viewer) {
    const std::string id = row.string("id").value_or("");
    const std::string metric = row.string("metric").value_or("");
    const std::string period = row.string("period").value_or("");
    const auto members = database.scalar(
        "SELECT COUNT(*) FROM challenge_members WHERE challenge_id = ?;", {SQLValue::text(id)});
    const bool joined =
        database
            .scalar(
                "SELECT 1 FROM challenge_members WHERE challenge_id = ? AND user_id = ? LIMIT 1;",
                {SQLValue::text(id), SQLValue::text(viewer)})
            .has_value();

    json::Value board = json::Value::array();
    std::int64_t rank = 0;
    for (const auto& writer : community::rankedWriters(database, metric, period, id)) {
        json::Value entry = {{"rank", ++rank}, {"value", writer.value}};
        if (writer.username) {
            entry["username"] = *writer.username;
        }
        if (writer.displayName) {
            entry["display_name"] = *writer.displayName;
        }
        if (auto title = community::writerTitle(database, writer.userID)) {
            entry["writer_title"] = *title;
        }
        board.push_back(std::move(entry));
    }
    json::Value challenge = {
        {"id", id},
        {"title", row.string("title").value_or("")},
        {"description", row.string("description").value_or("")},
        {"participant_count", members->intValue().value_or(0)},
        {"joined", joined},
        {"your_value",
         joined ? community::aggregateValue(database, viewer, metric, period).value_or(0) : 0},
        {"board", std::move(board)},
    };
    if (auto target = row.int64("target")) {
        challenge["target"] = *target;
    }
    return challenge;
}

Response list(const Request& request, ServiceContext& context) {
    json::Value challenges = json::Value::array();
    for (const Row& row :
         context.database.query(std::string(kSelectChallenge) + "ORDER BY position;")) {
        challenges.push_back(challengeJSON(context.database, row, request.caller()));
    }
    return Response::json({{"challenges", std::move(challenges)}});
}

Response membership(const Request& request, ServiceContext& context, bool join) {
    const std::string& caller = request.caller();
    const auto row =
        context.database.queryOne(std::string(kSelectChallenge) + "WHERE id = ? LIMIT 1;",
                                  {SQLValue::text(request.parameter("id"))});
    if (!row) {
        throw ServiceError::notFound("challenge_not_found", "No such challenge.");
    }
    const SQLValue id = SQLValue::text(row->string("id").value_or(""));
    // Joining twice or leaving what one never joined changes nothing.
    if (join) {
        context.database.execute(
            "INSERT OR IGNORE INTO challenge_members (challenge_id, user_id, joined_at)"
            " VALUES (?, ?, ?);",
            {id, SQLValue::text(caller), SQLValue::date(context.now())});
    } else {
        context.database.execute(
            "DELETE FROM challenge_members WHERE challenge_id = ? AND user_id = ?;",
            {id, SQLValue::text(caller)});
    }
    return Response::json({{"challenge", challengeJSON(context.database, *row, caller)}});
}

}  // namespace

std::vector<Migration> challengeMigrations() {
    return {{32, "challenges", [](Database& database) {
                 // Each challenge is measured by one uploaded figure (metric and period).
                 database.execute(
                     "CREATE TABLE challenges ("
                     " id TEXT PRIMARY KEY,"
                     " title TEXT NOT NULL,"
                     " description TEXT NOT NULL,"
                     " target INTEGER,"
                     " metric TEXT NOT NULL,"
                     " period TEXT NOT NULL,"
                     " position INTEGER NOT NULL);");
                 database.execute(
                     "CREATE TABLE challenge_members ("
                     " challenge_id TEXT NOT NULL REFERENCES challenges(id),"
                     " user_id TEXT NOT NULL REFERENCES users(id),"
                     " joined_at REAL NOT NULL,"
                     " PRIMARY KEY (challenge_id, user_id));");
                 // A new service starts with two challenges to join.
                 database.execute(
                     "INSERT INTO challenges (id, title, description, target, metric, period,"
                     " position) VALUES"
                     " ('weekly-10k', 'Weekly 10K', 'Write 10,000 words this week.', 10000,"
                     " 'net_words', 'week', 1),"
                     " ('five-hours', 'Five focused hours',"
                     " 'Spend five active hours writing this week.', 18000, 'active_seconds',"
                     " 'week', 2);");
             }}};
}

void addChallengeRoutes(RouteTable& routes) {
    routes.add("GET", "/v1/challenges", Access::signedIn, list);
    routes.add("POST", "/v1/challenges/{id}/join", Access::signedIn,
               [](const Request& request, ServiceContext& context) {
                   return membership(request, context, true);
               });
    routes.add("POST", "/v1/challenges/{id}/leave", Access::signedIn,
               [](const Request& request, ServiceContext& context) {
                   return membership(request, context, false);
               });
}

}  // namespace lexmoor::service
