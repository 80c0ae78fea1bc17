#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "model/Json.h"

namespace lexmoor {

// The error number a script run gives when the writer has not allowed automation of the target.
inline constexpr std::int64_t kAutomationPermissionDeniedCode = -1743;

// A failed script run as the diagnostics report shows it: {"code", "appName", "brief",
// "message"}, absent texts left out.
struct AppleScriptFailure {
    // The script's error number; -1 when the run gave none or the text could not be compiled.
    std::int64_t code = -1;
    std::optional<std::string> appName{};
    std::optional<std::string> brief{};
    std::optional<std::string> message{};

    friend bool operator==(const AppleScriptFailure&, const AppleScriptFailure&) = default;

    static AppleScriptFailure decodeJson(const json::Reader& reader);
    void encodeJson(json::Writer& writer) const;
};

}  // namespace lexmoor
