// Accounts: sign-in by device authorization, the approval page, the signed-in user and
// token revocation.
#include "service/AccountStore.h"
#include "service/ServiceAreas.h"
#include "service/ServiceContext.h"
#include "service/ServiceError.h"

namespace lexmoor::service {

std::vector<Migration> accountMigrations() {
    return {{1, "accounts", [](Database& database) {
                 database.execute(
                     "CREATE TABLE users ("
                     " id TEXT PRIMARY KEY,"
                     " email TEXT NOT NULL,"
                     // The address in lower case: one account per address, whatever its case.
                     " email_key TEXT NOT NULL UNIQUE,"
                     " status TEXT NOT NULL,"
                     " email_verified INTEGER NOT NULL,"
                     " created_at TEXT NOT NULL);");
                 // Bearer tokens by their SHA-256 only.
                 database.execute(
                     "CREATE TABLE tokens ("
                     " token_hash TEXT PRIMARY KEY,"
                     " user_id TEXT NOT NULL REFERENCES users(id),"
                     " created_at REAL NOT NULL,"
                     " revoked_at REAL);");
                 // Device codes by their SHA-256 only. status: pending, approved, denied or
                 // used (its token handed out).
                 database.execute(
                     "CREATE TABLE device_authorizations ("
                     " device_code_hash TEXT PRIMARY KEY,"
                     " user_code TEXT NOT NULL UNIQUE,"
                     " client_name TEXT NOT NULL,"
                     " created_at REAL NOT NULL,"
                     " expires_at REAL NOT NULL,"
                     " poll_interval INTEGER NOT NULL,"
                     " last_poll_at REAL,"
                     " status TEXT NOT NULL,"
                     " user_id TEXT REFERENCES users(id));");
             }}};
}

void addAccountRoutes(RouteTable& routes) {
    routes.add("GET", "/v1/me", Access::signedIn,
               [](const Request& request, ServiceContext& context) {
                   const auto user = findUser(context.database, request.caller());
                   if (!user) {
                       throw ServiceError::notFound("user_not_found", "No such user.");
                   }
                   return Response::json({{"user", user->json()}});
               });
}

}  // namespace lexmoor::service
