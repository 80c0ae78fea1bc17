#pragma once

#include <optional>

#include "tracking/FrontmostApplicationMonitoring.h"

namespace lexmoor::fakes {

// A frontmost monitor the test drives: `front` is what `current()` answers, `bringToFront`
// reports a change. Like the real one, start() reports the application in front once.
// Single-threaded: the test's thread or the queue it drives.
class FakeFrontmostApplicationMonitor final : public FrontmostApplicationMonitoring {
  public:
    void setOnFrontmostChanged(Callback callback) override { callback_ = std::move(callback); }
    const Callback& onFrontmostChanged() const override { return callback_; }
    std::optional<FrontmostApplicationInfo> current() const override { return front; }
    void start() override;
    void stop() override;

    // Makes `info` the application in front and reports it while running.
    void bringToFront(const FrontmostApplicationInfo& info);

    std::optional<FrontmostApplicationInfo> front;
    bool running = false;
    int startCount = 0;
    int stopCount = 0;

  private:
    Callback callback_;
};

}  // namespace lexmoor::fakes
