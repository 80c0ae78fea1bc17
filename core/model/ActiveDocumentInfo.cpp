#include "model/ActiveDocumentInfo.h"

namespace lexmoor {

ActiveDocumentInfo ActiveDocumentInfo::decodeJson(const json::Reader& reader) {
    return ActiveDocumentInfo{
        .displayName = reader.required<std::string>("displayName"),
        .stableIdentifier = reader.optional<std::string>("stableIdentifier"),
        .filePath = reader.optional<std::string>("filePath"),
        .wordCount = reader.optional<std::int64_t>("wordCount"),
        .characterCount = reader.optional<std::int64_t>("characterCount"),
        .pageCount = reader.optional<std::int64_t>("pageCount"),
    };
}

void ActiveDocumentInfo::encodeJson(json::Writer& writer) const {
    writer.required("displayName", displayName);
    writer.optional("stableIdentifier", stableIdentifier);
    writer.optional("filePath", filePath);
    writer.optional("wordCount", wordCount);
    writer.optional("characterCount", characterCount);
    writer.optional("pageCount", pageCount);
}

}  // namespace lexmoor
