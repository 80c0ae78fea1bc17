#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "tracking/SystemIdleProviding.h"

namespace lexmoor {

// Seconds since the last keyboard or mouse input, from the X server's MIT-SCREEN-SAVER
// extension, asked afresh at every call. It connects at the first call, not before.
//
// Without a display, without the extension or once the connection is lost it logs once and
// answers the seconds since it was made: answering 0 would look like constant typing.
//
// Its X connection is a socket that libxcb writes to without suppressing SIGPIPE, so the
// process must ignore that signal (ignoreBrokenPipeSignals() in model/ProcessSignals.h), or an
// X server going away would end it.
class XScreenSaverIdleProvider final : public SystemIdleProviding {
  public:
    // `display` absent: $DISPLAY.
    explicit XScreenSaverIdleProvider(std::optional<std::string> display = std::nullopt);
    ~XScreenSaverIdleProvider() override;

    XScreenSaverIdleProvider(const XScreenSaverIdleProvider&) = delete;
    XScreenSaverIdleProvider& operator=(const XScreenSaverIdleProvider&) = delete;

    double secondsSinceLastInput() const override;

  private:
    struct Connection;

    double secondsSinceMade() const;
    void markUnavailable(const std::string& why) const;

    const std::optional<std::string> display_;
    const std::chrono::steady_clock::time_point madeAt_ = std::chrono::steady_clock::now();

    mutable std::mutex mutex_;
    mutable std::unique_ptr<Connection> connection_;  // guarded by mutex_
    mutable bool unavailable_ = false;                // guarded by mutex_
};

}  // namespace lexmoor
