#pragma once

#include <atomic>

#include "tracking/SystemIdleProviding.h"

namespace lexmoor::fakes {

// Answers the idle seconds the test sets; readable from any thread.
class FakeSystemIdleProvider final : public SystemIdleProviding {
  public:
    double secondsSinceLastInput() const override { return seconds.load(); }

    std::atomic<double> seconds{1'000.0};
};

}  // namespace lexmoor::fakes
