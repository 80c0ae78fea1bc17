#pragma once

#include "tracking/permissions/ProcessLaunching.h"

namespace lexmoor {

// posix_spawnp with the arguments as given, never a shell. A detached thread waits for the
// child so it leaves no zombie.
class PosixSpawnLauncher final : public ProcessLaunching {
  public:
    bool launch(const std::vector<std::string>& arguments) override;
};

}  // namespace lexmoor
