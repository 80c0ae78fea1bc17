#pragma once

#include <functional>
#include <mutex>
#include <stop_token>
#include <variant>
#include <vector>

#include "service-client/HTTPTransport.h"

namespace lexmoor::testing {

// A transport that answers from a script and keeps every request it was given, with the
// limits it came with (which it does not apply). Thread-safe, so many calls may run through it
// at once.
class ScriptedTransport final : public HTTPTransport {
  public:
    // A reply, or the text of a transport failure.
    using Answer = std::variant<HTTPResponse, std::string>;

    explicit ScriptedTransport(Answer answer = HTTPResponse{200, "{}"})
        : script_([answer = std::move(answer)](const HTTPRequest&, std::stop_token) {
              return answer;
          }) {}
    explicit ScriptedTransport(std::function<Answer(const HTTPRequest&)> script)
        : script_([script = std::move(script)](const HTTPRequest& request, std::stop_token) {
              return script(request);
          }) {}
    // A script that sees the call's stop token, to stand for a request still in flight.
    explicit ScriptedTransport(std::function<Answer(const HTTPRequest&, std::stop_token)> script)
        : script_(std::move(script)) {}

    using HTTPTransport::send;
    HTTPResponse send(const HTTPRequest& request, const RequestOptions& options,
                      std::stop_token stop) override {
        {
            std::lock_guard guard(mutex_);
            requests_.push_back(request);
            options_.push_back(options);
        }
        Answer answer = script_(request, stop);
        if (auto* failure = std::get_if<std::string>(&answer)) {
            throw HTTPTransportError(*failure);
        }
        return std::get<HTTPResponse>(std::move(answer));
    }

    std::vector<HTTPRequest> requests() const {
        std::lock_guard guard(mutex_);
        return requests_;
    }

    // The limits each request came with, in the same order.
    std::vector<RequestOptions> options() const {
        std::lock_guard guard(mutex_);
        return options_;
    }

  private:
    const std::function<Answer(const HTTPRequest&, std::stop_token)> script_;
    mutable std::mutex mutex_;
    std::vector<HTTPRequest> requests_;    // guarded by mutex_
    std::vector<RequestOptions> options_;  // guarded by mutex_
};

}  // namespace lexmoor::testing
