#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/Date.h"
#include "model/Json.h"
#include "store/Database.h"

// What the sprint, challenge, duo, leaderboard and follow areas share: how a writer is named to
// others, the notifications their actions leave, and the uploaded aggregates their boards read.
namespace lexmoor::service::community {

// The name a writer shows to others: display name, else username, else "A writer".
std::string writerName(Database& database, std::string_view userID);
// {"username", "display_name"}, present members only: who did something.
json::Value actorJSON(Database& database, std::string_view userID);
// {"username", "display_name", "writer_title"} with the given keys' prefix ("buddy_",
// "partner_"), present members only: the other writer of a sprint or duo.
void putPartner(json::Value& object, Database& database, std::string_view userID,
                std::string_view prefix, bool withTitle);
// The writer title of the published identity, when there is one.
std::optional<std::string> writerTitle(Database& database, std::string_view userID);
// The writer's DNA name of the published identity, when there is one.
std::optional<std::string> dnaName(Database& database, std::string_view userID);

// Leaves a notification of `kind` ("follow", "cheer", "comment", "duo", "sprint") for
// `recipient`, naming `actor`; never one for the actor's own action.
void notify(Database& database, std::string_view recipient, std::string_view kind,
            std::string_view actor, const std::string& message, Date now);

// The writer's uploaded figure of this metric and period (the latest kept), if any.
std::optional<std::int64_t> aggregateValue(Database& database, std::string_view userID,
                                           std::string_view metric, std::string_view period);

struct BoardRow {
    std::string userID;
    std::optional<std::string> username;
    std::optional<std::string> displayName;
    std::int64_t value = 0;
};
// The writers with an uploaded figure of this metric and period, by value (highest first),
// then username: the members of the challenge, or without one every writer whose leaderboard
// visibility is "global".
std::vector<BoardRow> rankedWriters(Database& database, std::string_view metric,
                                    std::string_view period,
                                    const std::optional<std::string>& challengeID);

}  // namespace lexmoor::service::community
