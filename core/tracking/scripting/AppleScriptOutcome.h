#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "tracking/scripting/AppleScriptFailure.h"

namespace lexmoor {

// What one script run gave: its result text (absent when the result has no text), or the
// failure.
class AppleScriptOutcome {
  public:
    static AppleScriptOutcome success(std::optional<std::string> text) {
        return AppleScriptOutcome(Success{std::move(text)});
    }
    static AppleScriptOutcome failure(AppleScriptFailure failure) {
        return AppleScriptOutcome(std::move(failure));
    }

    bool isSuccess() const noexcept { return std::holds_alternative<Success>(value_); }
    // Only for a success.
    const std::optional<std::string>& text() const { return std::get<Success>(value_).text; }
    // Only for a failure.
    const AppleScriptFailure& failureValue() const { return std::get<AppleScriptFailure>(value_); }

    friend bool operator==(const AppleScriptOutcome&, const AppleScriptOutcome&) = default;

  private:
    struct Success {
        std::optional<std::string> text;
        friend bool operator==(const Success&, const Success&) = default;
    };

    explicit AppleScriptOutcome(std::variant<Success, AppleScriptFailure> value)
        : value_(std::move(value)) {}

    std::variant<Success, AppleScriptFailure> value_;
};

}  // namespace lexmoor
