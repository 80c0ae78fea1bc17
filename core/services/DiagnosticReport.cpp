#include "services/DiagnosticReport.h"

namespace lexmoor {

DiagnosticReport DiagnosticReport::decodeJson(const json::Reader& reader) {
    return {
        .appVersion = reader.required<std::string>("appVersion"),
        .macOSVersion = reader.required<std::string>("macOSVersion"),
        .databasePath = reader.required<std::string>("databasePath"),
        .databaseWritable = reader.required<bool>("databaseWritable"),
        .schemaVersion = reader.required<std::int64_t>("schemaVersion"),
        .projectCount = reader.required<std::int64_t>("projectCount"),
        .sessionCount = reader.required<std::int64_t>("sessionCount"),
        .openSessionCount = reader.required<std::int64_t>("openSessionCount"),
        .applicationCount = reader.required<std::int64_t>("applicationCount"),
        .aggregateCount = reader.required<std::int64_t>("aggregateCount"),
        .wordInstalled = reader.required<bool>("wordInstalled"),
        .wordRunning = reader.required<bool>("wordRunning"),
        .wordWordCountAvailable = reader.required<bool>("wordWordCountAvailable"),
        .wordDocumentDetected = reader.required<bool>("wordDocumentDetected"),
        .wordProbeOk = reader.optional<bool>("wordProbeOk"),
        .wordProbeResult = reader.optional<std::string>("wordProbeResult"),
        .wordProbeFailure = reader.optional<AppleScriptFailure>("wordProbeFailure"),
        .pagesProbeOk = reader.optional<bool>("pagesProbeOk"),
        .pagesProbeResult = reader.optional<std::string>("pagesProbeResult"),
        .pagesProbeFailure = reader.optional<AppleScriptFailure>("pagesProbeFailure"),
        .generatedAt = reader.required<Date>("generatedAt"),
    };
}

void DiagnosticReport::encodeJson(json::Writer& writer) const {
    writer.required("appVersion", appVersion);
    writer.required("macOSVersion", macOSVersion);
    writer.required("databasePath", databasePath);
    writer.required("databaseWritable", databaseWritable);
    writer.required("schemaVersion", schemaVersion);
    writer.required("projectCount", projectCount);
    writer.required("sessionCount", sessionCount);
    writer.required("openSessionCount", openSessionCount);
    writer.required("applicationCount", applicationCount);
    writer.required("aggregateCount", aggregateCount);
    writer.required("wordInstalled", wordInstalled);
    writer.required("wordRunning", wordRunning);
    writer.required("wordWordCountAvailable", wordWordCountAvailable);
    writer.required("wordDocumentDetected", wordDocumentDetected);
    writer.optional("wordProbeOk", wordProbeOk);
    writer.optional("wordProbeResult", wordProbeResult);
    writer.optional("wordProbeFailure", wordProbeFailure);
    writer.optional("pagesProbeOk", pagesProbeOk);
    writer.optional("pagesProbeResult", pagesProbeResult);
    writer.optional("pagesProbeFailure", pagesProbeFailure);
    writer.required("generatedAt", generatedAt);
}

std::string DiagnosticReport::jsonString() const {
    try {
        return json::encodeText(*this, json::kFileOptions, json::Style::pretty);
    } catch (...) {
        return "{}";
    }
}

}  // namespace lexmoor
