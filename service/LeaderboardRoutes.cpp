// Online leaderboards and the community's global goal, both read from the writers' uploaded
// aggregates.
#include <string>

#include "model/NumberText.h"
#include "model/Numeric.h"
#include "service/CommunityActivity.h"
#include "service/CommunityStore.h"
#include "service/ServiceAreas.h"
#include "service/ServiceContext.h"
#include "service/ServiceError.h"

namespace lexmoor::service {
namespace {

constexpr std::int64_t kDefaultLimit = 50;
constexpr std::int64_t kMilestone = 1000000;

// The metric of the path and the period of the query, as the uploads name them.
std::pair<std::string, std::string> board(const Request& request) {
    const std::string& metric = request.parameter("metric");
    const std::string period = request.queryValue("period").value_or("");
    if (metric != "net_words" && metric != "active_seconds" && metric != "session_count") {
        throw ServiceError::notFound("leaderboard_not_found", "No such leaderboard.");
    }
    if (period != "day" && period != "week" && period != "month" && period != "all_time") {
        throw ServiceError::invalidRequest("\"period\" must be day, week, month or all_time.");
    }
    return {metric, period};
}

Response entries(const Request& request, ServiceContext& context) {
    const auto [metric, period] = board(request);
    std::int64_t limit = kDefaultLimit;
    if (const auto text = request.queryValue("limit")) {
        const auto value = text::toInteger(*text);
        if (!value || *value < 1 || *value > 100) {
            throw ServiceError::invalidRequest("\"limit\" must be from 1 to 100.");
        }
        limit = *value;
    }
    json::Value rows = json::Value::array();
    std::int64_t rank = 0;
    for (const auto& writer : community::rankedWriters(context.database, metric, period, {})) {
        if (rank == limit) {
            break;
        }
        json::Value entry = {
            {"rank", ++rank},
            {"display_name", writer.displayName.value_or(writer.username.value_or(""))},
            {"value", writer.value}};
        if (writer.username) {
            entry["username"] = *writer.username;
        }
        const auto profile = community::profileOfUser(context.database, writer.userID);
        if (profile && profile->avatarURL) {
            entry["avatar_url"] = *profile->avatarURL;
        }
        if (auto title = community::writerTitle(context.database, writer.userID)) {
            entry["writer_title"] = *title;
        }
        if (auto dna = community::dnaName(context.database, writer.userID)) {
            entry["dna_name"] = *dna;
        }
        rows.push_back(std::move(entry));
    }
    return Response::json({{"entries", std::move(rows)}});
}

// The caller's own place: the figure whatever the visibility, a rank only on the public board.
Response standing(const Request& request, ServiceContext& context) {
    const auto [metric, period] = board(request);
    const std::string& caller = request.caller();
    const auto profile = community::profileOfUser(context.database, caller);
    const bool eligible = profile && profile->leaderboardVisibility == "global";
    json::Value reply = {{"eligible", eligible}};
    if (const auto value = community::aggregateValue(context.database, caller, metric, period)) {
        reply["value"] = *value;
    }
    if (eligible) {
        std::int64_t rank = 0;
        for (const auto& writer : community::rankedWriters(context.database, metric, period, {})) {
            ++rank;
            if (writer.userID == caller) {
                reply["rank"] = rank;
                break;
            }
        }
    }
    return Response::json(reply);
}

// Every writer's all-time net words together, towards the next whole million.
Response globalGoal(const Request& request, ServiceContext& context) {
    std::int64_t total = 0;
    for (const Row& row :
         context.database.query("SELECT value FROM statistic_aggregates WHERE metric = 'net_words'"
                                " AND period = 'all_time';")) {
        // A writer who deleted more than they wrote takes nothing away from the others.
        total = saturatingAdd(total, std::max<std::int64_t>(0, row.int64("value").value_or(0)));
    }
    std::int64_t userWords = 0;
    if (request.callerID) {
        userWords = std::max<std::int64_t>(
            0,
            community::aggregateValue(context.database, *request.callerID, "net_words", "all_time")
                .value_or(0));
    }
    const std::int64_t previous = total / kMilestone * kMilestone;
    const std::int64_t current = saturatingAdd(previous, kMilestone);
    json::Value goal = {
        {"total_words", total},
        {"current_milestone", current},
        {"user_words", userWords},
        {"user_share_percent",
         total > 0 ? static_cast<double>(userWords) * 100.0 / static_cast<double>(total) : 0.0},
        {"progress", static_cast<double>(total - previous) / static_cast<double>(kMilestone)},
    };
    if (previous > 0) {
        goal["previous_milestone"] = previous;
    }
    return Response::json(goal);
}

}  // namespace

void addLeaderboardRoutes(RouteTable& routes) {
    routes.add("GET", "/v1/leaderboards/{metric}", Access::open, entries);
    routes.add("GET", "/v1/leaderboards/{metric}/me", Access::signedIn, standing);
    routes.add("GET", "/v1/community/global-goal", Access::open, globalGoal);
}

}  // namespace lexmoor::service
