#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "model/Json.h"
#include "service-client/WireReader.h"

namespace lexmoor {

// One link of an author page. `url` is kept exactly as given; it is opened only through
// webURL().
struct AuthorLink {
    // The service's identifier; absent for a link the service has not stored yet.
    std::optional<std::string> remoteID = std::nullopt;
    std::string label;
    std::string url;
    // An open set ("website", "newsletter", "social", "book", "other", or anything else).
    std::string kind;

    // `remoteID` when present (even empty), else `url`.
    const std::string& id() const { return remoteID ? *remoteID : url; }
    // The symbol drawn beside the link, by exact comparison of `kind`; "link" for others.
    std::string_view systemImage() const;

    friend bool operator==(const AuthorLink&, const AuthorLink&) = default;

    // Wire keys "id" (optional), "label", "url", "kind".
    static AuthorLink decodeWire(const wire::Reader& reader);
    // The same keys; "id" only when `remoteID` is present.
    static AuthorLink decodeJson(const json::Reader& reader);
    void encodeJson(json::Writer& writer) const;
};

}  // namespace lexmoor

template <>
struct std::hash<lexmoor::AuthorLink> {
    std::size_t operator()(const lexmoor::AuthorLink& value) const noexcept;
};
