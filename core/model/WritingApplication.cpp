#include "model/WritingApplication.h"

namespace lexmoor {

WritingApplication WritingApplication::decodeJson(const json::Reader& reader) {
    using Configuration = std::map<std::string, std::string>;
    return WritingApplication{
        .id = reader.required<std::string>("id"),
        .bundleIdentifier = reader.required<std::string>("bundleIdentifier"),
        .displayName = reader.required<std::string>("displayName"),
        .iconReference = reader.optional<std::string>("iconReference"),
        .adapterType = reader.required<AdapterType>("adapterType"),
        .category = reader.required<ApplicationCategory>("category"),
        .enabled = reader.required<bool>("enabled"),
        .automaticTrackingEnabled = reader.required<bool>("automaticTrackingEnabled"),
        .configuration = reader.required<Configuration>("configuration"),
        .createdAt = reader.required<Date>("createdAt"),
        .updatedAt = reader.required<Date>("updatedAt"),
    };
}

void WritingApplication::encodeJson(json::Writer& writer) const {
    writer.required("id", id);
    writer.required("bundleIdentifier", bundleIdentifier);
    writer.required("displayName", displayName);
    writer.optional("iconReference", iconReference);
    writer.required("adapterType", adapterType);
    writer.required("category", category);
    writer.required("enabled", enabled);
    writer.required("automaticTrackingEnabled", automaticTrackingEnabled);
    // An empty map is still written (as {}): the key is required when reading.
    writer.required("configuration", configuration);
    writer.required("createdAt", createdAt);
    writer.required("updatedAt", updatedAt);
}

}  // namespace lexmoor
