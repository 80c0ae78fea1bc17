#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "model/Date.h"
#include "model/Json.h"
#include "store/Database.h"

namespace lexmoor::service {

// A writer's account as GET "/v1/me" gives it.
struct AccountUser {
    std::string id;
    std::string email;
    std::string status;
    bool emailVerified = false;
    // ISO 8601 UTC with "Z".
    std::string createdAt;

    // {"id", "email", "status", "email_verified", "created_at"}.
    json::Value json() const;
};

std::optional<AccountUser> findUser(Database& database, std::string_view userID);
// The account of this e-mail address (compared without regard to letter case), made when
// there is none: a fresh UUID, "active", not verified, created now.
AccountUser userForEmail(Database& database, std::string_view email, Date now);

// A new bearer token for the user; only its SHA-256 is kept, so this is the one time it
// exists in the clear.
std::string issueToken(Database& database, std::string_view userID, Date now);
// The user of a live (issued, not revoked) token.
std::optional<std::string> userForToken(Database& database, std::string_view token);
// Revokes a live token; false when it was not live.
bool revokeToken(Database& database, std::string_view token, Date now);

}  // namespace lexmoor::service
