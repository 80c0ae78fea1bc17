#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "model/Json.h"

namespace lexmoor {

// One document as an adapter reports it (the document in front, or one of the open ones).
// Kept in memory only. Build with designated initializers; every field but `displayName` left
// out is absent.
struct ActiveDocumentInfo {
    // Never empty when an adapter reports a document.
    std::string displayName{};
    // Stays the same for the same document from one report to the next.
    std::optional<std::string> stableIdentifier{};
    std::optional<std::string> filePath{};
    std::optional<std::int64_t> wordCount{};
    std::optional<std::int64_t> characterCount{};
    std::optional<std::int64_t> pageCount{};

    friend bool operator==(const ActiveDocumentInfo&, const ActiveDocumentInfo&) = default;

    static ActiveDocumentInfo decodeJson(const json::Reader& reader);
    void encodeJson(json::Writer& writer) const;
};

}  // namespace lexmoor
