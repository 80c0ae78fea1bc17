#pragma once

#include <atomic>
#include <chrono>
#include <optional>
#include <string>

namespace lexmoor {

// Whether a desktop notification server answers on the session bus: notifications count as
// allowed when one does. Each probe opens its own connection, so nothing connects before the
// first probe and any thread may probe.
class DBusNotificationProbe {
  public:
    enum class Result {
        // org.freedesktop.Notifications answered GetServerInformation.
        answered,
        // No session bus, or nobody owns the name (or the owner refused the call).
        noServer,
        // The owner did not answer in time.
        noAnswer,
    };

    static constexpr std::chrono::milliseconds defaultTimeout{500};

    // `sessionBusAddress` absent: the usual session bus.
    explicit DBusNotificationProbe(std::optional<std::string> sessionBusAddress = std::nullopt,
                                   std::chrono::milliseconds timeout = defaultTimeout);

    Result probe() const;

  private:
    const std::optional<std::string> sessionBusAddress_;
    const std::chrono::milliseconds timeout_;
    mutable std::atomic<bool> loggedNoBus_{false};
};

}  // namespace lexmoor
