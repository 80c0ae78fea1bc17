#include "service/CommunityActivity.h"

#include <algorithm>

#include "community/ISO8601.h"
#include "model/Uuid.h"
#include "service/CommunityStore.h"

namespace lexmoor::service::community {
namespace {

std::optional<std::string> identityText(Database& database, std::string_view userID,
                                        const char* key) {
    const auto profile = profileOfUser(database, userID);
    if (!profile || !profile->identity) {
        return std::nullopt;
    }
    try {
        const json::Value identity = json::parse(*profile->identity);
        const auto found = identity.find(key);
        if (found != identity.end() && found->is_string()) {
            return found->get<std::string>();
        }
    } catch (const LexmoorError&) {
        // A stored identity that no longer reads names no title.
    }
    return std::nullopt;
}

}  // namespace

std::string writerName(Database& database, std::string_view userID) {
    const auto profile = profileOfUser(database, userID);
    if (profile && profile->displayName && !profile->displayName->empty()) {
        return *profile->displayName;
    }
    if (profile && profile->username) {
        return *profile->username;
    }
    return "A writer";
}

json::Value actorJSON(Database& database, std::string_view userID) {
    json::Value actor = json::Value::object();
    if (const auto profile = profileOfUser(database, userID)) {
        if (profile->username) {
            actor["username"] = *profile->username;
        }
        if (profile->displayName) {
            actor["display_name"] = *profile->displayName;
        }
    }
    return actor;
}

void putPartner(json::Value& object, Database& database, std::string_view userID,
                std::string_view prefix, bool withTitle) {
    const std::string key(prefix);
    if (const auto profile = profileOfUser(database, userID)) {
        if (profile->username) {
            object[key + "username"] = *profile->username;
        }
        if (profile->displayName) {
            object[key + "display_name"] = *profile->displayName;
        }
    }
    if (withTitle) {
        if (auto title = writerTitle(database, userID)) {
            object[key + "writer_title"] = *title;
        }
    }
}

std::optional<std::string> writerTitle(Database& database, std::string_view userID) {
    return identityText(database, userID, "title");
}

std::optional<std::string> dnaName(Database& database, std::string_view userID) {
    return identityText(database, userID, "dna_name");
}

void notify(Database& database, std::string_view recipient, std::string_view kind,
            std::string_view actor, const std::string& message, Date now) {
    if (recipient == actor) {
        return;
    }
    database.execute(
        "INSERT INTO notifications (id, user_id, kind, actor_id, message, read, created_at)"
        " VALUES (?, ?, ?, ?, ?, 0, ?);",
        {SQLValue::text(makeUUIDString()), SQLValue::text(std::string(recipient)),
         SQLValue::text(std::string(kind)), SQLValue::text(std::string(actor)),
         SQLValue::text(message), SQLValue::text(ISO8601::string(now))});
}

std::optional<std::int64_t> aggregateValue(Database& database, std::string_view userID,
                                           std::string_view metric, std::string_view period) {
    const auto value = database.scalar(
        "SELECT value FROM statistic_aggregates WHERE user_id = ? AND metric = ? AND period = ?"
        " LIMIT 1;",
        {SQLValue::text(std::string(userID)), SQLValue::text(std::string(metric)),
         SQLValue::text(std::string(period))});
    return value ? value->int64Value() : std::nullopt;
}

std::vector<BoardRow> rankedWriters(Database& database, std::string_view metric,
                                    std::string_view period,
                                    const std::optional<std::string>& challengeID) {
    std::vector<BoardRow> rows;
    const auto add = [&](const Row& row) {
        rows.push_back({row.string("user_id").value_or(""), row.string("username"),
                        row.string("display_name"), row.int64("value").value_or(0)});
    };
    const Database::Parameters figure = {SQLValue::text(std::string(metric)),
                                         SQLValue::text(std::string(period))};
    if (!challengeID) {
        for (const Row& row : database.query(
                 "SELECT a.user_id, p.username, p.display_name, a.value"
                 " FROM statistic_aggregates a JOIN profiles p ON p.user_id = a.user_id"
                 " WHERE a.metric = ? AND a.period = ? AND p.leaderboard_visibility = 'global';",
                 figure)) {
            add(row);
        }
    } else {
        auto parameters = figure;
        parameters.push_back(SQLValue::text(*challengeID));
        for (const Row& row :
             database.query("SELECT a.user_id, p.username, p.display_name, a.value"
                            " FROM statistic_aggregates a"
                            " JOIN challenge_members m ON m.user_id = a.user_id"
                            " LEFT JOIN profiles p ON p.user_id = a.user_id"
                            " WHERE a.metric = ? AND a.period = ? AND m.challenge_id = ?;",
                            parameters)) {
            add(row);
        }
    }
    std::stable_sort(rows.begin(), rows.end(), [](const BoardRow& a, const BoardRow& b) {
        if (a.value != b.value) {
            return a.value > b.value;
        }
        // Writers without a username come last among equals.
        if (a.username.has_value() != b.username.has_value()) {
            return a.username.has_value();
        }
        return a.username.value_or("") < b.username.value_or("");
    });
    return rows;
}

}  // namespace lexmoor::service::community
