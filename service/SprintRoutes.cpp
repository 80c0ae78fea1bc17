// Buddy sprints: a timed sprint one writer proposes to another, answered by the guest and
// completed by each side.
#include <string>

#include "community/ISO8601.h"
#include "model/Uuid.h"
#include "service/CommunityActivity.h"
#include "service/CommunityStore.h"
#include "service/ServiceAreas.h"
#include "service/ServiceContext.h"
#include "service/ServiceError.h"

namespace lexmoor::service {
namespace {

constexpr std::int64_t kShortestSprint = 60;
constexpr std::int64_t kLongestSprint = 7200;

constexpr std::string_view kSelectSprint =
    "SELECT id, host_id, guest_id, starts_at, duration_seconds, status, host_completed,"
    " guest_completed FROM buddy_sprints ";

// The sprint as `viewer` (its host or its guest) sees it. "starts_at" goes out as stored.
json::Value sprintJSON(Database& database, const Row& row, const std::string& viewer) {
    const bool isHost = row.string("host_id") == viewer;
    const std::string buddy = row.string(isHost ? "guest_id" : "host_id").value_or("");
    json::Value sprint = {
        {"id", row.string("id").value_or("")},
        {"role", isHost ? "host" : "guest"},
        {"starts_at", row.string("starts_at").value_or("")},
        {"duration_seconds", row.int64("duration_seconds").value_or(0)},
        {"status", row.string("status").value_or("")},
        {"your_completed",
         row.bool_(isHost ? "host_completed" : "guest_completed").value_or(false)},
        {"their_completed",
         row.bool_(isHost ? "guest_completed" : "host_completed").value_or(false)},
    };
    community::putPartner(sprint, database, buddy, "buddy_", false);
    return sprint;
}

// The sprint of the path, when the caller takes part in it; 404 otherwise, so nobody learns of
// others' sprints.
Row callerSprint(const Request& request, ServiceContext& context) {
    const std::string& caller = request.caller();
    auto row = context.database.queryOne(
        std::string(kSelectSprint) + "WHERE id = ? AND (host_id = ? OR guest_id = ?) LIMIT 1;",
        {SQLValue::text(request.parameter("id")), SQLValue::text(caller), SQLValue::text(caller)});
    if (!row) {
        throw ServiceError::notFound("sprint_not_found", "No such sprint.");
    }
    return std::move(*row);
}

Response reloaded(ServiceContext& context, const std::string& id, const std::string& viewer,
                  int status = 200) {
    const auto row = context.database.queryOne(std::string(kSelectSprint) + "WHERE id = ? LIMIT 1;",
                                               {SQLValue::text(id)});
    return Response::json({{"sprint", sprintJSON(context.database, *row, viewer)}}, status);
}

Response list(const Request& request, ServiceContext& context) {
    const std::string& caller = request.caller();
    json::Value sprints = json::Value::array();
    for (const Row& row :
         context.database.query(std::string(kSelectSprint) +
                                    "WHERE host_id = ? OR guest_id = ? ORDER BY starts_at, rowid;",
                                {SQLValue::text(caller), SQLValue::text(caller)})) {
        sprints.push_back(sprintJSON(context.database, row, caller));
    }
    const auto completed = context.database.scalar(
        "SELECT COUNT(*) FROM buddy_sprints WHERE (host_id = ? AND host_completed = 1)"
        " OR (guest_id = ? AND guest_completed = 1);",
        {SQLValue::text(caller), SQLValue::text(caller)});
    return Response::json(
        {{"sprints", std::move(sprints)}, {"completed_count", completed->intValue().value_or(0)}});
}

Response invite(const Request& request, ServiceContext& context) {
    const std::string& caller = request.caller();
    const json::Value object = request.jsonObject();
    const json::Reader body(object, json::kFileOptions);
    const auto username = body.required<std::string>("username");
    const auto startsAtText = body.required<std::string>("starts_at");
    const auto duration = body.required<std::int64_t>("duration_seconds");

    const auto buddy = community::visibleProfile(context.database, username, caller);
    const auto startsAt = ISO8601::date(startsAtText);
    if (!startsAt) {
        throw ServiceError(422, "invalid_starts_at", "\"starts_at\" must be an ISO 8601 time.");
    }
    if (duration < kShortestSprint || duration > kLongestSprint) {
        throw ServiceError(422, "invalid_duration", "A sprint lasts from one minute to two hours.");
    }
    const std::string id = makeUUIDString();
    context.database.transaction([&] {
        // One open invitation between two writers, whoever sent it.
        if (context.database.scalar(
                "SELECT 1 FROM buddy_sprints WHERE status = 'invited' AND"
                " ((host_id = ? AND guest_id = ?) OR (host_id = ? AND guest_id = ?)) LIMIT 1;",
                {SQLValue::text(caller), SQLValue::text(buddy.userID), SQLValue::text(buddy.userID),
                 SQLValue::text(caller)})) {
            throw ServiceError(409, "already_invited",
                               "There is already an open sprint invitation between you two.");
        }
        context.database.execute(
            "INSERT INTO buddy_sprints (id, host_id, guest_id, starts_at, duration_seconds,"
            " status, host_completed, guest_completed, created_at)"
            " VALUES (?, ?, ?, ?, ?, 'invited', 0, 0, ?);",
            {SQLValue::text(id), SQLValue::text(caller), SQLValue::text(buddy.userID),
             SQLValue::text(ISO8601::string(*startsAt)), SQLValue::integer(duration),
             SQLValue::date(context.now())});
        community::notify(
            context.database, buddy.userID, "sprint", caller,
            community::writerName(context.database, caller) + " invited you to a sprint.",
            context.now());
    });
    return reloaded(context, id, caller, 201);
}

Response answer(const Request& request, ServiceContext& context, bool accept) {
    const std::string& caller = request.caller();
    const Row sprint = callerSprint(request, context);
    const std::string id = sprint.string("id").value_or("");
    if (sprint.string("guest_id") != caller) {
        throw ServiceError(403, "not_invited", "Only the invited writer answers an invitation.");
    }
    if (sprint.string("status") != "invited") {
        throw ServiceError(409, "sprint_not_open", "This sprint is no longer open.");
    }
    context.database.transaction([&] {
        context.database.execute(
            "UPDATE buddy_sprints SET status = ? WHERE id = ?;",
            {SQLValue::text(accept ? "accepted" : "declined"), SQLValue::text(id)});
        community::notify(context.database, sprint.string("host_id").value_or(""), "sprint", caller,
                          community::writerName(context.database, caller) +
                              (accept ? " accepted your sprint." : " declined your sprint."),
                          context.now());
    });
    return reloaded(context, id, caller);
}

Response complete(const Request& request, ServiceContext& context) {
    const std::string& caller = request.caller();
    const Row sprint = callerSprint(request, context);
    const std::string id = sprint.string("id").value_or("");
    const auto status = sprint.string("status");
    if (status != "accepted" && status != "completed") {
        throw ServiceError(409, "sprint_not_open", "Only an accepted sprint can be completed.");
    }
    const bool isHost = sprint.string("host_id") == caller;
    context.database.execute(isHost ? "UPDATE buddy_sprints SET host_completed = 1 WHERE id = ?;"
                                    : "UPDATE buddy_sprints SET guest_completed = 1 WHERE id = ?;",
                             {SQLValue::text(id)});
    // Completed once both writers have finished.
    context.database.execute(
        "UPDATE buddy_sprints SET status = 'completed'"
        " WHERE id = ? AND host_completed = 1 AND guest_completed = 1;",
        {SQLValue::text(id)});
    return reloaded(context, id, caller);
}

}  // namespace

std::vector<Migration> sprintMigrations() {
    return {{31, "buddy sprints", [](Database& database) {
                 // starts_at: ISO 8601 text as sent back. status: invited, accepted, declined,
                 // cancelled or completed.
                 database.execute(
                     "CREATE TABLE buddy_sprints ("
                     " id TEXT PRIMARY KEY,"
                     " host_id TEXT NOT NULL REFERENCES users(id),"
                     " guest_id TEXT NOT NULL REFERENCES users(id),"
                     " starts_at TEXT NOT NULL,"
                     " duration_seconds INTEGER NOT NULL,"
                     " status TEXT NOT NULL,"
                     " host_completed INTEGER NOT NULL,"
                     " guest_completed INTEGER NOT NULL,"
                     " created_at REAL NOT NULL);");
             }}};
}

void addSprintRoutes(RouteTable& routes) {
    routes.add("GET", "/v1/sprints", Access::signedIn, list);
    routes.add("POST", "/v1/sprints", Access::signedIn, invite);
    routes.add("POST", "/v1/sprints/{id}/accept", Access::signedIn,
               [](const Request& request, ServiceContext& context) {
                   return answer(request, context, true);
               });
    routes.add("POST", "/v1/sprints/{id}/decline", Access::signedIn,
               [](const Request& request, ServiceContext& context) {
                   return answer(request, context, false);
               });
    routes.add("POST", "/v1/sprints/{id}/complete", Access::signedIn, complete);
}

}  // namespace lexmoor::service
