#pragma once

#include "tracking/permissions/NotificationAuthorizing.h"

namespace lexmoor::fakes {

// Answers what the test set and counts the probes.
class FakeNotificationAuthorizer final : public NotificationAuthorizing {
  public:
    Answer probe() override {
        ++probes;
        return answer;
    }

    Answer answer = Answer::noAnswer;
    int probes = 0;
};

}  // namespace lexmoor::fakes
