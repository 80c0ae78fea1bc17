#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/Date.h"
#include "service-client/WireReader.h"

namespace lexmoor {

// One Google Docs document as the paired add-on reported it through the service; identified
// by `id` (the service's record, not the Google Docs document).
struct GoogleDocsDocument {
    std::string id;
    std::string documentID;
    std::string name;
    std::int64_t wordCount = 0;
    // Whether the writer is working in the document now.
    bool focused = true;
    // The count when the current stretch of work began.
    std::int64_t focusedWordCount = 0;
    // ISO 8601 text, parsed only when needed.
    std::optional<std::string> focusedStartedAt = std::nullopt;
    std::optional<std::string> reportedAt = std::nullopt;

    // The count the current stretch of work began at: only for a focused document whose
    // start reads as an ISO 8601 time no earlier than `notBefore` (any start when absent).
    std::optional<std::int64_t> sessionBaseline(std::optional<Date> notBefore) const;

    friend bool operator==(const GoogleDocsDocument&, const GoogleDocsDocument&) = default;
};

struct GoogleDocsDocumentDTO {
    std::string id;
    std::string documentId;
    std::string name;
    std::int64_t wordCount = 0;
    std::optional<bool> focused;
    std::optional<std::int64_t> focusedWordCount;
    std::optional<std::string> focusedStartedAt;
    std::optional<std::string> reportedAt;

    // A report without "focused" counts as focused; without "focused_word_count" it began at 0.
    GoogleDocsDocument model() const;
    static GoogleDocsDocumentDTO decodeWire(const wire::Reader& reader);
};

struct GoogleDocsDocumentsResponseDTO {
    std::vector<GoogleDocsDocumentDTO> documents;
    static GoogleDocsDocumentsResponseDTO decodeWire(const wire::Reader& reader);
};

// The code the writer enters in the add-on and its expiry, both as the service wrote them.
struct GoogleDocsPairingDTO {
    std::string code;
    std::string expiresAt;
    static GoogleDocsPairingDTO decodeWire(const wire::Reader& reader);
};

}  // namespace lexmoor

template <>
struct std::hash<lexmoor::GoogleDocsDocument> {
    std::size_t operator()(const lexmoor::GoogleDocsDocument& value) const noexcept;
};
