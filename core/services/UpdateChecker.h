#pragma once

#include <compare>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

#include "service-client/APIClient.h"
#include "service-client/HTTPTransport.h"
#include "service-client/PlatformConfiguration.h"

namespace lexmoor {

// A newer version the service offers.
struct UpdateInfo {
    // Trimmed of white space and line breaks.
    std::string version;
    // Absolute, and always a web address (http or https): safe to hand to the browser.
    std::string downloadURL;
    // Trimmed; absent when the service sent none or only white space.
    std::optional<std::string> notes;

    friend bool operator==(const UpdateInfo&, const UpdateInfo&) = default;
};

// Asks the service once which version is the latest. Holds no state between calls and may be
// called from many threads at once.
class UpdateChecker final {
  public:
    // The checker's client is its own and never gets a token: the question goes out without
    // an Authorization header.
    UpdateChecker(PlatformConfiguration configuration, std::shared_ptr<HTTPTransport> transport);

    // Blocks for one request, so it belongs on a worker thread; a stop through `stop` ends it
    // early. Present only when the service names a version that orders after
    // `currentVersion` (taken exactly as given) and a web address to download it from. Every
    // failure means no update: nothing is thrown, nothing retried, and only a failed request
    // or an unreadable reply is logged, as one debug line.
    std::optional<UpdateInfo> check(std::string_view currentVersion,
                                    std::stop_token stop = {}) const noexcept;

    // The order of two version texts, read whole from the left: runs of ASCII digits at the
    // same place compare by numeric value whatever their length (leading zeros do not count,
    // so "1.01" equals "1.1"), every other byte by its value (UTF-8 keeps code point order),
    // and a text that runs out first orders first ("1.3" before "1.3-beta").
    static std::strong_ordering compareVersions(std::string_view a, std::string_view b) noexcept;

  private:
    // Only the client's own lock-guarded token would change, and it is never set.
    mutable APIClient api_;
    const PlatformConfiguration configuration_;
};

}  // namespace lexmoor
