#include "community/Post.h"

#include "model/HashCombine.h"

namespace lexmoor {

PostDTO PostDTO::decodeWire(const wire::Reader& reader) {
    return PostDTO{
        reader.required<std::string>("id"),       reader.required<std::string>("title"),
        reader.required<PostAuthorDTO>("author"), reader.required<std::int64_t>("wordCount"),
        reader.required<std::int64_t>("likes"),   reader.required<std::int64_t>("comments"),
        reader.required<std::int64_t>("views"),   reader.optional<bool>("viewerLiked"),
        reader.optional<bool>("viewerCanEdit"),   reader.required<std::string>("createdAt"),
        reader.optional<std::string>("excerpt"),  reader.optional<std::string>("html"),
        reader.optional<std::string>("markdown")};
}

Post PostDTO::model() const {
    return Post{id,
                title,
                author.model(),
                wordCount,
                likes,
                comments,
                views,
                viewerLiked.value_or(false),
                viewerCanEdit.value_or(false),
                createdAt,
                excerpt,
                html,
                markdown};
}

PostsResponseDTO PostsResponseDTO::decodeWire(const wire::Reader& reader) {
    return PostsResponseDTO{reader.required<std::vector<PostDTO>>("posts")};
}

PostEnvelopeDTO PostEnvelopeDTO::decodeWire(const wire::Reader& reader) {
    return PostEnvelopeDTO{reader.required<PostDTO>("post")};
}

LikeResponseDTO LikeResponseDTO::decodeWire(const wire::Reader& reader) {
    return LikeResponseDTO{reader.required<bool>("liked"), reader.required<std::int64_t>("likes")};
}

ReportResponseDTO ReportResponseDTO::decodeWire(const wire::Reader& reader) {
    return ReportResponseDTO{reader.required<bool>("reported")};
}

}  // namespace lexmoor

std::size_t std::hash<lexmoor::Post>::operator()(const lexmoor::Post& value) const noexcept {
    return lexmoor::HashCombiner()
        .add(value.id)
        .add(value.title)
        .add(value.author)
        .add(value.wordCount)
        .add(value.likes)
        .add(value.comments)
        .add(value.views)
        .add(value.viewerLiked)
        .add(value.viewerCanEdit)
        .add(value.createdAt)
        .add(value.excerpt)
        .add(value.html)
        .add(value.markdown)
        .value();
}
