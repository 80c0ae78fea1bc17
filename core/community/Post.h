#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "community/PostAuthor.h"
#include "service-client/ReplySize.h"
#include "service-client/WireReader.h"

namespace lexmoor {

// One published post as the viewer sees it. Identified by `id`; equality covers every field,
// so a changed count or viewer flag makes a different post.
struct Post {
    std::string id;
    std::string title;
    PostAuthor author;
    std::int64_t wordCount = 0;
    std::int64_t likes = 0;
    std::int64_t comments = 0;
    std::int64_t views = 0;
    bool viewerLiked = false;
    bool viewerCanEdit = false;
    // Exactly as the service wrote it; never parsed.
    std::string createdAt;
    std::optional<std::string> excerpt = std::nullopt;
    // The body as an HTML fragment.
    std::optional<std::string> html = std::nullopt;
    std::optional<std::string> markdown = std::nullopt;

    friend bool operator==(const Post&, const Post&) = default;
};

struct PostDTO {
    std::string id;
    std::string title;
    PostAuthorDTO author;
    std::int64_t wordCount = 0;
    std::int64_t likes = 0;
    std::int64_t comments = 0;
    std::int64_t views = 0;
    std::optional<bool> viewerLiked;
    std::optional<bool> viewerCanEdit;
    std::string createdAt;
    std::optional<std::string> excerpt;
    std::optional<std::string> html;
    std::optional<std::string> markdown;

    // Absent viewer flags read as false.
    Post model() const;
    static PostDTO decodeWire(const wire::Reader& reader);
};

struct PostsResponseDTO {
    static constexpr wire::ReplySize kReplySize = wire::ReplySize::postList;
    std::vector<PostDTO> posts;
    static PostsResponseDTO decodeWire(const wire::Reader& reader);
};

struct PostEnvelopeDTO {
    PostDTO post;
    static PostEnvelopeDTO decodeWire(const wire::Reader& reader);
};

// The viewer's like state and the post's like count after a like call.
struct LikeResponseDTO {
    bool liked = false;
    std::int64_t likes = 0;
    static LikeResponseDTO decodeWire(const wire::Reader& reader);
};

// Only has to decode; the value itself is never examined.
struct ReportResponseDTO {
    bool reported = false;
    static ReportResponseDTO decodeWire(const wire::Reader& reader);
};

}  // namespace lexmoor

template <>
struct std::hash<lexmoor::Post> {
    std::size_t operator()(const lexmoor::Post& value) const noexcept;
};
