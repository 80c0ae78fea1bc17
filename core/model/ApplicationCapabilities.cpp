#include "model/ApplicationCapabilities.h"

namespace lexmoor {

ApplicationCapabilities ApplicationCapabilities::decodeJson(const json::Reader& reader) {
    // Braces keep the reads in field order, so the first bad key is the one reported.
    return ApplicationCapabilities{
        reader.required<bool>("activeDocument"),   reader.required<bool>("documentPath"),
        reader.required<bool>("wordCount"),        reader.required<bool>("textAccess"),
        reader.required<bool>("projectDetection"), reader.required<bool>("changeDetection"),
    };
}

void ApplicationCapabilities::encodeJson(json::Writer& writer) const {
    writer.required("activeDocument", activeDocument);
    writer.required("documentPath", documentPath);
    writer.required("wordCount", wordCount);
    writer.required("textAccess", textAccess);
    writer.required("projectDetection", projectDetection);
    writer.required("changeDetection", changeDetection);
}

}  // namespace lexmoor
