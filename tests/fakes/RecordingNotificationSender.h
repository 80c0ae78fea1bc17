#pragma once

#include <vector>

#include "services/NotificationSending.h"

namespace lexmoor::fakes {

// Keeps every notification handed to it, in order. The test's thread only.
class RecordingNotificationSender final : public NotificationSending {
  public:
    void send(const Notification& notification) override { sent.push_back(notification); }

    std::vector<Notification> sent;
};

}  // namespace lexmoor::fakes
