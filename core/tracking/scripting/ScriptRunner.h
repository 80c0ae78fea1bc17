#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace lexmoor {

// The error fields a failed run reports; the ones the platform left out stay absent.
struct ScriptRunError {
    std::optional<std::int64_t> number{};
    std::optional<std::string> appName{};
    std::optional<std::string> brief{};
    std::optional<std::string> message{};

    friend bool operator==(const ScriptRunError&, const ScriptRunError&) = default;
};

// What the platform's script object gave for one text.
struct ScriptRunResult {
    enum class Kind {
        // The script ran; `text` is its result as text, absent when it has none.
        answered,
        // The script ran and failed; `error` says how.
        failed,
        // The text could not be made into a script.
        notCompiled,
    };

    Kind kind = Kind::answered;
    std::optional<std::string> text{};
    ScriptRunError error{};

    static ScriptRunResult answered(std::optional<std::string> text) {
        return {Kind::answered, std::move(text), {}};
    }
    static ScriptRunResult failed(ScriptRunError error) {
        return {Kind::failed, std::nullopt, std::move(error)};
    }
    static ScriptRunResult notCompiled() { return {Kind::notCompiled, std::nullopt, {}}; }
};

// The platform's script object, used from the script thread only (never two runs at once).
// Linux has no AppleScript: its runner reports itself unavailable and fails every run.
class ScriptRunner {
  public:
    virtual ~ScriptRunner() = default;

    // Whether scripts can reach the writing applications at all on this system.
    virtual bool isAvailable() const = 0;
    // Runs the text on the calling thread and waits for its answer.
    virtual ScriptRunResult run(const std::string& script) = 0;
};

// The platform's runner.
std::shared_ptr<ScriptRunner> makeDefaultScriptRunner();

}  // namespace lexmoor
