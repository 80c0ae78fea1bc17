// Accounts: sign-in by device authorization, the approval page, the signed-in user and
// token revocation.
#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

#include "model/Json.h"
#include "model/MarkupText.h"
#include "service/AccountStore.h"
#include "service/Secrets.h"
#include "service/ServiceAreas.h"
#include "service/ServiceContext.h"
#include "service/ServiceError.h"
#include "store/Sha256.h"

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

namespace {

// RFC 8628 §3.2: a device code lives ten minutes and the client polls every five seconds,
// five more after each "slow_down" (§3.5).
constexpr std::int64_t kExpiresIn = 600;
constexpr std::int64_t kInterval = 5;
constexpr std::int64_t kSlowDownStep = 5;
// The app waits at most this long between polls, however often it was told to slow down: an
// interval past it would make every poll too soon until the code expired.
constexpr std::int64_t kMaximumInterval = 30;
constexpr std::size_t kMaximumClientName = 200;
constexpr std::size_t kMaximumEmail = 254;

// The user code as the form takes it: any letter case, hyphen optional, surrounding spaces
// ignored. Absent unless it is eight letters of the code alphabet; then "XXXX-XXXX".
std::optional<std::string> canonicalUserCode(std::string_view text) {
    constexpr std::string_view letters = "BCDFGHJKLMNPQRSTVWXZ";
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    std::string code;
    for (std::size_t index = 0; index < text.size(); ++index) {
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(text[index])));
        if (c == '-' && index == 4 && text.size() == 9) {
            continue;
        }
        if (letters.find(c) == std::string_view::npos) {
            return std::nullopt;
        }
        code.push_back(c);
    }
    if (code.size() != 8) {
        return std::nullopt;
    }
    return code.substr(0, 4) + "-" + code.substr(4);
}

std::string trimmed(std::string_view text) {
    const auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    return std::string(text);
}

// A plausible address: one "@" with text on both sides, no spaces, controls or angle brackets.
// Nothing is sent to it; it only names the account.
bool isPlausibleEmail(std::string_view email) {
    if (email.empty() || email.size() > kMaximumEmail) {
        return false;
    }
    const std::size_t at = email.find('@');
    if (at == 0 || at == std::string_view::npos || at + 1 == email.size() ||
        email.find('@', at + 1) != std::string_view::npos) {
        return false;
    }
    return std::none_of(email.begin(), email.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte <= 0x20 || byte == 0x7F || c == '<' || c == '>' || c == '"';
    });
}

struct DeviceAuthorizationRow {
    std::string deviceCodeHash;
    std::string userCode;
    std::string clientName;
    Date expiresAt;
    std::int64_t interval = kInterval;
    std::optional<Date> lastPollAt;
    std::string status;
    std::optional<std::string> userID;
};

constexpr std::string_view kSelectAuthorization =
    "SELECT device_code_hash, user_code, client_name, expires_at, poll_interval, last_poll_at,"
    " status, user_id FROM device_authorizations ";

DeviceAuthorizationRow authorizationFromRow(const Row& row) {
    return {row.string("device_code_hash").value_or(""),
            row.string("user_code").value_or(""),
            row.string("client_name").value_or(""),
            row.date("expires_at").value_or(Date()),
            row.int64("poll_interval").value_or(kInterval),
            row.date("last_poll_at"),
            row.string("status").value_or(""),
            row.string("user_id")};
}

std::optional<DeviceAuthorizationRow> authorizationForUserCode(Database& database,
                                                               const std::string& userCode) {
    const auto row =
        database.queryOne(std::string(kSelectAuthorization) + "WHERE user_code = ? LIMIT 1;",
                          {SQLValue::text(userCode)});
    if (!row) {
        return std::nullopt;
    }
    return authorizationFromRow(*row);
}

