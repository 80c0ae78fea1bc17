#pragma once

#include <stdexcept>
#include <string>

namespace lexmoor::service {

// A handler's refusal: the status and the code and message of the error envelope. Thrown
// from anywhere inside a handler; the service turns it into the reply.
class ServiceError : public std::runtime_error {
  public:
    ServiceError(int status, std::string code, std::string message)
        : std::runtime_error(message), status_(status), code_(std::move(code)) {}

    static ServiceError invalidRequest(std::string message) {
        return {400, "invalid_request", std::move(message)};
    }
    static ServiceError unauthorized() { return {401, "unauthorized", "Sign in to use this."}; }
    static ServiceError notFound(std::string code, std::string message) {
        return {404, std::move(code), std::move(message)};
    }

    int status() const noexcept { return status_; }
    const std::string& code() const noexcept { return code_; }
    std::string message() const { return what(); }

  private:
    int status_;
    std::string code_;
};

}  // namespace lexmoor::service
