#include "tracking/scripting/AppleScriptFailure.h"

namespace lexmoor {

AppleScriptFailure AppleScriptFailure::decodeJson(const json::Reader& reader) {
    return {
        .code = reader.required<std::int64_t>("code"),
        .appName = reader.optional<std::string>("appName"),
        .brief = reader.optional<std::string>("brief"),
        .message = reader.optional<std::string>("message"),
    };
}

void AppleScriptFailure::encodeJson(json::Writer& writer) const {
    writer.required("code", code);
    writer.optional("appName", appName);
    writer.optional("brief", brief);
    writer.optional("message", message);
}

}  // namespace lexmoor
