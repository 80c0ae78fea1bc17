#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "community/WriterName.h"
#include "service-client/WireReader.h"

namespace lexmoor {

// The writer shown on a post or a comment.
struct PostAuthor {
    std::optional<std::string> username = std::nullopt;
    std::string displayName;
    std::optional<std::string> penName = std::nullopt;
    // Kept as sent; loaded only through webURL().
    std::optional<std::string> avatarURL = std::nullopt;

    // The pen name when present and not empty, else the display name.
    const std::string& name() const { return writerName(penName, displayName); }

    friend bool operator==(const PostAuthor&, const PostAuthor&) = default;
};

// An author object; every key optional.
struct PostAuthorDTO {
    std::optional<std::string> username;
    std::optional<std::string> displayName;
    std::optional<std::string> penName;
    std::optional<std::string> avatarUrl;

    // The display name falls back to the user name, then to the empty text; a present but
    // empty display name is kept.
    PostAuthor model() const;
    static PostAuthorDTO decodeWire(const wire::Reader& reader);
};

}  // namespace lexmoor

template <>
struct std::hash<lexmoor::PostAuthor> {
    std::size_t operator()(const lexmoor::PostAuthor& value) const noexcept;
};
