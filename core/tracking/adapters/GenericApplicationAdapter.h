#pragma once

#include <string>
#include <utility>

#include "tracking/adapters/BasicApplicationAdapter.h"

namespace lexmoor {

// Any application the built-in table does not know: followed by focus and activity only.
class GenericApplicationAdapter final : public BasicApplicationAdapter {
  public:
    explicit GenericApplicationAdapter(std::string bundleIdentifier)
        : BasicApplicationAdapter(std::move(bundleIdentifier), AdapterType::generic,
                                  ApplicationCapabilities::focusAndActivityOnly) {}
};

}  // namespace lexmoor
