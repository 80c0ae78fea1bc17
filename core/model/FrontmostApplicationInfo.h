#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "model/Json.h"

namespace lexmoor {

// The application in front, as the frontmost-application monitor reports it. Kept in memory
// only. Build with designated initializers; `bundleIdentifier` left out is absent.
struct FrontmostApplicationInfo {
    // Some applications have none.
    std::optional<std::string> bundleIdentifier{};
    // The name for display; the monitor falls back to the bundle identifier, then "Unknown".
    std::string localizedName{};
    std::int32_t processIdentifier = 0;
    // The id an earlier version of the monitor gave the same application, where it differs:
    // a writing application stored under it is still this one.
    std::optional<std::string> formerBundleIdentifier{};

    friend bool operator==(const FrontmostApplicationInfo&,
                           const FrontmostApplicationInfo&) = default;

    static FrontmostApplicationInfo decodeJson(const json::Reader& reader);
    void encodeJson(json::Writer& writer) const;
};

}  // namespace lexmoor
