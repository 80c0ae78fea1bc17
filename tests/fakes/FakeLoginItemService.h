#pragma once

#include <optional>

#include "model/LexmoorError.h"
#include "tracking/permissions/LoginItemService.h"

namespace lexmoor::fakes {

// A login item whose status the test sets; registering enables it, unregistering removes it,
// unless `failure` is set, which each change then throws.
class FakeLoginItemService final : public LoginItemService {
  public:
    Status status() const override { return current; }
    void registerItem() override {
        ++registrations;
        if (failure) {
            throw *failure;
        }
        current = Status::enabled;
    }
    void unregisterItem() override {
        ++unregistrations;
        if (failure) {
            throw *failure;
        }
        current = Status::notRegistered;
    }

    Status current = Status::notRegistered;
    std::optional<LexmoorError> failure;
    int registrations = 0;
    int unregistrations = 0;
};

}  // namespace lexmoor::fakes
