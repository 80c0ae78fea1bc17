#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "fakes/FakeApplicationIdentityResolver.h"
#include "tracking/FrontmostApplicationMonitoring.h"
#include "tracking/OwnApplication.h"

// The applications the frontmost monitor's tests put in front, by the WM_CLASS class name
// their windows carry, and what the monitor reports for each.
namespace lexmoor::testing {

inline constexpr std::int32_t kWriterPid = 4242;
inline constexpr std::int32_t kScrivenerPid = 5151;

// Class name "libreoffice-writer".
inline const FrontmostApplicationInfo kWriter{.bundleIdentifier = "org.libreoffice.script",
                                              .localizedName = "LibreOffice Writer",
                                              .processIdentifier = kWriterPid};
// Class name "Scrivener".
inline const FrontmostApplicationInfo kScrivener{
    .bundleIdentifier = "com.literatureandlatte.scrivener3",
    .localizedName = "Scrivener",
    .processIdentifier = kScrivenerPid};
// No window in front, or one that is gone or hidden.
inline const FrontmostApplicationInfo kNoWindow{
    .bundleIdentifier = std::nullopt, .localizedName = "Unknown", .processIdentifier = 0};

// Knows the two applications above and this application's own windows (class "quorvane").
inline std::shared_ptr<const ApplicationIdentityResolving> makeFrontmostResolver() {
    return std::make_shared<fakes::FakeApplicationIdentityResolver>(
        std::map<std::string, ResolvedApplicationIdentity>{
            {"libreoffice-writer", {"org.libreoffice.script", "LibreOffice Writer"}},
            {"Scrivener", {"com.literatureandlatte.scrivener3", "Scrivener"}},
            {"quorvane", {std::string(kOwnBundleIdentifier), std::string(kOwnApplicationName)}},
        });
}

}  // namespace lexmoor::testing
