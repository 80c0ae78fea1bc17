#pragma once

#include <optional>
#include <string>

#include "model/Date.h"
#include "model/Json.h"

namespace lexmoor {

// One document seen in a writing application. The engine looks a document up first by
// `stableIdentifier`, then by `filePath`. Build with designated initializers; optional fields
// left out are absent. An empty optional text is present and differs from an absent one.
struct Document {
    std::string id{};
    std::optional<std::string> projectID{};
    // The application in which the document was first recorded.
    std::optional<std::string> applicationID{};
    std::string displayName{};
    // For a document reported by an outside provider: "<provider>:<provider's identifier>".
    std::optional<std::string> stableIdentifier{};
    std::optional<std::string> filePath{};
    Date createdAt{};
    Date lastSeenAt{};

    friend bool operator==(const Document&, const Document&) = default;

    static Document decodeJson(const json::Reader& reader);
    void encodeJson(json::Writer& writer) const;
};

}  // namespace lexmoor
