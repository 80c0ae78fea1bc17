#pragma once

#include <cstdint>
#include <exception>
#include <string>

namespace lexmoor {

class SecretStoreError : public std::exception {
  public:
    enum class Case {
        // The secret store answered with a failure; `status` is its error code.
        keychain,
        // No secret store is reachable: no session bus, or nothing on it serves secrets.
        unavailable,
    };

    static SecretStoreError keychain(std::int32_t status, const std::string& detail) {
        return {Case::keychain, status, "Secret Service error: " + detail};
    }
    static SecretStoreError unavailable() {
        return {Case::unavailable, 0, "No Secret Service is running."};
    }

    Case errorCase() const noexcept { return case_; }
    std::int32_t status() const noexcept { return status_; }
    const std::string& errorDescription() const noexcept { return description_; }
    const char* what() const noexcept override { return description_.c_str(); }

  private:
    SecretStoreError(Case errorCase, std::int32_t status, std::string description)
        : case_(errorCase), status_(status), description_(std::move(description)) {}

    Case case_;
    std::int32_t status_;
    std::string description_;
};

}  // namespace lexmoor
