#pragma once

#include <string>

#include "store/BundleValues.h"

namespace lexmoor {

// Where the service is and which version of the application is asking; read once at start.
struct PlatformConfiguration {
    // Absolute, taken as written (no slash added or removed).
    std::string apiBaseURL;
    std::string appVersion;

    // The stand-in service on this machine, used when the build gives no usable address.
    static constexpr const char* kDevelopmentEndpoint = "http://127.0.0.1:8787";

    // Never fails: an address that is not an absolute URL gives the development endpoint.
    // The version always comes from this build, whatever values are passed in.
    static PlatformConfiguration fromBundle(const BundleValues& bundle);

    // This build's short version, read afresh; "1.0" when the build gives none.
    static std::string currentAppVersion();
    static std::string appVersionFrom(const BundleValues& bundle);
};

}  // namespace lexmoor
