#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "model/Date.h"
#include "model/Json.h"
#include "tracking/scripting/AppleScriptFailure.h"

namespace lexmoor {

// The facts a support request needs, as the diagnostics mode prints them. Member names are a
// report format read by people and tools: "macOSVersion" keeps its name and holds the Linux
// distribution's name and version.
struct DiagnosticReport {
    std::string appVersion;
    std::string macOSVersion;
    // The database's file name, or "(in-memory)".
    std::string databasePath;
    bool databaseWritable = false;
    std::int64_t schemaVersion = 0;
    std::int64_t projectCount = 0;
    std::int64_t sessionCount = 0;
    std::int64_t openSessionCount = 0;
    std::int64_t applicationCount = 0;
    std::int64_t aggregateCount = 0;
    bool wordInstalled = false;
    bool wordRunning = false;
    bool wordWordCountAvailable = false;
    bool wordDocumentDetected = false;
    // The probes' members are present only when probing found the application running.
    std::optional<bool> wordProbeOk{};
    std::optional<std::string> wordProbeResult{};
    std::optional<AppleScriptFailure> wordProbeFailure{};
    std::optional<bool> pagesProbeOk{};
    std::optional<std::string> pagesProbeResult{};
    std::optional<AppleScriptFailure> pagesProbeFailure{};
    Date generatedAt;

    static constexpr std::string_view kInMemoryPath = "(in-memory)";
    static constexpr std::string_view kDevelopmentVersion = "dev";

    friend bool operator==(const DiagnosticReport&, const DiagnosticReport&) = default;

    static DiagnosticReport decodeJson(const json::Reader& reader);
    void encodeJson(json::Writer& writer) const;

    // Pretty-printed with sorted keys and ISO 8601 dates; text that is not UTF-8 is mended
    // with U+FFFD. "{}" when the report cannot be written (a date outside the years 1 to
    // 9999).
    std::string jsonString() const;
};

}  // namespace lexmoor
