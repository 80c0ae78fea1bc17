#include "community/AuthorLink.h"

#include "model/HashCombine.h"

namespace lexmoor {

std::string_view AuthorLink::systemImage() const {
    if (kind == "newsletter") {
        return "envelope";
    }
    if (kind == "social") {
        return "person.2";
    }
    if (kind == "book") {
        return "book";
    }
    if (kind == "website") {
        return "globe";
    }
    return "link";
}

AuthorLink AuthorLink::decodeWire(const wire::Reader& reader) {
    return AuthorLink{reader.optional<std::string>("id"), reader.required<std::string>("label"),
                      reader.required<std::string>("url"), reader.required<std::string>("kind")};
}

AuthorLink AuthorLink::decodeJson(const json::Reader& reader) {
    return AuthorLink{reader.optional<std::string>("id"), reader.required<std::string>("label"),
                      reader.required<std::string>("url"), reader.required<std::string>("kind")};
}

void AuthorLink::encodeJson(json::Writer& writer) const {
    writer.optional("id", remoteID);
    writer.required("label", label);
    writer.required("url", url);
    writer.required("kind", kind);
}

}  // namespace lexmoor

std::size_t std::hash<lexmoor::AuthorLink>::operator()(
    const lexmoor::AuthorLink& value) const noexcept {
    return lexmoor::HashCombiner()
        .add(value.remoteID)
        .add(value.label)
        .add(value.url)
        .add(value.kind)
        .value();
}
