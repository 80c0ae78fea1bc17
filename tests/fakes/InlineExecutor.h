#pragma once

#include "tracking/MainThreadExecutor.h"

namespace lexmoor::fakes {

// Runs each callback at once on the posting thread.
class InlineExecutor final : public MainThreadExecutor {
  public:
    void post(Callback callback) override { callback(); }
};

}  // namespace lexmoor::fakes
