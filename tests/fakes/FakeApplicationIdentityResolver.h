#pragma once

#include <map>
#include <optional>
#include <string>

#include "tracking/ApplicationIdentityResolving.h"

namespace lexmoor::fakes {

// Resolves a window by its WM_CLASS class name through a fixed table; anything else is
// unidentified. Read-only after construction, so any thread may call it.
class FakeApplicationIdentityResolver final : public ApplicationIdentityResolving {
  public:
    explicit FakeApplicationIdentityResolver(
        std::map<std::string, ResolvedApplicationIdentity> byClassName)
        : byClassName_(std::move(byClassName)) {}

    std::optional<ResolvedApplicationIdentity> resolve(
        const WindowIdentityHints& hints) const override {
        if (!hints.className) {
            return std::nullopt;
        }
        const auto found = byClassName_.find(*hints.className);
        if (found == byClassName_.end()) {
            return std::nullopt;
        }
        return found->second;
    }

  private:
    const std::map<std::string, ResolvedApplicationIdentity> byClassName_;
};

}  // namespace lexmoor::fakes
