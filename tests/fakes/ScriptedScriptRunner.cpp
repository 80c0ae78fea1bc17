#include "fakes/ScriptedScriptRunner.h"

namespace lexmoor::fakes {

ScriptRunResult ScriptedScriptRunner::run(const std::string& script) {
    if (inside_.fetch_add(1) != 0) {
        overlapped_ = true;
    }
    // Give a second caller every chance to enter while this run is inside.
    std::this_thread::yield();
    ScriptRunResult result = ScriptRunResult::answered(std::nullopt);
    {
        std::lock_guard lock(mutex_);
        runs_.push_back({script, std::this_thread::get_id()});
        if (const auto found = answers_.find(script); found != answers_.end()) {
            result = found->second;
        }
    }
    inside_.fetch_sub(1);
    return result;
}

void ScriptedScriptRunner::answer(const std::string& script, ScriptRunResult result) {
    std::lock_guard lock(mutex_);
    answers_[script] = std::move(result);
}

std::vector<ScriptedScriptRunner::Run> ScriptedScriptRunner::runs() const {
    std::lock_guard lock(mutex_);
    return runs_;
}

}  // namespace lexmoor::fakes
