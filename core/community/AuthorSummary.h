#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "community/WriterName.h"
#include "service-client/WireReader.h"

namespace lexmoor {

// One writer as the discover screen lists them.
struct AuthorSummary {
    std::optional<std::string> username = std::nullopt;
    std::string displayName;
    std::optional<std::string> penName = std::nullopt;
    // Kept as sent; loaded only through webURL().
    std::optional<std::string> avatarURL = std::nullopt;
    std::optional<std::string> title = std::nullopt;

    // `username` when present (even empty), else `displayName`.
    const std::string& id() const { return username ? *username : displayName; }
    // `penName` when present and not empty, else `displayName`.
    const std::string& name() const { return writerName(penName, displayName); }

    friend bool operator==(const AuthorSummary&, const AuthorSummary&) = default;
};

struct AuthorSummaryDTO {
    std::optional<std::string> username;
    std::optional<std::string> displayName;
    std::optional<std::string> penName;
    std::optional<std::string> avatarUrl;
    std::optional<std::string> title;

    // The display name falls back to the user name, then to the empty text.
    AuthorSummary model() const;
    static AuthorSummaryDTO decodeWire(const wire::Reader& reader);
};

struct AuthorsResponseDTO {
    std::vector<AuthorSummaryDTO> authors;
    static AuthorsResponseDTO decodeWire(const wire::Reader& reader);
};

}  // namespace lexmoor

template <>
struct std::hash<lexmoor::AuthorSummary> {
    std::size_t operator()(const lexmoor::AuthorSummary& value) const noexcept;
};
