#pragma once

#include <string>
#include <utility>

#include "tracking/WritingApplicationAdapter.h"
#include "tracking/adapters/ApplicationLocator.h"

namespace lexmoor {

// The three values every adapter fixes at construction, and the running check they share.
// Only the concrete adapters' own constructors make one.
class BasicApplicationAdapter : public WritingApplicationAdapter {
  public:
    AdapterType adapterType() const final { return adapterType_; }
    const std::string& bundleIdentifier() const final { return bundleIdentifier_; }
    ApplicationCapabilities capabilities() const final { return capabilities_; }
    bool isApplicationRunning() const final {
        return ApplicationLocator::isRunning(bundleIdentifier_);
    }

  protected:
    BasicApplicationAdapter(std::string bundleIdentifier, AdapterType adapterType,
                            ApplicationCapabilities capabilities)
        : bundleIdentifier_(std::move(bundleIdentifier)),
          adapterType_(adapterType),
          capabilities_(capabilities) {}

  private:
    std::string bundleIdentifier_;
    AdapterType adapterType_;
    ApplicationCapabilities capabilities_;
};

}  // namespace lexmoor
