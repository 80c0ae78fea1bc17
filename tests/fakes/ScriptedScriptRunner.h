#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tracking/scripting/ScriptRunner.h"

namespace lexmoor::fakes {

// A script runner that answers each text as the test scripted it (a text it does not know
// answers with no result) and remembers every run, the thread it ran on, and whether two runs
// ever overlapped. Callable from any thread.
class ScriptedScriptRunner final : public ScriptRunner {
  public:
    struct Run {
        std::string script;
        std::thread::id thread;
    };

    bool isAvailable() const override { return available; }
    ScriptRunResult run(const std::string& script) override;

    void answer(const std::string& script, ScriptRunResult result);
    std::vector<Run> runs() const;
    bool overlapped() const { return overlapped_.load(); }

    bool available = true;

  private:
    mutable std::mutex mutex_;
    std::map<std::string, ScriptRunResult> answers_;  // guarded by mutex_
    std::vector<Run> runs_;                           // guarded by mutex_
    std::atomic<int> inside_{0};
    std::atomic<bool> overlapped_{false};
};

}  // namespace lexmoor::fakes
