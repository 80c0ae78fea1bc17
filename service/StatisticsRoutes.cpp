// Community statistics: the writers' uploaded aggregates, the latest kept per writer, metric
// and period, for the boards and public statistics to read.
#include <string>
#include <vector>

#include "model/NumberText.h"
#include "service/CommunityStore.h"
#include "service/ServiceAreas.h"
#include "service/ServiceError.h"

namespace lexmoor::service {
namespace {

struct Aggregate {
    std::string metric;
    std::string period;
    std::optional<std::string> periodStart;
    std::int64_t value = 0;
};

// "YYYY-MM-DD" with a real month and a day that month can have.
bool isDayKey(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
        return false;
    }
    for (const std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
    }
    const auto year = text::toInteger(text.substr(0, 4)).value_or(0);
    const auto month = text::toInteger(text.substr(5, 2)).value_or(0);
    const auto day = text::toInteger(text.substr(8, 2)).value_or(0);
    if (month < 1 || month > 12 || day < 1) {
        return false;
    }
    static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= (month == 2 && !leap ? 28 : kDays[month - 1]);
}

[[noreturn]] void refuse(std::size_t index, const std::string& why) {
    throw ServiceError(422, "invalid_aggregate", "Aggregate " + std::to_string(index) + ": " + why);
}

// Every aggregate is checked before any is stored: one bad entry refuses the whole upload.
std::vector<Aggregate> readAggregates(const json::Value& body) {
    if (!body.contains("aggregates") || !body.at("aggregates").is_array()) {
        throw ServiceError::invalidRequest("\"aggregates\" must be an array.");
    }
    std::vector<Aggregate> result;
    std::size_t index = 0;
    for (const json::Value& item : body.at("aggregates")) {
        if (!item.is_object()) {
            refuse(index, "not an object");
        }
        Aggregate aggregate;
        try {
            const json::Reader reader(item, json::kFileOptions);
            aggregate.metric = reader.required<std::string>("metric");
            aggregate.period = reader.required<std::string>("period");
            aggregate.periodStart = reader.optional<std::string>("period_start");
            // Fractions, texts and values beyond 64 bits are refused by the strict reader.
            aggregate.value = reader.required<std::int64_t>("value");
        } catch (const LexmoorError& error) {
            refuse(index, error.message());
        }
        if (aggregate.metric != "net_words" && aggregate.metric != "active_seconds" &&
            aggregate.metric != "session_count") {
            refuse(index, "unknown metric");
        }
        if (aggregate.period == "all_time") {
            if (aggregate.periodStart) {
                refuse(index, "all time has no period start");
            }
        } else if (aggregate.period == "day" || aggregate.period == "week" ||
                   aggregate.period == "month") {
            if (!aggregate.periodStart || !isDayKey(*aggregate.periodStart)) {
                refuse(index, "period_start must be YYYY-MM-DD");
            }
        } else {
            refuse(index, "unknown period");
        }
        result.push_back(std::move(aggregate));
        ++index;
    }
    return result;
}

}  // namespace

std::vector<Migration> statisticsMigrations() {
    return {{12, "community_statistic_aggregates", [](Database& database) {
                 // period_start is NULL for all time.
                 database.execute(
                     "CREATE TABLE statistic_aggregates ("
                     " user_id TEXT NOT NULL REFERENCES users(id),"
                     " metric TEXT NOT NULL,"
                     " period TEXT NOT NULL,"
                     " period_start TEXT,"
                     " value INTEGER NOT NULL,"
                     " app_version TEXT,"
                     " updated_at REAL NOT NULL,"
                     " PRIMARY KEY (user_id, metric, period));");
             }}};
}

void addStatisticsRoutes(RouteTable& routes) {
    routes.add(
        "POST", "/v1/statistics/aggregates", Access::signedIn,
        [](const Request& request, ServiceContext& context) {
            const json::Value body = request.jsonObject();
            const auto aggregates = readAggregates(body);
            const auto version =
                json::Reader(body, json::kFileOptions).optional<std::string>("app_version");
            const std::string& userID = request.caller();
            context.database.transaction([&] {
                for (const Aggregate& aggregate : aggregates) {
                    context.database.execute(
                        "INSERT OR REPLACE INTO statistic_aggregates (user_id, metric,"
                        " period, period_start, value, app_version, updated_at)"
                        " VALUES (?, ?, ?, ?, ?, ?, ?);",
                        {SQLValue::text(userID), SQLValue::text(aggregate.metric),
                         SQLValue::text(aggregate.period),
                         aggregate.periodStart ? SQLValue::text(*aggregate.periodStart)
                                               : SQLValue::null(),
                         SQLValue::integer(aggregate.value),
                         version ? SQLValue::text(*version) : SQLValue::null(),
                         SQLValue::real(context.now().secondsSince1970())});
                }
            });
            return Response::json({{"stored", static_cast<std::int64_t>(aggregates.size())}});
        });
}

}  // namespace lexmoor::service
