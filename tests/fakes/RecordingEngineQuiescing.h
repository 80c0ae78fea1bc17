#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "services/EngineQuiescing.h"

namespace lexmoor::fakes {

// Remembers each pause and resume in order; `onPause` lets a test look at the world at the
// moment of the pause, and `failPause` makes the pause throw.
class RecordingEngineQuiescing final : public EngineQuiescing {
  public:
    struct Call {
        bool pause = false;
        DataOperation operation{DataOperation::Kind::deleteSessionHistory};
        bool committed = false;
    };

    void pause() override {
        calls.push_back({.pause = true});
        if (onPause) {
            onPause();
        }
        if (failPause) {
            throw std::runtime_error("the engine could not be held");
        }
    }
    void resume(const DataOperation& operation, bool committed) override {
        calls.push_back({.pause = false, .operation = operation, .committed = committed});
    }

    std::vector<Call> calls;
    std::function<void()> onPause;
    bool failPause = false;
};

}  // namespace lexmoor::fakes
