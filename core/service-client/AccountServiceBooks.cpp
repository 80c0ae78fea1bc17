#include <exception>
#include <string_view>

#include "service-client/AccountService.h"
#include "service-client/CommunityCalls.h"
#include "service-client/ServiceAddress.h"

namespace lexmoor {

using community::segment;

namespace {

std::vector<BookLink> models(const BooksResponseDTO& reply) {
    std::vector<BookLink> books;
    books.reserve(reply.books.size());
    for (const auto& book : reply.books) {
        books.push_back(book.model());
    }
    return books;
}

std::vector<AuthorSummary> models(const AuthorsResponseDTO& reply) {
    std::vector<AuthorSummary> authors;
    authors.reserve(reply.authors.size());
    for (const auto& author : reply.authors) {
        authors.push_back(author.model());
    }
    return authors;
}

// Blanks and tabs only: a line break the writer typed is part of the search.
std::string_view trimBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

std::vector<BookLink> AccountService::myBooks(std::stop_token stop) {
    return models(api().get<BooksResponseDTO>("/v1/me/books", stop));
}

std::vector<BookLink> AccountService::publicBooks(const std::string& username,
                                                  std::stop_token stop) {
    return models(api().get<BooksResponseDTO>("/v1/users/" + segment(username) + "/books", stop));
}

BookLink AccountService::addBook(const std::string& source, std::stop_token stop) {
    const json::Value body = {{"source", source}};
    return api().post<BookEnvelopeDTO>("/v1/me/books", body, stop).book.model();
}

void AccountService::deleteBook(const std::string& id, std::stop_token stop) {
    api().perform("DELETE", "/v1/me/books/" + segment(id), std::nullopt, stop);
}

std::optional<std::string> AccountService::absoluteURL(const std::string& pathOrAddress) const {
    // Only resolved here, never requested: whoever loads the address checks its scheme.
    auto resolved = address::resolve(configuration_.apiBaseURL, pathOrAddress);
    if (!resolved) {
        return std::nullopt;
    }
    return std::move(resolved->url);
}

std::vector<AuthorSummary> AccountService::authors(const std::string& query, std::stop_token stop) {
    const std::string_view search = trimBlanks(query);
    // The whole search is one query value: an "&" or "+" the writer typed is searched for,
    // not read by the service as a second parameter or a blank.
    const std::string path = search.empty()
                                 ? std::string("/v1/authors")
                                 : "/v1/authors?q=" + PathSegmentEncoder::encodeQueryValue(search);
    return models(api().get<AuthorsResponseDTO>(path, stop));
}

std::vector<AuthorSummary> AccountService::suggestedAuthors(std::stop_token stop) {
    return models(api().get<AuthorsResponseDTO>("/v1/authors/suggested", stop));
}

std::optional<std::set<std::string>> AccountService::followingUsernames(std::stop_token stop) {
    if (!isSignedIn()) {
        return std::set<std::string>{};
    }
    try {
        const auto username = myCommunityProfile(stop).username;
        // An empty name would ask for "/v1/users//following", another route.
        if (!username || username->empty()) {
            return std::set<std::string>{};
        }
        const auto reply =
            api().get<FollowingResponseDTO>("/v1/users/" + segment(*username) + "/following", stop);
        const auto names = reply.usernames();
        return std::set<std::string>(names.begin(), names.end());
    } catch (const std::exception&) {
        // Absent, not empty: a failed request must not read as "follows nobody".
        return std::nullopt;
    }
}

}  // namespace lexmoor
