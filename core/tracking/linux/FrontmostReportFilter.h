#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "model/FrontmostApplicationInfo.h"

namespace lexmoor {

// Decides which active-window changes the frontmost monitor reports. X signals window
// switches, the engine expects application activations: only a new (identifier, process) is
// reported. X also shows no active window for a moment between two windows; that is reported
// only once it has lasted `noWindowGrace`, since in automatic mode it would end the session.
// Owned by one thread; times are the caller's, so tests drive it without waiting.
class FrontmostReportFilter {
  public:
    using Clock = std::chrono::steady_clock;

    explicit FrontmostReportFilter(std::chrono::milliseconds noWindowGrace)
        : noWindowGrace_(noWindowGrace) {}

    // An application's window became active: what to report now, if anything. Ends a
    // pending moment without a window.
    std::optional<FrontmostApplicationInfo> windowActivated(const FrontmostApplicationInfo& info);
    // No window is active from `now` on; reported at deadline() unless a window comes first.
    void noWindow(Clock::time_point now);
    // When the pending no-window report is due; absent when none is pending.
    std::optional<Clock::time_point> deadline() const { return deadline_; }
    // The no-window report, when one is pending and due at `now`.
    std::optional<FrontmostApplicationInfo> deadlineReached(Clock::time_point now);
    // Forgets what was reported, as a stopped monitor does.
    void reset();

    // What is reported for no active window.
    static FrontmostApplicationInfo noWindowInfo();

  private:
    struct Key {
        std::optional<std::string> bundleIdentifier;
        std::int32_t processIdentifier = 0;
        friend bool operator==(const Key&, const Key&) = default;
    };

    const std::chrono::milliseconds noWindowGrace_;
    std::optional<Key> lastReported_;
    std::optional<Clock::time_point> deadline_;
};

}  // namespace lexmoor
