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
    // The keyring holding the secret stayed locked: its unlock prompt was dismissed, or none
    // could be shown. The secret may well be there.
    static SecretStoreError locked(std::int32_t status) {
        SecretStoreError error(Case::keychain, status,
                               "Secret Service error: The keyring is locked.");
        error.reason_ = Reason::locked;
        return error;
    }
    // The caller stopped the operation while it waited on the keyring.
    static SecretStoreError cancelled() {
        SecretStoreError error(Case::keychain, 0,
                               "Secret Service error: The operation was cancelled.");
        error.reason_ = Reason::cancelled;
        return error;
    }

    Case errorCase() const noexcept { return case_; }
    std::int32_t status() const noexcept { return status_; }
    bool isLocked() const noexcept { return reason_ == Reason::locked; }
    bool isCancelled() const noexcept { return reason_ == Reason::cancelled; }
    const std::string& errorDescription() const noexcept { return description_; }
    const char* what() const noexcept override { return description_.c_str(); }

  private:
    enum class Reason { other, locked, cancelled };

    SecretStoreError(Case errorCase, std::int32_t status, std::string description)
        : case_(errorCase), status_(status), description_(std::move(description)) {}

    Case case_;
    std::int32_t status_;
    std::string description_;
    Reason reason_ = Reason::other;
};

}  // namespace lexmoor
