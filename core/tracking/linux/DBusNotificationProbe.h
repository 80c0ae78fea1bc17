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
