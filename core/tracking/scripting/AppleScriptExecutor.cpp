#include "tracking/scripting/AppleScriptExecutor.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <mutex>

#include "model/Log.h"
#include "model/NumberText.h"

namespace lexmoor {

namespace {

std::mutex& callbackMutex() {
    static std::mutex mutex;
    return mutex;
}

AppleScriptExecutor::Callback& callbackSlot() {
    static AppleScriptExecutor::Callback callback;  // guarded by callbackMutex()
    return callback;
}

std::string_view trimSpacesAndTabs(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

}  // namespace

AppleScriptExecutor::AppleScriptExecutor() : AppleScriptExecutor(makeDefaultScriptRunner()) {}

AppleScriptExecutor::AppleScriptExecutor(std::shared_ptr<ScriptRunner> runner,
                                         AppleScriptThread& thread)
    : runner_(std::move(runner)), thread_(thread) {}

std::optional<std::string> AppleScriptExecutor::execute(const std::string& script) {
    AppleScriptOutcome outcome = probe(script);
    if (outcome.isSuccess()) {
        return outcome.text();
    }
    const std::int64_t code = outcome.failureValue().code;
    if (code == kAutomationPermissionDeniedCode) {
        throw ScriptError::permissionDenied();
    }
    throw ScriptError::executionFailed(code);
}

AppleScriptOutcome AppleScriptExecutor::probe(const std::string& script) {
    return thread_.run([this, &script] { return rawRun(script); });
}

void AppleScriptExecutor::setOnPermissionDenied(Callback callback) {
    std::lock_guard lock(callbackMutex());
    callbackSlot() = std::move(callback);
}

AppleScriptExecutor::Callback AppleScriptExecutor::onPermissionDenied() {
    std::lock_guard lock(callbackMutex());
    return callbackSlot();
}

std::string AppleScriptExecutor::targetLabel(std::string_view script) {
    while (!script.empty()) {
        const auto end = script.find('\n');
        const std::string_view line = script.substr(0, end);
        script = end == std::string_view::npos ? std::string_view{} : script.substr(end + 1);
        std::string lowered(line);
        std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (lowered.find("tell application") != std::string::npos) {
            return std::string(trimSpacesAndTabs(line));
        }
    }
    return "(unknown target)";
}

AppleScriptOutcome AppleScriptExecutor::rawRun(const std::string& script) {
    const std::string label = targetLabel(script);
    const auto start = std::chrono::steady_clock::now();
    ScriptRunResult result = runner_->run(script);
    if (result.kind == ScriptRunResult::Kind::notCompiled) {
        Log::integrations().error("AppleScript could not compile " + label);
        return AppleScriptOutcome::failure({.code = -1, .brief = "compile failed"});
    }
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::steady_clock::now() - start)
                             .count();
    if (result.kind == ScriptRunResult::Kind::failed) {
        AppleScriptFailure failure{
            .code = result.error.number.value_or(-1),
            .appName = std::move(result.error.appName),
            .brief = std::move(result.error.brief),
            .message = std::move(result.error.message),
        };
        if (failure.code == kAutomationPermissionDeniedCode) {
            Log::integrations().error("AppleScript denied (-1743) " + label);
            // Copied under the lock and called outside it, so the callback may replace itself.
            if (const Callback callback = onPermissionDenied()) {
                callback();
            }
        } else {
            // The brief and the message can quote a document's name: the code only.
            Log::integrations().error("AppleScript failed " + label +
                                      " code=" + text::fromInteger(failure.code) + " " +
                                      text::fromInteger(elapsed) + "ms");
        }
        return AppleScriptOutcome::failure(std::move(failure));
    }
    // The result holds a document's name and path: its length only.
    Log::integrations().debug(
        "AppleScript ok " + label + " " + text::fromInteger(elapsed) + "ms result=" +
        (result.text ? "length " + text::fromInteger(static_cast<std::int64_t>(result.text->size()))
                     : std::string("nil")));
    return AppleScriptOutcome::success(std::move(result.text));
}

}  // namespace lexmoor
