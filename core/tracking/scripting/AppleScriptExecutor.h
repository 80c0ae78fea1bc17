#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "tracking/scripting/AppleScriptOutcome.h"
#include "tracking/scripting/AppleScriptThread.h"
#include "tracking/scripting/ScriptError.h"
#include "tracking/scripting/ScriptExecuting.h"
#include "tracking/scripting/ScriptRunner.h"

namespace lexmoor {

// Runs one script text on the script thread through the platform's runner, measures and logs
// the run (category "integrations"), and reports an Automation refusal (-1743) both to the
// caller and to the process-wide denial callback.
class AppleScriptExecutor final : public ScriptExecuting {
  public:
    using Callback = std::function<void()>;

    // The platform's runner on the shared script thread.
    AppleScriptExecutor();
    explicit AppleScriptExecutor(std::shared_ptr<ScriptRunner> runner,
                                 AppleScriptThread& thread = AppleScriptThread::shared());

    // Throws ScriptError::permissionDenied for -1743 and executionFailed for every other
    // failure.
    std::optional<std::string> execute(const std::string& script) override;
    // The same run, its failure returned instead of thrown.
    AppleScriptOutcome probe(const std::string& script);

    // Called on the script thread, synchronously, after every refused run. Whoever installs
    // it must move its work elsewhere without waiting: the main thread may itself be waiting
    // for the script thread. Callable from any thread.
    static void setOnPermissionDenied(Callback callback);
    static Callback onPermissionDenied();

    // The log label of a script: its first line that says "tell application" (in any
    // case), trimmed, or "(unknown target)".
    static std::string targetLabel(std::string_view script);

  private:
    AppleScriptOutcome rawRun(const std::string& script);

    std::shared_ptr<ScriptRunner> runner_;
    AppleScriptThread& thread_;
};

}  // namespace lexmoor
