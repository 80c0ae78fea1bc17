#include "community/BookLink.h"

#include "model/HashCombine.h"

namespace lexmoor {

BookLink BookDTO::model() const {
    return BookLink{id, title, author, isbn, url, coverUrl};
}

BookDTO BookDTO::decodeWire(const wire::Reader& reader) {
    return BookDTO{
        reader.required<std::string>("id"),     reader.required<std::string>("title"),
        reader.optional<std::string>("author"), reader.optional<std::string>("isbn"),
        reader.optional<std::string>("url"),    reader.optional<std::string>("coverUrl")};
}

BooksResponseDTO BooksResponseDTO::decodeWire(const wire::Reader& reader) {
    return BooksResponseDTO{reader.required<std::vector<BookDTO>>("books")};
}

BookEnvelopeDTO BookEnvelopeDTO::decodeWire(const wire::Reader& reader) {
    return BookEnvelopeDTO{reader.required<BookDTO>("book")};
}

}  // namespace lexmoor

std::size_t std::hash<lexmoor::BookLink>::operator()(
    const lexmoor::BookLink& value) const noexcept {
    return lexmoor::HashCombiner()
        .add(value.id)
        .add(value.title)
        .add(value.author)
        .add(value.isbn)
        .add(value.url)
        .add(value.coverPath)
        .value();
}
