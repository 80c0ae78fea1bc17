#pragma once

#include <string>
#include <string_view>

#include "model/AdapterType.h"

namespace lexmoor {

// The built-in knowledge of writing applications: which adapter kind a bundle identifier
// gets. Holds no mutable state; usable from any thread.
class AdapterRegistry {
  public:
    // The pseudo identifier of the synthetic Google Docs application, whose counts arrive
    // from the service rather than from an adapter.
    static constexpr std::string_view googleDocsBundleIdentifier = "com.quorvane.google-docs";

    // Exact, case-sensitive match against the table; anything else is `generic`.
    static AdapterType defaultAdapterType(std::string_view bundleIdentifier);
};

}  // namespace lexmoor
