// Google Docs: the writer's pairing code, the documents the paired add-on reports, and the
// add-on's own side of the exchange (pairing with the code, then reporting documents).
#include <sys/random.h>

#include <cstdint>
#include <string>

#include "community/ISO8601.h"
#include "model/LexmoorError.h"
#include "model/Uuid.h"
#include "service/Secrets.h"
#include "service/ServiceAreas.h"
#include "service/ServiceContext.h"
#include "service/ServiceError.h"
#include "store/Sha256.h"

namespace lexmoor::service {
namespace {

constexpr double kPairingLifetime = 600;

// Six digits from the system's cryptographic generator, evenly spread: a code is the only
// thing that stands between a stranger's add-on and a writer's account.
std::string randomPairingCode() {
    constexpr std::uint32_t kCodes = 1000000;
    // The largest multiple of kCodes that fits, so that no code is likelier than another.
    constexpr std::uint32_t kLimit = UINT32_MAX - UINT32_MAX % kCodes;
    std::uint32_t value = 0;
    do {
        if (getrandom(&value, sizeof value, 0) != static_cast<ssize_t>(sizeof value)) {
            throw LexmoorError::unsupported("No randomness for a pairing code.");
        }
    } while (value >= kLimit);
    std::string code = std::to_string(value % kCodes);
    return std::string(6 - code.size(), '0') + code;
}

json::Value documentJSON(const Row& row) {
    json::Value document = {
        {"id", row.string("id").value_or("")},
        {"document_id", row.string("document_id").value_or("")},
        {"name", row.string("name").value_or("")},
        {"word_count", row.int64("word_count").value_or(0)},
        {"focused", row.bool_("focused").value_or(false)},
        {"focused_word_count", row.int64("focused_word_count").value_or(0)},
    };
    for (const char* key : {"focused_started_at", "reported_at"}) {
        if (auto text = row.string(key)) {
            document[key] = *text;
        }
    }
    return document;
}

constexpr std::string_view kSelectDocuments =
    "SELECT id, document_id, name, word_count, focused, focused_word_count, focused_started_at,"
    " reported_at FROM google_docs_documents ";

// The writer behind the add-on token of this request; 401 without a live one. The writer's
// own bearer token does not do: the add-on holds only what pairing gave it.
std::string addOnWriter(const Request& request, ServiceContext& context) {
    const auto header = request.header("Authorization");
    constexpr std::string_view kScheme = "Bearer ";
    if (!header || !header->starts_with(kScheme) || header->size() == kScheme.size()) {
        throw ServiceError::unauthorized();
    }
    const auto user = context.database.scalar(
        "SELECT user_id FROM google_docs_addon_tokens WHERE token_hash = ? LIMIT 1;",
        {SQLValue::text(sha256Hex(std::string_view(*header).substr(kScheme.size())))});
    if (!user || user->isNull()) {
        throw ServiceError::unauthorized();
    }
    return *user->stringValue();
}

Response requestPairing(const Request& request, ServiceContext& context) {
    (void)request.jsonObject();  // the client sends {}; anything but an object is refused
    const std::string& writer = request.caller();
    const Date expiresAt = context.now().addingSeconds(kPairingLifetime);
    std::string code;
    context.database.transaction([&] {
        // One live code per writer, and no two writers share a live code.
        context.database.execute(
            "DELETE FROM google_docs_pairings WHERE user_id = ? OR expires_at <= ?;",
            {SQLValue::text(writer), SQLValue::date(context.now())});
        do {
            code = randomPairingCode();
        } while (context.database.scalar("SELECT 1 FROM google_docs_pairings WHERE code = ?;",
                                         {SQLValue::text(code)}));
        context.database.execute(
            "INSERT INTO google_docs_pairings (code, user_id, expires_at) VALUES (?, ?, ?);",
            {SQLValue::text(code), SQLValue::text(writer), SQLValue::date(expiresAt)});
    });
    return Response::json({{"code", code}, {"expires_at", ISO8601::string(expiresAt)}});
}

Response listDocuments(const Request& request, ServiceContext& context) {
    json::Value documents = json::Value::array();
    for (const Row& row : context.database.query(
             std::string(kSelectDocuments) + "WHERE user_id = ? ORDER BY position;",
             {SQLValue::text(request.caller())})) {
        documents.push_back(documentJSON(row));
    }
    return Response::json({{"documents", std::move(documents)}});
}

Response disconnect(const Request& request, ServiceContext& context) {
    const SQLValue writer = SQLValue::text(request.caller());
    context.database.transaction([&] {
        for (const char* table :
             {"google_docs_pairings", "google_docs_addon_tokens", "google_docs_documents"}) {
            context.database.execute(std::string("DELETE FROM ") + table + " WHERE user_id = ?;",
                                     {writer});
        }
    });
    return Response::noContent();
}

Response addOnPair(const Request& request, ServiceContext& context) {
    // The reader points into the object, so the object must outlive it.
    const json::Value object = request.jsonObject();
    const json::Reader body(object, json::kFileOptions);
    const auto code = body.required<std::string>("code");
    const auto pairing = context.database.queryOne(
        "SELECT user_id, expires_at FROM google_docs_pairings WHERE code = ? LIMIT 1;",
        {SQLValue::text(code)});
    if (!pairing) {
        throw ServiceError(404, "invalid_code", "No pairing has this code.");
    }
    if (pairing->date("expires_at").value_or(Date(0)) <= context.now()) {
        throw ServiceError(410, "code_expired", "This code has expired. Ask for a new one.");
    }
    const std::string writer = pairing->string("user_id").value_or("");
    const std::string token = randomToken();
    context.database.transaction([&] {
        // A code pairs once.
        context.database.execute("DELETE FROM google_docs_pairings WHERE code = ?;",
                                 {SQLValue::text(code)});
        context.database.execute(
            "INSERT INTO google_docs_addon_tokens (token_hash, user_id, created_at)"
            " VALUES (?, ?, ?);",
            {SQLValue::text(sha256Hex(token)), SQLValue::text(writer),
             SQLValue::date(context.now())});
    });
    return Response::json({{"addon_token", token}});
}

Response addOnReport(const Request& request, ServiceContext& context) {
    const std::string writer = addOnWriter(request, context);
    // The reader points into the object, so the object must outlive it.
    const json::Value object = request.jsonObject();
    const json::Reader body(object, json::kFileOptions);
    const auto documentID = body.required<std::string>("document_id");
    const auto name = body.required<std::string>("name");
    const auto wordCount = body.required<std::int64_t>("word_count");
    const auto focused = body.required<bool>("focused");
    if (documentID.empty() || wordCount < 0) {
        throw ServiceError::invalidRequest("A report needs a document and a count of 0 or more.");
    }
    const std::string now = ISO8601::string(context.now());
    return context.database.transaction([&] {
        const auto existing = context.database.queryOne(
            "SELECT id, focused FROM google_docs_documents WHERE user_id = ? AND document_id = ?"
            " LIMIT 1;",
            {SQLValue::text(writer), SQLValue::text(documentID)});
        std::string id;
        if (!existing) {
            id = makeUUIDString();
            context.database.execute(
                "INSERT INTO google_docs_documents (id, user_id, document_id, name, word_count,"
                " focused, focused_word_count, position) VALUES (?, ?, ?, ?, ?, 0, 0,"
                " (SELECT COALESCE(MAX(position), 0) + 1 FROM google_docs_documents));",
                {SQLValue::text(id), SQLValue::text(writer), SQLValue::text(documentID),
                 SQLValue::text(name), SQLValue::integer(wordCount)});
        } else {
            id = existing->string("id").value_or("");
        }
        const bool wasFocused = existing && existing->bool_("focused").value_or(false);
        if (focused && !wasFocused) {
            // Focus begins: the count the writer starts this stretch from.
            context.database.execute(
                "UPDATE google_docs_documents SET focused_started_at = ?, focused_word_count = ?"
                " WHERE id = ?;",
                {SQLValue::text(now), SQLValue::integer(wordCount), SQLValue::text(id)});
        }
        context.database.execute(
            "UPDATE google_docs_documents SET name = ?, word_count = ?, focused = ?,"
            " reported_at = ? WHERE id = ?;",
            {SQLValue::text(name), SQLValue::integer(wordCount), SQLValue::bool_(focused),
             SQLValue::text(now), SQLValue::text(id)});
        const auto row = context.database.queryOne(
            std::string(kSelectDocuments) + "WHERE id = ? LIMIT 1;", {SQLValue::text(id)});
        return Response::json({{"document", documentJSON(*row)}});
    });
}

}  // namespace

std::vector<Migration> googleDocsMigrations() {
    return {{34, "google docs", [](Database& database) {
                 // Live pairing codes; a code is gone once used or replaced.
                 database.execute(
                     "CREATE TABLE google_docs_pairings ("
                     " code TEXT PRIMARY KEY,"
                     " user_id TEXT NOT NULL REFERENCES users(id),"
                     " expires_at REAL NOT NULL);");
                 // Add-on tokens by their SHA-256 only.
                 database.execute(
                     "CREATE TABLE google_docs_addon_tokens ("
                     " token_hash TEXT PRIMARY KEY,"
                     " user_id TEXT NOT NULL REFERENCES users(id),"
                     " created_at REAL NOT NULL);");
                 // position: the order documents were first reported in.
                 database.execute(
                     "CREATE TABLE google_docs_documents ("
                     " id TEXT PRIMARY KEY,"
                     " user_id TEXT NOT NULL REFERENCES users(id),"
                     " document_id TEXT NOT NULL,"
                     " name TEXT NOT NULL,"
                     " word_count INTEGER NOT NULL,"
                     " focused INTEGER NOT NULL,"
                     " focused_word_count INTEGER NOT NULL,"
                     " focused_started_at TEXT,"
                     " reported_at TEXT,"
                     " position INTEGER NOT NULL,"
                     " UNIQUE (user_id, document_id));");
             }}};
}

void addGoogleDocsRoutes(RouteTable& routes) {
    routes.add("POST", "/v1/integrations/google-docs/pairing", Access::signedIn, requestPairing);
    routes.add("GET", "/v1/integrations/google-docs", Access::signedIn, listDocuments);
    routes.add("DELETE", "/v1/integrations/google-docs", Access::signedIn, disconnect);
    // The add-on shows who it is with its own token, checked by the handler.
    routes.add("POST", "/addon/v1/pair", Access::open, addOnPair);
    routes.add("POST", "/addon/v1/documents", Access::open, addOnReport);
}

}  // namespace lexmoor::service
