#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "community/PostAuthor.h"
#include "service-client/WireReader.h"

namespace lexmoor {

// One comment on a post, identified by `id`.
struct PostComment {
    std::string id;
    PostAuthor author;
    std::string body;
    // Exactly as the service wrote it; never parsed.
    std::string createdAt;

    friend bool operator==(const PostComment&, const PostComment&) = default;
};

struct PostCommentDTO {
    std::string id;
    PostAuthorDTO author;
    std::string body;
    std::string createdAt;

    // Field for field, the author through PostAuthorDTO::model().
    PostComment model() const;
    static PostCommentDTO decodeWire(const wire::Reader& reader);
};

struct CommentsResponseDTO {
    std::vector<PostCommentDTO> comments;
    static CommentsResponseDTO decodeWire(const wire::Reader& reader);
};

struct CommentEnvelopeDTO {
    PostCommentDTO comment;
    static CommentEnvelopeDTO decodeWire(const wire::Reader& reader);
};

}  // namespace lexmoor

template <>
struct std::hash<lexmoor::PostComment> {
    std::size_t operator()(const lexmoor::PostComment& value) const noexcept;
};
