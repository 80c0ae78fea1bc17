#pragma once

// How a screen calls the account service itself: the blocking call runs on one of the state's
// request threads and its answer comes back to the main thread through QFuture::then with the
// screen as context. A screen closed meanwhile gets nothing, and neither does one whose data
// scope changed (another account signed in) since the call began. A write goes through
// callServiceWrite, so that a quit waits for it.
//
//   callService(state, this,
//       [id](AccountService& service, std::stop_token stop) { return service.post(id, stop); },
//       [this](ServiceReply<Post> reply) { if (reply.value) { detail_ = *reply.value; } });
//   callServiceWrite(state, this, AppState::OutgoingWrite::deletion, "Couldn't delete the post.",
//       [id](AccountService& service, std::stop_token stop) { service.deletePost(id, stop); },
//       [this](ServiceReply<bool>) { reload(); });

#include <QCoreApplication>
#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QPromise>

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "service-client/APIError.h"
#include "service-client/AccountService.h"
#include "shell/AppState.h"

namespace lexmoor::app {

// A call's value, or the service's text of why it failed. A call without a value gives `true`.
template <class T>
struct ServiceReply {
    std::optional<T> value;
    // The service error's message, when the failure came with one.
    std::optional<std::string> message;

    bool succeeded() const { return value.has_value(); }
    std::string failureText(std::string_view fallback) const {
        return message.value_or(std::string(fallback));
    }
};

namespace servicecall {

template <class Work>
using Result = std::invoke_result_t<Work&, AccountService&, std::stop_token>;
template <class Work>
using Value = std::conditional_t<std::is_void_v<Result<Work>>, bool, Result<Work>>;

// Whatever the call throws ends as a failed reply: a worker thread never ends in an exception.
template <class Work>
ServiceReply<Value<Work>> attempt(Work& work, AccountService& service, std::stop_token stop) {
    ServiceReply<Value<Work>> reply;
    try {
        if constexpr (std::is_void_v<Result<Work>>) {
            work(service, stop);
            reply.value = true;
        } else {
            reply.value = work(service, stop);
        }
    } catch (const APIError& error) {
        if (!error.message.empty()) {
            reply.message = error.message;
        }
    } catch (...) {
        // No text of its own (a body that could not be written, a refused secret store): the
        // screen shows its operation's sentence.
    }
    return reply;
}

}  // namespace servicecall

// Starts `work(AccountService&, std::stop_token)` on a request thread of `state`; the future
// finishes on that thread. The state joins its request threads before its service goes, so the
// call never outlives what it uses; after the state shut down, the future is cancelled at once
// and continuations do not run.
template <class Work>
QFuture<ServiceReply<servicecall::Value<Work>>> startServiceCall(AppState& state, Work work) {
    using Reply = ServiceReply<servicecall::Value<Work>>;
    // Shared: the request's function object is copyable, a promise is not. Dropped unfinished
    // (the state shut down), the promise cancels its future.
    auto promise = std::make_shared<QPromise<Reply>>();
    QFuture<Reply> future = promise->future();
    promise->start();
    state.runRequest<bool>(
        [promise, work = std::move(work),
         service = &state.accountService()](std::stop_token stop) mutable {
            promise->addResult(servicecall::attempt(work, *service, stop));
            promise->finish();
            return true;
        },
        [](bool) {}, AppState::ReplyScope::anyScope);
    return future;
}

namespace servicecall {

// The end both forms share. `reply(ServiceReply<Value>)` runs on the main thread when the call
// has ended, only while `context` still exists, the state is alive and its data scope is the
// one the call began under. `ended` runs there after it in every case: with how the call went
// (its value left out), or with nothing when it ended unanswered (the state shut down).
template <class Value, class Reply, class Ended>
void deliver(AppState& state, QObject* context, QFuture<ServiceReply<Value>> call, Reply reply,
             Ended ended) {
    // Qt 6.4 asserts that a continuation's context outlives the call, so the answer hops to
    // the main thread through the application and checks the asker itself.
    QObject* application = QCoreApplication::instance();
    call.then(application,
              [asker = QPointer<QObject>(context), owner = QPointer<AppState>(&state),
               epoch = state.scopeEpoch(), reply = std::move(reply),
               ended](ServiceReply<Value> result) mutable {
                  ServiceReply<bool> how{result.succeeded() ? std::optional(true) : std::nullopt,
                                         result.message};
                  if (!asker.isNull() && !owner.isNull() && owner->scopeEpoch() == epoch) {
                      reply(std::move(result));
                  }
                  ended(std::optional(std::move(how)));
              })
        .onCanceled(application, [ended]() mutable { ended(std::nullopt); });
}

}  // namespace servicecall

// The screens' form for a read, or a note no quit waits for (a profile view): see deliver().
template <class Work, class Reply>
void callService(AppState& state, QObject* context, Work work, Reply reply) {
    servicecall::deliver(state, context, startServiceCall(state, std::move(work)), std::move(reply),
                         [](const std::optional<ServiceReply<bool>>&) {});
}

// The screens' form for a write the writer asked for: as callService, and counted as on its way
// (a quit waits for it) from the ask until its answer came back, also when the asker closed or
// the scope changed meanwhile. A failure is told to the state in the service's words, else in
// `failed`.
template <class Work, class Reply>
void callServiceWrite(AppState& state, QObject* context, AppState::OutgoingWrite kind,
                      std::string_view failed, Work work, Reply reply) {
    const std::uint64_t write = state.beginWrite(kind);
    servicecall::deliver(state, context, startServiceCall(state, std::move(work)), std::move(reply),
                         [owner = QPointer<AppState>(&state), write, failed = std::string(failed)](
                             const std::optional<ServiceReply<bool>>& how) {
                             if (owner.isNull()) {
                                 return;
                             }
                             std::optional<std::string> failure;
                             if (how && !how->succeeded()) {
                                 failure = how->failureText(failed);
                             }
                             owner->endWrite(write, failure);
                         });
}

}  // namespace lexmoor::app
