#pragma once

#include <string>

namespace lexmoor {

// Hands a local notification to the desktop. Delivery is immediate (nothing is scheduled) and
// never waits for the notification server: send() returns at once, and a delivery that fails
// later is only logged. A notification with the identifier of an earlier one replaces it.
class NotificationSending {
  public:
    struct Notification {
        std::string title;
        std::string body;
        // Tells notifications apart: a repeat with the same identifier replaces the earlier one.
        std::string identifier;

        friend bool operator==(const Notification&, const Notification&) = default;
    };

    virtual ~NotificationSending() = default;

    virtual void send(const Notification& notification) = 0;
};

}  // namespace lexmoor
