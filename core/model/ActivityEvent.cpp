#include "model/ActivityEvent.h"

namespace lexmoor {

ActivityEvent ActivityEvent::decodeJson(const json::Reader& reader) {
    using Metadata = std::map<std::string, std::string>;
    return ActivityEvent{
        .id = reader.required<std::string>("id"),
        .timestamp = reader.required<Date>("timestamp"),
        .applicationID = reader.optional<std::string>("applicationID"),
        .eventType = reader.required<ActivityEventType>("eventType"),
        .sessionID = reader.optional<std::string>("sessionID"),
        .metadata = reader.required<Metadata>("metadata"),
    };
}

void ActivityEvent::encodeJson(json::Writer& writer) const {
    writer.required("id", id);
    writer.required("timestamp", timestamp);
    writer.optional("applicationID", applicationID);
    writer.required("eventType", eventType);
    writer.optional("sessionID", sessionID);
    // An empty map is still written (as {}): the key is required when reading.
    writer.required("metadata", metadata);
}

}  // namespace lexmoor
