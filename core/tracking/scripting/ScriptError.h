#pragma once

#include <cstdint>
#include <exception>
#include <string>

namespace lexmoor {

// Why a script sent to a writing application gave no answer. The executor raises only
// `permissionDenied` and `executionFailed`; the adapters catch every case.
class ScriptError : public std::exception {
  public:
    enum class Case {
        executionFailed,
        notRunning,
        // The user refused to let this application control the target (error number -1743).
        permissionDenied,
        emptyResult,
    };

    static ScriptError executionFailed(std::int64_t code) {
        return ScriptError(Case::executionFailed, code);
    }
    static ScriptError notRunning() { return ScriptError(Case::notRunning, 0); }
    static ScriptError permissionDenied() { return ScriptError(Case::permissionDenied, 0); }
    static ScriptError emptyResult() { return ScriptError(Case::emptyResult, 0); }

    Case errorCase() const noexcept { return case_; }
    // The script's error number; 0 for every case but `executionFailed`.
    std::int64_t code() const noexcept { return code_; }
    // The case name, and for `executionFailed` its number in parentheses: "executionFailed(-1)".
    const char* what() const noexcept override { return description_.c_str(); }

    friend bool operator==(const ScriptError& a, const ScriptError& b) noexcept {
        return a.case_ == b.case_ && a.code_ == b.code_;
    }

  private:
    ScriptError(Case errorCase, std::int64_t code);

    Case case_;
    std::int64_t code_;
    std::string description_;
};

}  // namespace lexmoor
