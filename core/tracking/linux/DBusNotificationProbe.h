#pragma once

#include <atomic>
#include <chrono>
#include <optional>
#include <string>

#include "tracking/permissions/NotificationAuthorizing.h"

namespace lexmoor {

// Whether a desktop notification server answers on the session bus: notifications count as
// allowed when one does. Each probe opens its own connection, so nothing connects before the
// first probe and any thread may probe.
// "answered": org.freedesktop.Notifications answered GetServerInformation; "noServer": no
// session bus, or nobody owns the name (or the owner refused the call); "noAnswer": the owner
// did not answer in time.
//
// Its bus connections are sockets; like every socket the engine owns, they rely on the process
// ignoring SIGPIPE (ignoreBrokenPipeSignals() in model/ProcessSignals.h), so a bus going away
// gives an error to handle rather than the end of the process.
class DBusNotificationProbe final : public NotificationAuthorizing {
  public:
    using Result = NotificationAuthorizing::Answer;

    static constexpr std::chrono::milliseconds defaultTimeout = NotificationAuthorizing::timeout;

    // `sessionBusAddress` absent: the usual session bus.
    explicit DBusNotificationProbe(std::optional<std::string> sessionBusAddress = std::nullopt,
                                   std::chrono::milliseconds timeout = defaultTimeout);

    Result probe() override;

  private:
    const std::optional<std::string> sessionBusAddress_;
    const std::chrono::milliseconds timeout_;
    mutable std::atomic<bool> loggedNoBus_{false};
};

}  // namespace lexmoor
