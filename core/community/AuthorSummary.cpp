#include "community/AuthorSummary.h"

#include "model/HashCombine.h"

namespace lexmoor {

AuthorSummary AuthorSummaryDTO::model() const {
    return AuthorSummary{username, displayName.value_or(username.value_or(std::string())), penName,
                         avatarUrl, title};
}

AuthorSummaryDTO AuthorSummaryDTO::decodeWire(const wire::Reader& reader) {
    return AuthorSummaryDTO{
        reader.optional<std::string>("username"), reader.optional<std::string>("displayName"),
        reader.optional<std::string>("penName"), reader.optional<std::string>("avatarUrl"),
        reader.optional<std::string>("title")};
}

AuthorsResponseDTO AuthorsResponseDTO::decodeWire(const wire::Reader& reader) {
    return AuthorsResponseDTO{reader.required<std::vector<AuthorSummaryDTO>>("authors")};
}

}  // namespace lexmoor

std::size_t std::hash<lexmoor::AuthorSummary>::operator()(
    const lexmoor::AuthorSummary& value) const noexcept {
    return lexmoor::HashCombiner()
        .add(value.username)
        .add(value.displayName)
        .add(value.penName)
        .add(value.avatarURL)
        .add(value.title)
        .value();
}
