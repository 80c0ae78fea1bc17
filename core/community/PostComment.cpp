#include "community/PostComment.h"

#include "model/HashCombine.h"

namespace lexmoor {

PostCommentDTO PostCommentDTO::decodeWire(const wire::Reader& reader) {
    return PostCommentDTO{
        reader.required<std::string>("id"), reader.required<PostAuthorDTO>("author"),
        reader.required<std::string>("body"), reader.required<std::string>("createdAt")};
}

PostComment PostCommentDTO::model() const {
    return PostComment{id, author.model(), body, createdAt};
}

CommentsResponseDTO CommentsResponseDTO::decodeWire(const wire::Reader& reader) {
    return CommentsResponseDTO{reader.required<std::vector<PostCommentDTO>>("comments")};
}

CommentEnvelopeDTO CommentEnvelopeDTO::decodeWire(const wire::Reader& reader) {
    return CommentEnvelopeDTO{reader.required<PostCommentDTO>("comment")};
}

}  // namespace lexmoor

std::size_t std::hash<lexmoor::PostComment>::operator()(
    const lexmoor::PostComment& value) const noexcept {
    return lexmoor::HashCombiner()
        .add(value.id)
        .add(value.author)
        .add(value.body)
        .add(value.createdAt)
        .value();
}
