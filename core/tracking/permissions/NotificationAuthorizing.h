#pragma once

#include <chrono>

namespace lexmoor {

// Whether notifications can be shown: on Linux, whether the session's notification server
// answers. Blocking; callable from any thread.
class NotificationAuthorizing {
  public:
    enum class Answer {
        // The server answered: notifications will be delivered.
        answered,
        // No server is there (or no session bus).
        noServer,
        // Nothing came back within `timeout`.
        noAnswer,
    };

    static constexpr std::chrono::milliseconds timeout{500};

    virtual ~NotificationAuthorizing() = default;

    // Asks the server, waiting at most `timeout`.
    virtual Answer probe() = 0;
};

}  // namespace lexmoor
