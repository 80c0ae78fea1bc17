// Community books and authors: the writers' books (added from an ISBN or a book's web
// address), the author search and the suggested authors.
#include <string>
#include <vector>

#include "model/Uuid.h"
#include "service-client/ServiceAddress.h"
#include "service/CommunityStore.h"
#include "service/ServiceAreas.h"
#include "service/ServiceError.h"

namespace lexmoor::service {
namespace {

constexpr std::int64_t kSearchLimit = 50;
constexpr std::int64_t kSuggestionLimit = 20;

// The digits of an ISBN-10 or ISBN-13 whose check digit holds (hyphens and blanks ignored).
std::optional<std::string> isbn(std::string_view source) {
    std::string digits;
    for (const char c : source) {
        if (c == '-' || c == ' ') {
            continue;
        }
        digits.push_back(c == 'x' ? 'X' : c);
    }
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (digits.size() == 10) {
        int sum = 0;
        for (std::size_t i = 0; i < 10; ++i) {
            int value = 0;
            if (digit(digits[i])) {
                value = digits[i] - '0';
            } else if (digits[i] == 'X' && i == 9) {
                value = 10;
            } else {
                return std::nullopt;
            }
            sum += static_cast<int>(10 - i) * value;
        }
        return sum % 11 == 0 ? std::optional(digits) : std::nullopt;
    }
    if (digits.size() == 13) {
        int sum = 0;
        for (std::size_t i = 0; i < 13; ++i) {
            if (!digit(digits[i])) {
                return std::nullopt;
            }
            sum += (i % 2 == 0 ? 1 : 3) * (digits[i] - '0');
        }
        return sum % 10 == 0 ? std::optional(digits) : std::nullopt;
    }
    return std::nullopt;
}

json::Value bookJSON(const Row& row) {
    json::Value book = {{"id", row.string("id").value_or("")},
                        {"title", row.string("title").value_or("")}};
    for (const char* key : {"author", "isbn", "url", "cover_url"}) {
        if (auto value = row.string(key)) {
            book[key] = *value;
        }
    }
    return book;
}

constexpr std::string_view kSelectBooks =
    "SELECT id, title, author, isbn, url, cover_url FROM books ";

Response bookList(ServiceContext& context, const std::string& userID) {
    json::Value books = json::Value::array();
    for (const Row& row : context.database.query(
             std::string(kSelectBooks) + "WHERE user_id = ? ORDER BY created_seconds, rowid;",
             {SQLValue::text(userID)})) {
        books.push_back(bookJSON(row));
    }
    return Response::json({{"books", std::move(books)}});
}

// Public profiles with a username, as authors: the writer title comes from the published
// identity.
constexpr std::string_view kSelectAuthors =
    "SELECT username, display_name, pen_name, avatar_url,"
    " json_extract(identity, '$.title') AS title FROM profiles"
    " WHERE username IS NOT NULL AND profile_visibility = 'public' ";

Response authorList(ServiceContext& context, std::string_view where,
                    const Database::Parameters& parameters) {
    json::Value authors = json::Value::array();
    for (const Row& row :
         context.database.query(std::string(kSelectAuthors) + std::string(where), parameters)) {
        json::Value author = json::Value::object();
        for (const char* key : {"username", "display_name", "pen_name", "avatar_url"}) {
            if (auto value = row.string(key)) {
                author[key] = *value;
            }
        }
        // An identity title that is not text is no title.
        if (const auto title = row["title"]; title.kind() == SQLValue::Kind::text) {
            author["title"] = *title.stringValue();
        }
        authors.push_back(std::move(author));
    }
    return Response::json({{"authors", std::move(authors)}});
}

}  // namespace

std::vector<Migration> bookMigrations() {
    return {{14, "community_books", [](Database& database) {
                 database.execute(
                     "CREATE TABLE books ("
                     " id TEXT PRIMARY KEY,"
                     " user_id TEXT NOT NULL REFERENCES users(id),"
                     " title TEXT NOT NULL, author TEXT, isbn TEXT, url TEXT, cover_url TEXT,"
                     " created_seconds REAL NOT NULL);");
             }}};
}

void addBookRoutes(RouteTable& routes) {
    routes.add("GET", "/v1/me/books", Access::signedIn,
               [](const Request& request, ServiceContext& context) {
                   return bookList(context, request.caller());
               });
    routes.add("GET", "/v1/users/{username}/books", Access::open,
               [](const Request& request, ServiceContext& context) {
                   return bookList(context, community::visibleProfile(context.database,
                                                                      request.parameter("username"),
                                                                      request.callerID)
                                                .userID);
               });
    routes.add("POST", "/v1/me/books", Access::signedIn,
               [](const Request& request, ServiceContext& context) {
                   const json::Value body = request.jsonObject();
                   const auto source =
                       json::Reader(body, json::kFileOptions).required<std::string>("source");
                   std::string title;
                   std::optional<std::string> number = isbn(source);
                   std::optional<std::string> url;
                   if (number) {
                       title = "ISBN " + *number;
                   } else if (const auto parsed = address::parse(source);
                              parsed && (parsed->scheme == "http" || parsed->scheme == "https") &&
                              !parsed->host.empty()) {
                       url = parsed->url;
                       title = parsed->host;
                   } else {
                       throw ServiceError(422, "unrecognized_source",
                                          "Give an ISBN or the address of the book's page.");
                   }
                   const std::string id = makeUUIDString();
                   context.database.execute(
                       "INSERT INTO books (id, user_id, title, isbn, url, created_seconds)"
                       " VALUES (?, ?, ?, ?, ?, ?);",
                       {SQLValue::text(id), SQLValue::text(request.caller()), SQLValue::text(title),
                        number ? SQLValue::text(*number) : SQLValue::null(),
                        url ? SQLValue::text(*url) : SQLValue::null(),
                        SQLValue::real(context.now().secondsSince1970())});
                   const auto row = context.database.queryOne(
                       std::string(kSelectBooks) + "WHERE id = ? LIMIT 1;", {SQLValue::text(id)});
                   return Response::json({{"book", bookJSON(*row)}}, 201);
               });
    routes.add("DELETE", "/v1/me/books/{id}", Access::signedIn,
               [](const Request& request, ServiceContext& context) {
                   if (context.database.execute("DELETE FROM books WHERE id = ? AND user_id = ?;",
                                                {SQLValue::text(request.parameter("id")),
                                                 SQLValue::text(request.caller())}) == 0) {
                       throw ServiceError::notFound("book_not_found", "No such book.");
                   }
                   return Response::noContent();
               });
    routes.add("GET", "/v1/authors", Access::open,
               [](const Request& request, ServiceContext& context) {
                   const auto query = request.queryValue("q").value_or("");
                   if (query.empty()) {
                       return authorList(context, "ORDER BY username LIMIT ?;",
                                         {SQLValue::integer(kSearchLimit)});
                   }
                   // Without regard to letter case, the search text taken literally.
                   return authorList(context,
                                     "AND (instr(lower(username), lower(?1)) > 0"
                                     " OR instr(lower(COALESCE(display_name, '')), lower(?1)) > 0"
                                     " OR instr(lower(COALESCE(pen_name, '')), lower(?1)) > 0)"
                                     " ORDER BY username LIMIT ?2;",
                                     {SQLValue::text(query), SQLValue::integer(kSearchLimit)});
               });
    routes.add("GET", "/v1/authors/suggested", Access::open,
               [](const Request& request, ServiceContext& context) {
                   return authorList(context,
                                     "AND user_id != ?1 AND user_id NOT IN"
                                     " (SELECT followee_id FROM follows WHERE follower_id = ?1)"
                                     " ORDER BY username LIMIT ?2;",
                                     {SQLValue::text(request.callerID.value_or("")),
                                      SQLValue::integer(kSuggestionLimit)});
               });
}

}  // namespace lexmoor::service
