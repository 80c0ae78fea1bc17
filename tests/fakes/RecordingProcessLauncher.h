#pragma once

#include <string>
#include <vector>

#include "tracking/permissions/ProcessLaunching.h"

namespace lexmoor::fakes {

// Keeps every command instead of starting it.
class RecordingProcessLauncher final : public ProcessLaunching {
  public:
    bool launch(const std::vector<std::string>& arguments) override {
        launched.push_back(arguments);
        return succeeds;
    }

    std::vector<std::vector<std::string>> launched;
    bool succeeds = true;
};

}  // namespace lexmoor::fakes
