#pragma once

// Shared by the source files of the application state's community operations; not part of
// its interface.

#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "service-client/APIError.h"
#include "shell/AppState.h"

namespace lexmoor::app::community {

// A service call's result, or the service's text of why it failed.
template <class T>
struct Outcome {
    std::optional<T> value;
    // The service error's message, when the failure came with one.
    std::optional<std::string> message;

    bool succeeded() const { return value.has_value(); }
    std::string failureText(std::string_view fallback) const {
        return message.value_or(std::string(fallback));
    }
};

// Runs a blocking call on the worker; whatever it throws ends as a failed outcome, so a worker
// thread never ends in an exception. A call without a result gives `true` on success.
template <class Call>
auto attempt(Call&& call) {
    using Result = std::invoke_result_t<Call>;
    using Value = std::conditional_t<std::is_void_v<Result>, bool, Result>;
    Outcome<Value> outcome;
    try {
        if constexpr (std::is_void_v<Result>) {
            call();
            outcome.value = true;
        } else {
            outcome.value = call();
        }
    } catch (const APIError& error) {
        if (!error.message.empty()) {
            outcome.message = error.message;
        }
    } catch (...) {
        // A body that could not be written or a secret store that refused: no text of its
        // own for the screen, which shows the operation's.
    }
    return outcome;
}

}  // namespace lexmoor::app::community

namespace lexmoor::app {

template <class Result>
void AppState::runCommunityRequest(std::function<Result(std::stop_token)> work,
                                   std::function<void(Result, bool sameScope)> reply) {
    const std::uint64_t epoch = scopeEpoch_;
    runRequest<Result>(
        std::move(work),
        [this, epoch, reply = std::move(reply)](Result result) {
            reply(std::move(result), scopeEpoch_ == epoch);
        },
        ReplyScope::anyScope);
}

template <class Result>
void AppState::runWrite(OutgoingWrite kind, std::string_view failed,
                        std::function<Result(std::stop_token)> work,
                        std::function<void(Result, bool sameScope)> reply) {
    if (isShutDown_) {
        return;  // nothing starts after shutdown, so nothing is on its way
    }
    const std::uint64_t write = beginWrite(kind);
    runCommunityRequest<Result>(
        std::move(work), [this, write, failed = std::string(failed), reply = std::move(reply)](
                             Result result, bool sameScope) {
            std::optional<std::string> failure;
            if (!result.succeeded()) {
                failure = result.failureText(failed);
            }
            // Its answer is taken in first, so that what the reply says (an alert) is there by
            // the time a quit waiting on the write looks.
            reply(std::move(result), sameScope);
            endWrite(write, failure);
        });
}

}  // namespace lexmoor::app
