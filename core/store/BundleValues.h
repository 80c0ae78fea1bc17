#pragma once

#include <optional>
#include <string>

#include "BuildConfig.h"

namespace lexmoor {

// The values an application bundle's information dictionary would carry ("QuorvaneAPIBaseURL",
// "QuorvaneUseICloudDrive", the short version string). Here they are fixed at build time.
struct BundleValues {
    // Absent stands for a missing or non-boolean entry, which the data-directory rules read
    // as "wanted".
    std::optional<bool> useCloudDrive;
    std::string apiBaseURL;
    std::string shortVersion;

    static BundleValues fromBuild() {
        return {build::kUseCloudDrive, build::kAPIBaseURL, build::kShortVersion};
    }
};

}  // namespace lexmoor
