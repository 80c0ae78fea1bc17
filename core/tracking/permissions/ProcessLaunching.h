#pragma once

#include <string>
#include <vector>

namespace lexmoor {

// Starts a program without a shell: arguments[0] is looked up in PATH and receives the
// arguments as they are. Does not wait for it to end.
class ProcessLaunching {
  public:
    virtual ~ProcessLaunching() = default;

    // False when the program could not be started.
    virtual bool launch(const std::vector<std::string>& arguments) = 0;
};

}  // namespace lexmoor
