#pragma once

#include <optional>
#include <string>

namespace lexmoor {

// Runs one script text and answers its result. The adapters reach the script executor only
// through this, so tests can script the answers.
class ScriptExecuting {
  public:
    virtual ~ScriptExecuting() = default;

    // The result text, absent when the script gave none. Throws ScriptError.
    virtual std::optional<std::string> execute(const std::string& script) = 0;
};

}  // namespace lexmoor
