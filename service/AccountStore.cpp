#include "service/AccountStore.h"

#include <algorithm>
#include <cctype>

#include "model/LexmoorError.h"
#include "model/Uuid.h"
#include "service/Secrets.h"
#include "store/Sha256.h"

namespace lexmoor::service {
namespace {

std::string emailKey(std::string_view email) {
    std::string key(email);
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return key;
}

AccountUser userFromRow(const Row& row) {
    AccountUser user;
    user.id = row.string("id").value_or("");
    user.email = row.string("email").value_or("");
    user.status = row.string("status").value_or("");
    user.emailVerified = row.bool_("email_verified").value_or(false);
    user.createdAt = row.string("created_at").value_or("");
    return user;
}

constexpr std::string_view kSelectUser =
    "SELECT id, email, status, email_verified, created_at FROM users ";

}  // namespace

json::Value AccountUser::json() const {
    return {{"id", id},
            {"email", email},
            {"status", status},
            {"email_verified", emailVerified},
            {"created_at", createdAt}};
}

std::optional<AccountUser> findUser(Database& database, std::string_view userID) {
    const auto row = database.queryOne(std::string(kSelectUser) + "WHERE id = ? LIMIT 1;",
                                       {SQLValue::text(std::string(userID))});
    if (!row) {
        return std::nullopt;
    }
    return userFromRow(*row);
}

AccountUser userForEmail(Database& database, std::string_view email, Date now) {
    return database.transaction([&] {
        const std::string key = emailKey(email);
        if (auto row = database.queryOne(std::string(kSelectUser) + "WHERE email_key = ? LIMIT 1;",
                                         {SQLValue::text(key)})) {
            return userFromRow(*row);
        }
        AccountUser user{makeUUIDString(), std::string(email), "active", false,
                         json::formatISO8601(now)};
        database.execute(
            "INSERT INTO users (id, email, email_key, status, email_verified, created_at) "
            "VALUES (?, ?, ?, ?, ?, ?);",
            {SQLValue::text(user.id), SQLValue::text(user.email), SQLValue::text(key),
             SQLValue::text(user.status), SQLValue::bool_(user.emailVerified),
             SQLValue::text(user.createdAt)});
        return user;
    });
}

std::string issueToken(Database& database, std::string_view userID, Date now) {
    std::string token = randomToken();
    database.execute(
        "INSERT INTO tokens (token_hash, user_id, created_at, revoked_at) VALUES (?, ?, ?, NULL);",
        {SQLValue::text(sha256Hex(token)), SQLValue::text(std::string(userID)),
         SQLValue::real(now.secondsSince1970())});
    return token;
}

std::optional<std::string> userForToken(Database& database, std::string_view token) {
    const auto value = database.scalar(
        "SELECT user_id FROM tokens WHERE token_hash = ? AND revoked_at IS NULL LIMIT 1;",
        {SQLValue::text(sha256Hex(token))});
    if (!value) {
        return std::nullopt;
    }
    return value->stringValue();
}

bool revokeToken(Database& database, std::string_view token, Date now) {
    return database.execute(
               "UPDATE tokens SET revoked_at = ? WHERE token_hash = ? AND revoked_at IS NULL;",
               {SQLValue::real(now.secondsSince1970()), SQLValue::text(sha256Hex(token))}) > 0;
}

}  // namespace lexmoor::service