Response startDeviceAuthorization(const Request& request, ServiceContext& context) {
    const json::Value body = request.jsonObject();
    const json::Reader reader(body, json::kFileOptions);
    std::string clientName = trimmed(reader.optional<std::string>("client_name").value_or(""));
    if (clientName.size() > kMaximumClientName) {
        throw ServiceError::invalidRequest("client_name is longer than 200 bytes.");
    }
    if (clientName.empty()) {
        clientName = "an application";
    }
    const std::string deviceCode = randomToken();
    const Date now = context.now();
    const std::string userCode = context.database.transaction([&] {
        // 20^8 codes: a clash is all but impossible, but a code must name one sign-in.
        std::string code = randomUserCode();
        while (context.database.scalar(
            "SELECT 1 FROM device_authorizations WHERE user_code = ? LIMIT 1;",
            {SQLValue::text(code)})) {
            code = randomUserCode();
        }
        context.database.execute(
            "INSERT INTO device_authorizations (device_code_hash, user_code, client_name,"
            " created_at, expires_at, poll_interval, last_poll_at, status, user_id)"
            " VALUES (?, ?, ?, ?, ?, ?, NULL, 'pending', NULL);",
            {SQLValue::text(sha256Hex(deviceCode)), SQLValue::text(code),
             SQLValue::text(clientName), SQLValue::real(now.secondsSince1970()),
             SQLValue::real(now.secondsSince1970() + static_cast<double>(kExpiresIn)),
             SQLValue::integer(kInterval)});
        return code;
    });
    const std::string verificationURI = context.baseURL + "/device";
    return Response::json(
        {{"device_code", deviceCode},
         {"user_code", userCode},
         {"verification_uri", verificationURI},
         {"verification_uri_complete", verificationURI + "?user_code=" + userCode},
         {"expires_in", kExpiresIn},
         {"interval", kInterval}});
}

Response pollForToken(const Request& request, ServiceContext& context) {
    const json::Value body = request.jsonObject();
    const json::Reader reader(body, json::kFileOptions);
    const std::string deviceCode = reader.required<std::string>("device_code");
    Database& database = context.database;
    return database.transaction([&]() -> Response {
        const auto row = database.queryOne(
            std::string(kSelectAuthorization) + "WHERE device_code_hash = ? LIMIT 1;",
            {SQLValue::text(sha256Hex(deviceCode))});
        if (!row) {
            throw ServiceError(400, "invalid_grant", "No sign-in has this device code.");
        }
        const DeviceAuthorizationRow authorization = authorizationFromRow(*row);
        const SQLValue key = SQLValue::text(authorization.deviceCodeHash);
        const Date now = context.now();
        if (authorization.status == "used") {
            throw ServiceError(400, "invalid_grant", "This sign-in has already been completed.");
        }
        if (now >= authorization.expiresAt) {
            throw ServiceError(400, "expired_token", "This sign-in has expired. Start again.");
        }
        if (authorization.status == "denied") {
            throw ServiceError(400, "access_denied", "The sign-in was denied.");
        }
        // Counted on this service's clock from the last poll it answered; a poll that comes
        // exactly one interval later is on time, so a client waiting the interval never gets
        // "slow_down".
        if (authorization.lastPollAt && now.secondsSince(*authorization.lastPollAt) <
                                            static_cast<double>(authorization.interval)) {
            database.execute(
                "UPDATE device_authorizations SET poll_interval = ?, last_poll_at = ?"
                " WHERE device_code_hash = ?;",
                {SQLValue::integer(
                     std::min(authorization.interval + kSlowDownStep, kMaximumInterval)),
                 SQLValue::real(now.secondsSince1970()), key});
            // Thrown after the write: the transaction would undo it, so answer directly.
            return Response::error(400, "slow_down", "Polling too often; wait longer.");
        }
        database.execute(
            "UPDATE device_authorizations SET last_poll_at = ? WHERE device_code_hash = ?;",
            {SQLValue::real(now.secondsSince1970()), key});
        if (authorization.status != "approved" || !authorization.userID) {
            return Response::error(400, "authorization_pending",
                                   "Waiting for the sign-in to be approved.");
        }
        database.execute(
            "UPDATE device_authorizations SET status = 'used' WHERE device_code_hash = ?;", {key});
        const std::string token = issueToken(database, *authorization.userID, now);
        return Response::json({{"token", token}, {"token_type", "Bearer"}});
    });
}

// The approval page. Every value from outside is escaped where it is written.
std::string devicePage(std::string_view heading, std::string_view note,
                       std::optional<std::string_view> formCode,
                       std::optional<std::string_view> email) {
    std::string page =
        "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
        "<title>Quorvane sign-in</title></head>\n<body>\n<h1>" +
        text::escapedForMarkup(heading) + "</h1>\n";
    if (!note.empty()) {
        page += "<p>" + text::escapedForMarkup(note) + "</p>\n";
    }
    if (formCode) {
        page +=
            "<form method=\"post\" action=\"/device\">\n"
            "<p><label>Code <input name=\"user_code\" value=\"" +
            text::escapedForMarkup(*formCode) +
            "\" autocomplete=\"off\" required></label></p>\n"
            "<p><label>E-mail <input name=\"email\" type=\"email\" value=\"" +
            text::escapedForMarkup(email.value_or("")) +
            "\" required></label></p>\n"
            "<p><button name=\"decision\" value=\"approve\">Approve</button>\n"
            "<button name=\"decision\" value=\"deny\" formnovalidate>Deny</button></p>\n"
            "</form>\n";
    }
    page += "</body></html>\n";
    return page;
}

