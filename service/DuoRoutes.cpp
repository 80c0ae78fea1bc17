// Writing duos: two writers sharing a weekly word target, proposed by one and answered by the
// other, ended by either.
#include <string>

#include "model/Uuid.h"
#include "service/CommunityActivity.h"
#include "service/CommunityStore.h"
#include "service/ServiceAreas.h"
#include "service/ServiceContext.h"
#include "service/ServiceError.h"

namespace lexmoor::service {
namespace {

constexpr std::int64_t kWeeklyTarget = 15000;

constexpr std::string_view kSelectDuo =
    "SELECT id, requester_id, partner_id, status, target FROM duos ";

json::Value duoJSON(Database& database, const Row& row, const std::string& viewer) {
    const bool isRequester = row.string("requester_id") == viewer;
    const std::string partner =
        row.string(isRequester ? "partner_id" : "requester_id").value_or("");
    json::Value duo = {
        {"id", row.string("id").value_or("")},
        {"role", isRequester ? "requester" : "partner"},
        {"status", row.string("status").value_or("")},
        {"target", row.int64("target").value_or(kWeeklyTarget)},
        {"your_week_words",
         community::aggregateValue(database, viewer, "net_words", "week").value_or(0)},
        {"partner_week_words",
         community::aggregateValue(database, partner, "net_words", "week").value_or(0)},
    };
    community::putPartner(duo, database, partner, "partner_", true);
    return duo;
}

Row callerDuo(const Request& request, ServiceContext& context) {
    const std::string& caller = request.caller();
    auto row = context.database.queryOne(
        std::string(kSelectDuo) + "WHERE id = ? AND (requester_id = ? OR partner_id = ?) LIMIT 1;",
        {SQLValue::text(request.parameter("id")), SQLValue::text(caller), SQLValue::text(caller)});
    if (!row) {
        throw ServiceError::notFound("duo_not_found", "No such duo.");
    }
    return std::move(*row);
}

Response reloaded(ServiceContext& context, const std::string& id, const std::string& viewer,
                  int status = 200) {
    const auto row = context.database.queryOne(std::string(kSelectDuo) + "WHERE id = ? LIMIT 1;",
                                               {SQLValue::text(id)});
    return Response::json({{"duo", duoJSON(context.database, *row, viewer)}}, status);
}

Response list(const Request& request, ServiceContext& context) {
    const std::string& caller = request.caller();
    json::Value duos = json::Value::array();
    for (const Row& row : context.database.query(
             std::string(kSelectDuo) + "WHERE requester_id = ? OR partner_id = ? ORDER BY rowid;",
             {SQLValue::text(caller), SQLValue::text(caller)})) {
        duos.push_back(duoJSON(context.database, row, caller));
    }
    return Response::json({{"duos", std::move(duos)}});
}

Response invite(const Request& request, ServiceContext& context) {
    const std::string& caller = request.caller();
    const json::Value object = request.jsonObject();
    const auto username =
        json::Reader(object, json::kFileOptions).required<std::string>("username");
    const auto partner = community::visibleProfile(context.database, username, caller);
    const std::string id = makeUUIDString();
    context.database.transaction([&] {
        // One invited or active duo per pair, whoever proposed it.
        if (context.database.scalar(
                "SELECT 1 FROM duos WHERE status IN ('invited', 'active') AND"
                " ((requester_id = ? AND partner_id = ?) OR (requester_id = ? AND partner_id = ?))"
                " LIMIT 1;",
                {SQLValue::text(caller), SQLValue::text(partner.userID),
                 SQLValue::text(partner.userID), SQLValue::text(caller)})) {
            throw ServiceError(409, "duo_exists", "You two already have a duo.");
        }
        context.database.execute(
            "INSERT INTO duos (id, requester_id, partner_id, status, target, created_at)"
            " VALUES (?, ?, ?, 'invited', ?, ?);",
            {SQLValue::text(id), SQLValue::text(caller), SQLValue::text(partner.userID),
             SQLValue::integer(kWeeklyTarget), SQLValue::date(context.now())});
        community::notify(
            context.database, partner.userID, "duo", caller,
            community::writerName(context.database, caller) + " asked you to form a writing duo.",
            context.now());
    });
    return reloaded(context, id, caller, 201);
}

Response answer(const Request& request, ServiceContext& context, bool accept) {
    const std::string& caller = request.caller();
    const Row duo = callerDuo(request, context);
    const std::string id = duo.string("id").value_or("");
    if (duo.string("partner_id") != caller) {
        throw ServiceError(403, "not_invited", "Only the invited writer answers an invitation.");
    }
    if (duo.string("status") != "invited") {
        throw ServiceError(409, "duo_not_open", "This invitation is no longer open.");
    }
    context.database.transaction([&] {
        context.database.execute(
            "UPDATE duos SET status = ? WHERE id = ?;",
            {SQLValue::text(accept ? "active" : "declined"), SQLValue::text(id)});
        community::notify(context.database, duo.string("requester_id").value_or(""), "duo", caller,
                          community::writerName(context.database, caller) +
                              (accept ? " accepted your duo." : " declined your duo."),
                          context.now());
    });
    return reloaded(context, id, caller);
}

Response end(const Request& request, ServiceContext& context) {
    const Row duo = callerDuo(request, context);
    const std::string id = duo.string("id").value_or("");
    const auto status = duo.string("status");
    if (status != "invited" && status != "active") {
        throw ServiceError(409, "duo_not_open", "This duo has already ended.");
    }
    context.database.execute("UPDATE duos SET status = 'ended' WHERE id = ?;",
                             {SQLValue::text(id)});
    return reloaded(context, id, request.caller());
}

}  // namespace

std::vector<Migration> duoMigrations() {
    return {{33, "duos", [](Database& database) {
                 // status: invited, active, declined or ended.
                 database.execute(
                     "CREATE TABLE duos ("
                     " id TEXT PRIMARY KEY,"
                     " requester_id TEXT NOT NULL REFERENCES users(id),"
                     " partner_id TEXT NOT NULL REFERENCES users(id),"
                     " status TEXT NOT NULL,"
                     " target INTEGER NOT NULL,"
                     " created_at REAL NOT NULL);");
             }}};
}

void addDuoRoutes(RouteTable& routes) {
    routes.add("GET", "/v1/duos", Access::signedIn, list);
    routes.add("POST", "/v1/duos", Access::signedIn, invite);
    routes.add("POST", "/v1/duos/{id}/accept", Access::signedIn,
               [](const Request& request, ServiceContext& context) {
                   return answer(request, context, true);
               });
    routes.add("POST", "/v1/duos/{id}/decline", Access::signedIn,
               [](const Request& request, ServiceContext& context) {
                   return answer(request, context, false);
               });
    routes.add("POST", "/v1/duos/{id}/end", Access::signedIn, end);
}

}  // namespace lexmoor::service
