#include "community/PostAuthor.h"

#include "model/HashCombine.h"

namespace lexmoor {

PostAuthorDTO PostAuthorDTO::decodeWire(const wire::Reader& reader) {
    return PostAuthorDTO{
        reader.optional<std::string>("username"), reader.optional<std::string>("displayName"),
        reader.optional<std::string>("penName"), reader.optional<std::string>("avatarUrl")};
}

PostAuthor PostAuthorDTO::model() const {
    return PostAuthor{username, displayName.value_or(username.value_or(std::string())), penName,
                      avatarUrl};
}

}  // namespace lexmoor

std::size_t std::hash<lexmoor::PostAuthor>::operator()(
    const lexmoor::PostAuthor& value) const noexcept {
    return lexmoor::HashCombiner()
        .add(value.username)
        .add(value.displayName)
        .add(value.penName)
        .add(value.avatarURL)
        .value();
}
