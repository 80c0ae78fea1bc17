#pragma once

#include <exception>
#include <optional>
#include <string>

namespace lexmoor {

// A failed call to the service. The status is absent when no HTTP status was judged: a
// transport failure, a refused address, or an empty or unreadable reply to a successful
// request. Screens show `message`.
class APIError : public std::exception {
  public:
    APIError(std::optional<int> statusCode, std::optional<std::string> code, std::string message)
        : statusCode(statusCode), code(std::move(code)), message(std::move(message)) {}

    std::optional<int> statusCode;
    std::optional<std::string> code;
    std::string message;

    bool isNetworkFailure() const noexcept { return !statusCode.has_value(); }
    const std::string& errorDescription() const noexcept { return message; }
    const char* what() const noexcept override { return message.c_str(); }

    friend bool operator==(const APIError& a, const APIError& b) {
        return a.statusCode == b.statusCode && a.code == b.code && a.message == b.message;
    }
};

}  // namespace lexmoor
