#pragma once

#include <functional>
#include <optional>

#include "model/FrontmostApplicationInfo.h"

namespace lexmoor {

// Reports which application is in front and when that changes. The engine installs the
// callback before start() and only moves each report onto its own queue.
class FrontmostApplicationMonitoring {
  public:
    using Callback = std::function<void(const FrontmostApplicationInfo&)>;

    virtual ~FrontmostApplicationMonitoring() = default;

    // Set before start() and not changed while running.
    virtual void setOnFrontmostChanged(Callback callback) = 0;
    virtual const Callback& onFrontmostChanged() const = 0;
    // The application in front at the moment of the call; absent when there is none.
    virtual std::optional<FrontmostApplicationInfo> current() const = 0;
    // Subscribes and then reports the application in front once, on the calling thread.
    // Starting a running monitor does nothing.
    virtual void start() = 0;
    // Stopping a stopped monitor does nothing.
    virtual void stop() = 0;
};

}  // namespace lexmoor
