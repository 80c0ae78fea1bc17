#pragma once

#include <memory>
#include <optional>
#include <string>

#include "model/AdapterType.h"
#include "tracking/WritingApplicationAdapter.h"

namespace lexmoor {

// Makes the adapter of a writing application: a new object on every call.
class AdapterProviding {
  public:
    virtual ~AdapterProviding() = default;
    // A given adapter type wins over the built-in table.
    virtual std::unique_ptr<WritingApplicationAdapter> adapter(
        const std::string& bundleIdentifier, std::optional<AdapterType> adapterType) const = 0;
};

}  // namespace lexmoor
