#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "service-client/WireReader.h"

namespace lexmoor {

// A book on an author page, identified by `id`.
struct BookLink {
    std::string id;
    std::string title;
    std::optional<std::string> author = std::nullopt;
    // Kept unchanged; no format check.
    std::optional<std::string> isbn = std::nullopt;
    // Kept as sent; opened only through webURL().
    std::optional<std::string> url = std::nullopt;
    // The cover's address exactly as the service sent it, usually a path on the service;
    // resolved against the service's address only when a cover is shown.
    std::optional<std::string> coverPath = std::nullopt;

    friend bool operator==(const BookLink&, const BookLink&) = default;
};

struct BookDTO {
    std::string id;
    std::string title;
    std::optional<std::string> author;
    std::optional<std::string> isbn;
    std::optional<std::string> url;
    std::optional<std::string> coverUrl;

    BookLink model() const;
    static BookDTO decodeWire(const wire::Reader& reader);
};

struct BooksResponseDTO {
    std::vector<BookDTO> books;
    static BooksResponseDTO decodeWire(const wire::Reader& reader);
};

struct BookEnvelopeDTO {
    BookDTO book;
    static BookEnvelopeDTO decodeWire(const wire::Reader& reader);
};

}  // namespace lexmoor

template <>
struct std::hash<lexmoor::BookLink> {
    std::size_t operator()(const lexmoor::BookLink& value) const noexcept;
};