Response showDeviceForm(const Request& request, ServiceContext& context) {
    const std::string typed = request.queryValue("user_code").value_or("");
    if (typed.empty()) {
        return Response::html(
            devicePage("Sign in to Quorvane", "Enter the code your application shows.", "", {}));
    }
    const auto code = canonicalUserCode(typed);
    const auto authorization =
        code ? authorizationForUserCode(context.database, *code) : std::nullopt;
    if (!authorization || authorization->status != "pending" ||
        context.now() >= authorization->expiresAt) {
        return Response::html(devicePage("Sign in to Quorvane",
                                         "No sign-in is waiting for this code. Check it, or "
                                         "start again in your application.",
                                         typed, {}),
                              404);
    }
    return Response::html(devicePage("Sign in to " + authorization->clientName,
                                     "Check that " + authorization->clientName +
                                         " shows this code, then approve with your e-mail.",
                                     *code, {}));
}

Response decideDeviceAuthorization(const Request& request, ServiceContext& context) {
    const Fields fields = request.formFields();
    const std::string typed = fieldValue(fields, "user_code").value_or("");
    const std::string email = trimmed(fieldValue(fields, "email").value_or(""));
    const std::string decision = fieldValue(fields, "decision").value_or("");
    const auto code = canonicalUserCode(typed);
    Database& database = context.database;
    return database.transaction([&]() -> Response {
        const auto authorization = code ? authorizationForUserCode(database, *code) : std::nullopt;
        if (!authorization || authorization->status != "pending" ||
            context.now() >= authorization->expiresAt) {
            return Response::html(devicePage("Sign in to Quorvane",
                                             "No sign-in is waiting for this code. Check it, "
                                             "or start again in your application.",
                                             typed, email),
                                  404);
        }
        const SQLValue key = SQLValue::text(authorization->deviceCodeHash);
        if (decision == "deny") {
            database.execute(
                "UPDATE device_authorizations SET status = 'denied' WHERE device_code_hash = ?;",
                {key});
            return Response::html(devicePage(
                "Sign-in denied", authorization->clientName + " was not signed in.", {}, {}));
        }
        if (decision != "approve") {
            return Response::html(devicePage("Sign in to " + authorization->clientName,
                                             "Choose Approve or Deny.", *code, email),
                                  400);
        }
        if (!isPlausibleEmail(email)) {
            return Response::html(devicePage("Sign in to " + authorization->clientName,
                                             "Enter your e-mail address.", *code, email),
                                  400);
        }
        const AccountUser user = userForEmail(database, email, context.now());
        database.execute(
            "UPDATE device_authorizations SET status = 'approved', user_id = ?"
            " WHERE device_code_hash = ?;",
            {SQLValue::text(user.id), key});
        return Response::html(devicePage("Signed in",
                                         authorization->clientName + " is signed in as " +
                                             user.email + ". You can close this page.",
                                         {}, {}));
    });
}

}  // namespace

void addAccountRoutes(RouteTable& routes) {
    routes.add("POST", "/v1/auth/device/start", Access::open, startDeviceAuthorization);
    routes.add("POST", "/v1/auth/device/token", Access::open, pollForToken);
    routes.add("GET", "/device", Access::open, showDeviceForm);
    routes.add("POST", "/device", Access::open, decideDeviceAuthorization);
    routes.add("GET", "/v1/me", Access::signedIn,
               [](const Request& request, ServiceContext& context) {
                   const auto user = findUser(context.database, request.caller());
                   if (!user) {
                       throw ServiceError::notFound("user_not_found", "No such user.");
                   }
                   return Response::json({{"user", user->json()}});
               });
    routes.add("DELETE", "/v1/me/tokens/current", Access::signedIn,
               [](const Request& request, ServiceContext& context) {
                   // A signed-in route always came with the token.
                   revokeToken(context.database, request.bearerToken().value_or(""), context.now());
                   return Response::noContent();
               });
}

}  // namespace lexmoor::service
