#include <memory>

#include "tracking/scripting/ScriptRunner.h"

namespace lexmoor {

namespace {

// Linux has no AppleScript: Word and Pages cannot be asked for their documents, so every run
// fails as unavailable and the adapters answer no document.
class UnavailableScriptRunner final : public ScriptRunner {
  public:
    bool isAvailable() const override { return false; }
    ScriptRunResult run(const std::string&) override {
        return ScriptRunResult::failed({.number = -1, .brief = "unavailable"});
    }
};

}  // namespace

std::shared_ptr<ScriptRunner> makeDefaultScriptRunner() {
    return std::make_shared<UnavailableScriptRunner>();
}

}  // namespace lexmoor
