#include "model/FrontmostApplicationInfo.h"

namespace lexmoor {

FrontmostApplicationInfo FrontmostApplicationInfo::decodeJson(const json::Reader& reader) {
    return FrontmostApplicationInfo{
        .bundleIdentifier = reader.optional<std::string>("bundleIdentifier"),
        .localizedName = reader.required<std::string>("localizedName"),
        .processIdentifier = reader.required<std::int32_t>("processIdentifier"),
        .formerBundleIdentifier = reader.optional<std::string>("formerBundleIdentifier"),
    };
}

void FrontmostApplicationInfo::encodeJson(json::Writer& writer) const {
    writer.optional("bundleIdentifier", bundleIdentifier);
    writer.required("localizedName", localizedName);
    writer.required("processIdentifier", processIdentifier);
    writer.optional("formerBundleIdentifier", formerBundleIdentifier);
}

}  // namespace lexmoor
