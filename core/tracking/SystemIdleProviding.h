#pragma once

namespace lexmoor {

// Seconds since the user's last keyboard or mouse input. Callable from any thread.
class SystemIdleProviding {
  public:
    virtual ~SystemIdleProviding() = default;
    // Never negative.
    virtual double secondsSinceLastInput() const = 0;
};

}  // namespace lexmoor
