#include "community/GoogleDocsDocument.h"

#include "community/ISO8601.h"
#include "model/HashCombine.h"

namespace lexmoor {

std::optional<std::int64_t> GoogleDocsDocument::sessionBaseline(
    std::optional<Date> notBefore) const {
    if (!focused || !focusedStartedAt) {
        return std::nullopt;
    }
    const std::optional<Date> start = ISO8601::date(*focusedStartedAt);
    if (!start) {
        return std::nullopt;
    }
    if (notBefore && *start < *notBefore) {
        return std::nullopt;
    }
    return focusedWordCount;
}

GoogleDocsDocument GoogleDocsDocumentDTO::model() const {
    return GoogleDocsDocument{id,
                              documentId,
                              name,
                              wordCount,
                              focused.value_or(true),
                              focusedWordCount.value_or(0),
                              focusedStartedAt,
                              reportedAt};
}

GoogleDocsDocumentDTO GoogleDocsDocumentDTO::decodeWire(const wire::Reader& reader) {
    return GoogleDocsDocumentDTO{reader.required<std::string>("id"),
                                 reader.required<std::string>("documentId"),
                                 reader.required<std::string>("name"),
                                 reader.required<std::int64_t>("wordCount"),
                                 reader.optional<bool>("focused"),
                                 reader.optional<std::int64_t>("focusedWordCount"),
                                 reader.optional<std::string>("focusedStartedAt"),
                                 reader.optional<std::string>("reportedAt")};
}

GoogleDocsDocumentsResponseDTO GoogleDocsDocumentsResponseDTO::decodeWire(
    const wire::Reader& reader) {
    return GoogleDocsDocumentsResponseDTO{
        reader.required<std::vector<GoogleDocsDocumentDTO>>("documents")};
}

GoogleDocsPairingDTO GoogleDocsPairingDTO::decodeWire(const wire::Reader& reader) {
    return GoogleDocsPairingDTO{reader.required<std::string>("code"),
                                reader.required<std::string>("expiresAt")};
}

}  // namespace lexmoor

std::size_t std::hash<lexmoor::GoogleDocsDocument>::operator()(
    const lexmoor::GoogleDocsDocument& value) const noexcept {
    return lexmoor::HashCombiner()
        .add(value.id)
        .add(value.documentID)
        .add(value.name)
        .add(value.wordCount)
        .add(value.focused)
        .add(value.focusedWordCount)
        .add(value.focusedStartedAt)
        .add(value.reportedAt)
        .value();
}
