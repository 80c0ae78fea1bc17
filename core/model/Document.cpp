#include "model/Document.h"

namespace lexmoor {

Document Document::decodeJson(const json::Reader& reader) {
    return Document{
        .id = reader.required<std::string>("id"),
        .projectID = reader.optional<std::string>("projectID"),
        .applicationID = reader.optional<std::string>("applicationID"),
        .displayName = reader.required<std::string>("displayName"),
        .stableIdentifier = reader.optional<std::string>("stableIdentifier"),
        .filePath = reader.optional<std::string>("filePath"),
        .createdAt = reader.required<Date>("createdAt"),
        .lastSeenAt = reader.required<Date>("lastSeenAt"),
    };
}

void Document::encodeJson(json::Writer& writer) const {
    writer.required("id", id);
    writer.optional("projectID", projectID);
    writer.optional("applicationID", applicationID);
    writer.required("displayName", displayName);
    writer.optional("stableIdentifier", stableIdentifier);
    writer.optional("filePath", filePath);
    writer.required("createdAt", createdAt);
    writer.required("lastSeenAt", lastSeenAt);
}

}  // namespace lexmoor
